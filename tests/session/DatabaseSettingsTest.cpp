/*
 * Tests how LoadDatabaseSettings fills the TFSDM from Database.Ini or from command-line arguments,
 * and the helpers that build on it. Those helpers are connection-string building, the reported
 * database names, DatabaseExists, RecordFormName, default server choice and registry multi-string
 * splitting. Each fixture test gets its own program folder and scripted prompts. Its helpers read
 * and write single keys of Database.Ini through IniFile.
 */
#include "session/DatabaseSettings.h"
#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/ScriptedUserInterface.h"
#include "db/ConnectionString.h"
#include "platform/SqlServerInstances.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;

namespace {

class DatabaseSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setProgramFolder(dir.path());
    }

    // The list stands in for the program's command-line arguments.
    std::unique_ptr<TFSDM> start(QStringList arguments = {})
    {
        return std::make_unique<TFSDM>(std::move(arguments));
    }

    QString ini(const QString& section, const QString& key)
    {
        IniFile file(dir.filePath(QStringLiteral("Database.Ini")));
        file.load();
        // "<missing>" tells an absent key apart from one stored empty.
        return file.value(section, key).value_or(QStringLiteral("<missing>"));
    }

    // Loads first so the other keys already in the file are kept when saving.
    void writeIni(const QString& section, const QString& key, const QString& value)
    {
        IniFile file(dir.filePath(QStringLiteral("Database.Ini")));
        file.load();
        file.setValue(section, key, value);
        ASSERT_TRUE(file.save());
    }

    QTemporaryDir dir;
    ScriptedUserInterface prompts;
    ScopedUserInterface scoped{prompts};
};

