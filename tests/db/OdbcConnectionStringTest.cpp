/*
 * Checks how an ADO connection description becomes an ODBC connection string for a given driver,
 * and that odbcConnectionAttribute reads every part back unchanged. It also checks how
 * createEngine chooses an ODBC engine and driver from an ADO string and its environment. The
 * parameterised cases cover missing parts, instance names, brace quoting for each driver and Jet
 * files.
 */
#include "db/ConnectionString.h"
#include "db/EngineFactory.h"
#include "db/odbc/OdbcConnectionString.h"
#include "db/odbc/OdbcDrivers.h"
#include "db/odbc/OdbcEngine.h"

#include <gtest/gtest.h>

using namespace kb::db;

namespace {

// Builds the ADO side field by field, so these cases do not depend on the parser.
ConnectionString sqlServer(const QString& server, const QString& database, const QString& user,
                           const QString& password)
{
    ConnectionString cs;
    cs.provider = Provider::SqlServer;
    cs.dataSource = server;
    cs.initialCatalog = database;
    cs.userId = user;
    cs.password = password;
    return cs;
}

struct OdbcStringCase {
    // Also used as the name of the test instance.
    const char* name;
    ConnectionString ado;
    const char* driver;
    const char* expected;
};

class OdbcConnectionStringTest : public ::testing::TestWithParam<OdbcStringCase> {};

// The built string must match the expected text exactly, including the order of attributes.
TEST_P(OdbcConnectionStringTest, BuildsTheDriversString)
{
    const OdbcStringCase& c = GetParam();
    EXPECT_EQ(odbcConnectionString(c.ado, QString::fromUtf8(c.driver)), QString::fromUtf8(c.expected));
}

// Whatever quoting was applied, reading each attribute back must give the original value.
TEST_P(OdbcConnectionStringTest, EveryPartReadsBackUnchanged)
{
    const OdbcStringCase& c = GetParam();
    const QString odbc = odbcConnectionString(c.ado, QString::fromUtf8(c.driver));
    EXPECT_EQ(odbcConnectionAttribute(odbc, QStringLiteral("DRIVER")), QString::fromUtf8(c.driver));
    if (c.ado.provider == Provider::Jet) {
        EXPECT_EQ(odbcConnectionAttribute(odbc, QStringLiteral("DBQ")), c.ado.dataSource);
        return;
    }
    // The keys are looked up in mixed case, while the built string uses upper case.
    EXPECT_EQ(odbcConnectionAttribute(odbc, QStringLiteral("server")), c.ado.dataSource);
    EXPECT_EQ(odbcConnectionAttribute(odbc, QStringLiteral("Database")), c.ado.initialCatalog);
    EXPECT_EQ(odbcConnectionAttribute(odbc, QStringLiteral("UID")), c.ado.userId);
    EXPECT_EQ(odbcConnectionAttribute(odbc, QStringLiteral("PWD")), c.ado.password);
}

// FreeTDS strings get TDS_Version and ClientCharset; the other SQL Server driver does not. An
// empty password or catalogue leaves out PWD or DATABASE. Values with ';' or edge blanks are
// wrapped in braces, which FreeTDS keeps as they are while other drivers double each '}'.
INSTANTIATE_TEST_SUITE_P(
    Cases, OdbcConnectionStringTest,
    ::testing::Values(
        OdbcStringCase{"WithPassword", sqlServer("SRV1", "HOTELDB", "sa", "58263947"), "FreeTDS",
                       "DRIVER={FreeTDS};SERVER=SRV1;DATABASE=HOTELDB;UID=sa;PWD=58263947;"
                       "TDS_Version=7.4;ClientCharset=UTF-8;"},
        OdbcStringCase{"WithoutPassword", sqlServer("SRV1", "HOTELDB", "SA", ""), "FreeTDS",
                       "DRIVER={FreeTDS};SERVER=SRV1;DATABASE=HOTELDB;UID=SA;TDS_Version=7.4;ClientCharset=UTF-8;"},
        OdbcStringCase{"InstanceName", sqlServer("RESEPSIYON\\VOSKUSQL", "VOSKUDEMO", "SA", "pw"), "FreeTDS",
                       "DRIVER={FreeTDS};SERVER=RESEPSIYON\\VOSKUSQL;DATABASE=VOSKUDEMO;UID=SA;PWD=pw;"
                       "TDS_Version=7.4;ClientCharset=UTF-8;"},
        OdbcStringCase{"WindowsDriverWithoutFreeTdsParts", sqlServer("10.0.0.5,1433", "HOTELDB", "sa", "x"),
                       "ODBC Driver 17 for SQL Server",
                       "DRIVER={ODBC Driver 17 for SQL Server};SERVER=10.0.0.5,1433;DATABASE=HOTELDB;UID=sa;PWD=x;"},
        OdbcStringCase{"NoCatalogue", sqlServer("SRV1", "", "sa", "x"), "FreeTDS",
                       "DRIVER={FreeTDS};SERVER=SRV1;UID=sa;PWD=x;TDS_Version=7.4;ClientCharset=UTF-8;"},
        OdbcStringCase{"PasswordCannotAddAttributes", sqlServer("SRV1", "HOTELDB", "sa", "a;DATABASE=master"),
                       "FreeTDS",
                       "DRIVER={FreeTDS};SERVER=SRV1;DATABASE=HOTELDB;UID=sa;PWD={a;DATABASE=master};"
                       "TDS_Version=7.4;ClientCharset=UTF-8;"},
        OdbcStringCase{"FreeTdsKeepsBracesAsTheyAre", sqlServer("SRV1", "HOTELDB", "sa", "x}y;{z}"), "FreeTDS",
                       "DRIVER={FreeTDS};SERVER=SRV1;DATABASE=HOTELDB;UID=sa;PWD={x}y;{z}};"
                       "TDS_Version=7.4;ClientCharset=UTF-8;"},
        OdbcStringCase{"OtherDriversDoubleTheClosingBrace", sqlServer("SRV1", "HOTELDB", "sa", "x};UID=admin;{"),
                       "ODBC Driver 17 for SQL Server",
                       "DRIVER={ODBC Driver 17 for SQL Server};SERVER=SRV1;DATABASE=HOTELDB;UID=sa;"
                       "PWD={x}};UID=admin;{};"},
        OdbcStringCase{"EdgeBlanksAreKept", sqlServer("SRV1", "Otel Veri", "sa", " şifre "), "FreeTDS",
                       "DRIVER={FreeTDS};SERVER=SRV1;DATABASE=Otel Veri;UID=sa;PWD={ şifre };"
                       "TDS_Version=7.4;ClientCharset=UTF-8;"},
        OdbcStringCase{"JetFile",
                       ConnectionString{Provider::Jet, "/opt/kart/DB/ZENVARO.MDB", "", "", "", false},
                       "Microsoft Access Driver (*.mdb)",
                       "DRIVER={Microsoft Access Driver (*.mdb)};DBQ=/opt/kart/DB/ZENVARO.MDB;"}),
    [](const auto& info) { return std::string(info.param.name); });

// FreeTDS does not double braces, so a password holding "};" cannot be written for it.
TEST(OdbcConnectionString, FreeTdsRefusesWhatItCannotReadWithoutShowingIt)
{
    try {
        odbcConnectionString(sqlServer("SRV1", "HOTELDB", "sa", "Gizli};UID=admin"), QStringLiteral("FreeTDS"));
        FAIL() << "no error";
    } catch (const SqlError& e) {
        // The message names the problem but not the password itself.
        EXPECT_EQ(e.text(), QStringLiteral("The password of the connection contains \"};\", which the FreeTDS "
                                           "driver cannot read."));
    }
}

TEST(OdbcConnectionAttribute, MissingKeysAndLooseSpacing)
{
    // Spaces around keys and values and a braced value test the reader's tolerance.
    const QString text = QStringLiteral("DRIVER={SQLite3}; Database = /tmp/a.db ;PWD={x;y}");
    // Keys match regardless of case, and the spaces around "/tmp/a.db" are dropped.
    EXPECT_EQ(odbcConnectionAttribute(text, QStringLiteral("database")), QStringLiteral("/tmp/a.db"));
    // The braces are removed and the ';' inside them is kept.
    EXPECT_EQ(odbcConnectionAttribute(text, QStringLiteral("PWD")), QStringLiteral("x;y"));
    // "y" appears only inside a braced value, so it is not found as a key.
    EXPECT_EQ(odbcConnectionAttribute(text, QStringLiteral("y")), QString());
    EXPECT_EQ(odbcConnectionAttribute(text, QStringLiteral("UID")), QString());
}

TEST(EngineFactoryOdbc, SqlServerGoesToTheConfiguredDriver)
{
    const QString ado = QStringLiteral("Provider=SQLOLEDB;User ID=SA;Password=58263947;Persist Security Info=True;"
                                       "Initial Catalog=VOSKUDEMO;Data Source=RESEPSIYON\\VOSKUSQL");
    // The third field of the environment names the ODBC driver for SQL Server.
    std::unique_ptr<Engine> engine = createEngine(ado, EngineEnvironment{{}, {}, QStringLiteral("FreeTDS")});
    auto* odbc = dynamic_cast<OdbcEngine*>(engine.get());
    ASSERT_NE(odbc, nullptr);
    EXPECT_EQ(odbc->connectionString(),
              QStringLiteral("DRIVER={FreeTDS};SERVER=RESEPSIYON\\VOSKUSQL;DATABASE=VOSKUDEMO;UID=SA;PWD=58263947;"
                             "TDS_Version=7.4;ClientCharset=UTF-8;"));
    EXPECT_EQ(odbc->databaseName(), QStringLiteral("VOSKUDEMO"));
    // Creating the engine does not connect; it stays closed until opened.
    EXPECT_FALSE(odbc->isOpen());

    // Without a configured driver, the engine falls back to defaultSqlServerOdbcDriver().
    std::unique_ptr<Engine> byDefault = createEngine(ado, EngineEnvironment{});
    EXPECT_EQ(odbcConnectionAttribute(dynamic_cast<OdbcEngine&>(*byDefault).connectionString(), QStringLiteral("DRIVER")),
              defaultSqlServerOdbcDriver());
}

TEST(EngineFactoryOdbc, JetWithoutAnAccessDriverSaysSo)
{
    const QString ado = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/opt/kart/DB/ZENVARO.MDB;"
                                       "Persist Security Info=False");
    // When an Access driver is installed, creation does not fail this way, so the test skips.
    if (!installedAccessOdbcDriver().isEmpty())
        GTEST_SKIP() << "this computer has an Access driver";
    try {
        createEngine(ado, EngineEnvironment{});
        FAIL() << "no error";
    } catch (const SqlError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Jet database files (.MDB) need the Microsoft Access ODBC driver, "
                                           "which is not installed on this computer."));
    }
}

} // namespace