// With no Database.Ini, the defaults written select SQL Server on the embedded engine with login
// SA, an empty password and the demo database, which is created and becomes the default database.
TEST_F(DatabaseSettingsTest, FirstStartWithoutSqlServerCreatesTheDemoDatabaseOnTheEmbeddedEngine)
{
    auto sdm = start();
    LoadDatabaseSettings();

    EXPECT_EQ(ini(QStringLiteral("Database"), QStringLiteral("SQL Server 2000")), QStringLiteral("1"));
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name")), db::kEmbeddedServerName);
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Numeric Pswd Encrypted")), QString());
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name")), QStringLiteral("SA"));
    EXPECT_EQ(ini(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")), QStringLiteral("VOSKUDEMO"));
    EXPECT_EQ(sdm->DatabaseName, QStringLiteral("VOSKUDEMO"));
    EXPECT_TRUE(DatabaseExists(QStringLiteral("VOSKUDEMO")));

    sdm->DB.open();
    EXPECT_EQ(sdm->DB.defaultDatabaseName().toUpper(), QStringLiteral("VOSKUDEMO"));
    EXPECT_TRUE(prompts.events().isEmpty());
}

TEST_F(DatabaseSettingsTest, EmptyServerNameShowsTheDialogAndCancellingHalts)
{
    writeIni(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QString());
    auto sdm = start();
    int shown = 0;
    sdm->showDatabaseOperations = [&] { ++shown; return false; };
    // An empty server name opens the dialog once; a false return means cancelled and halts the
    // start.
    EXPECT_THROW(LoadDatabaseSettings(), HaltRequested);
    EXPECT_EQ(shown, 1);
}

TEST_F(DatabaseSettingsTest, MissingJetFileShowsTheDialog)
{
    writeIni(QStringLiteral("Database"), QStringLiteral("SQL Server 2000"), QStringLiteral("0"));
    auto sdm = start();
    int shown = 0;
    // Returning true lets the start go on in Jet mode, and the default database file is then
    // written to Database.Ini.
    sdm->showDatabaseOperations = [&] { ++shown; return true; };
    LoadDatabaseSettings();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(sdm->IsSqlServer);
    EXPECT_EQ(ini(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası")), QStringLiteral("DB\\ZENVARO.MDB"));
}

TEST_F(DatabaseSettingsTest, SingleMdbArgumentFoundInTheDbFolder)
{
    QDir(dir.path()).mkpath(QStringLiteral("DB"));
    QFile mdb(dir.filePath(QStringLiteral("DB/hotel.mdb")));
    ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
    mdb.close();

    // A single .mdb argument is looked up in the DB folder and selects Jet mode. Settings from
    // arguments are not written to Database.Ini.
    auto sdm = start({QStringLiteral("hotel.mdb")});
    LoadDatabaseSettings();
    EXPECT_FALSE(sdm->IsSqlServer);
    BuildConnectionString(sdm->DB, sdm->DatabaseName);
    EXPECT_EQ(sdm->DB.connectionString(), QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=")
                                              + programFolder() + QStringLiteral("DB/hotel.mdb")
                                              + QStringLiteral(";Persist Security Info=False"));
    EXPECT_EQ(ConnectedDatabaseName(), programFolder() + QStringLiteral("DB/hotel.mdb"));
    EXPECT_EQ(CurrentDatabaseFileName(sdm->DB), QStringLiteral("hotel.mdb"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Database.Ini"))));
}

TEST_F(DatabaseSettingsTest, MissingMdbArgumentIsReportedAndStartUpGoesOn)
{
    auto sdm = start({QStringLiteral("nowhere.mdb")});
    LoadDatabaseSettings();
    // A missing file gives this one message and no exception, so the start goes on.
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Database db\\zenvaro.mdb seklinde Exe den sonra yazılmalıdır.")});
}

TEST_F(DatabaseSettingsTest, FourArgumentsNameServerLoginAndPassword)
{
    // Argument order is database, server, login, password.
    auto sdm = start({QStringLiteral("HOTELDB"), QStringLiteral("SRV1"), QStringLiteral("sa"), QStringLiteral("pw")});
    LoadDatabaseSettings();
    BuildConnectionString(sdm->DB, sdm->DatabaseName);
    // With a password the string persists security info; without one the Password part is left out
    // and it is False.
    EXPECT_EQ(sdm->DB.connectionString(),
              QStringLiteral("Provider=SQLOLEDB;User ID=sa;Password=pw;Persist Security Info=True;"
                             "Initial Catalog=HOTELDB;Data Source=SRV1"));
    EXPECT_EQ(ConnectedDatabaseName(), QStringLiteral("SRV1"));
    EXPECT_EQ(CurrentDatabaseFileName(sdm->DB), QStringLiteral("HOTELDB"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Database.Ini"))));
}

TEST_F(DatabaseSettingsTest, EmptyPasswordLeavesThePasswordPartOut)
{
    auto sdm = start({QStringLiteral("HOTELDB"), QStringLiteral("SRV1"), QStringLiteral("sa")});
    LoadDatabaseSettings();
    BuildConnectionString(sdm->DB, sdm->DatabaseName);
    EXPECT_EQ(sdm->DB.connectionString(),
              QStringLiteral("Provider=SQLOLEDB;User ID=sa;Persist Security Info=False;Initial Catalog=HOTELDB;Data Source=SRV1"));
}

TEST_F(DatabaseSettingsTest, NoConnectionStringMeansNoDatabaseSelected)
{
    auto sdm = start();
    // Before any settings are loaded there is no connection string.
    EXPECT_EQ(ConnectedDatabaseName(), QStringLiteral("No Database Selected"));
    EXPECT_EQ(CurrentDatabaseFileName(sdm->DB), QString());
}

TEST_F(DatabaseSettingsTest, GarbageLinesInDatabaseIniDoNotStopTheStart)
{
    QFile file(dir.filePath(QStringLiteral("Database.Ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Lines with no equals sign, an unclosed section, an empty key and control bytes are ignored,
    // and the well-formed section after them is still read.
    file.write("garbage without equals\r\n[SQL Server Params\r\n=no key\r\n[SQL Server Params]\r\n"
               "Server Name=(embedded)\r\nDatabase Name=OTELX\r\n\x01\x02\x03\r\n");
    file.close();
    auto sdm = start();
    LoadDatabaseSettings();
    EXPECT_EQ(sdm->ServerName, db::kEmbeddedServerName);
    EXPECT_EQ(sdm->DatabaseName, QStringLiteral("OTELX"));
}

TEST_F(DatabaseSettingsTest, DatabaseExistsIsFalseOnAnyError)
{
    auto sdm = start({QStringLiteral("X"), QStringLiteral("no-such-server.invalid"), QStringLiteral("sa")});
    LoadDatabaseSettings();
    writeIni(QStringLiteral("SQL Server Params"), QStringLiteral("ODBC Driver"), QStringLiteral("No Such Driver"));
    writeIni(QStringLiteral("SQL Server Params"), QStringLiteral("Server Name"), QStringLiteral("no-such-server.invalid"));
    // With an unknown driver and an unresolvable server the answer is false rather than an
    // exception.
    EXPECT_FALSE(DatabaseExists(QStringLiteral("X")));
}

TEST_F(DatabaseSettingsTest, RecordFormNameAppendsOnceAndOnlyInSaveMode)
{
    auto sdm = start();
    const QString path = dir.filePath(QStringLiteral("Users.Cfg"));
    RecordFormName(QStringLiteral("ODALAR"));
    // Nothing is written while save mode is off.
    EXPECT_FALSE(QFile::exists(path));

    sdm->SaveFormNameMode = true;
    RecordFormName(QStringLiteral("ODALAR"));
    RecordFormName(QStringLiteral("KULLANICILAR"));
    RecordFormName(QStringLiteral("ODALAR"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each name is written once in first-seen order; the repeated name is dropped.
    EXPECT_EQ(QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("ODALAR"), QStringLiteral("KULLANICILAR")}));
}

} // namespace

TEST(DefaultServerName, MakersInstanceElseEmbeddedElseNone)
{
    const QString pc = QStringLiteral("RESEPSIYON1");
    // No instance list at all means the embedded engine. A list holding the expected instance
    // gives computer\instance, while the same name in lower case, or an empty list, gives no
    // server.
    EXPECT_EQ(DefaultServerNameFor(std::nullopt, pc), db::kEmbeddedServerName);
    EXPECT_EQ(DefaultServerNameFor(QStringList{QStringLiteral("MSSQLSERVER"), QStringLiteral("VOSKUSQL")}, pc),
              QStringLiteral("RESEPSIYON1\\VOSKUSQL"));
    EXPECT_EQ(DefaultServerNameFor(QStringList{QStringLiteral("voskusql")}, pc), QString());
    EXPECT_EQ(DefaultServerNameFor(QStringList(), pc), QString());
}

TEST(InstalledInstances, RegistryMultiStringSplitsAtZerosAndEndsAtTheEmptyName)
{
    // Builds the bytes from a count of UTF-16 units, two bytes each, so the embedded zeros stay in
    // the data.
    const auto utf16 = [](const char16_t* text, int units) {
        return QByteArray(reinterpret_cast<const char*>(text), units * 2);
    };
    // Names are split at each zero, and the empty name made by the double zero ends the list. A
    // lone zero or no bytes give an empty list, and a single terminated name gives just that name.
    EXPECT_EQ(platform::splitMultiString(utf16(u"MSSQLSERVER\0VOSKUSQL\0\0", 23)),
              (QStringList{QStringLiteral("MSSQLSERVER"), QStringLiteral("VOSKUSQL")}));
    EXPECT_EQ(platform::splitMultiString(utf16(u"\0", 1)), QStringList());
    EXPECT_EQ(platform::splitMultiString(utf16(u"TEK\0", 4)), QStringList{QStringLiteral("TEK")});
    EXPECT_EQ(platform::splitMultiString(QByteArray()), QStringList());
}
