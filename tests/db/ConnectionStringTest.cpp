/*
 * Checks how ConnectionString::parse reads the key=value parts of an ADO connection string into
 * provider, login, catalogue and data source. It also checks how connectionStringQuote and
 * connectionStringValue quote and unquote values, so a value that holds separators or quotes
 * survives a round trip without creating new keys.
 */
#include "db/ConnectionString.h"

#include <gtest/gtest.h>

using namespace kb::db;

TEST(ConnectionString, ReadsTheAdoParts)
{
    // Only the first '=' splits key from value, so "Password=p=1" reads as the password "p=1".
    const auto cs = ConnectionString::parse(QStringLiteral(
        "Provider=SQLOLEDB;User ID=SA;Password=p=1;Persist Security Info=True;"
        "Initial Catalog=HOTELDB;Data Source=SRV1\\VOSKUSQL"));
    EXPECT_EQ(cs.provider, Provider::SqlServer);
    EXPECT_EQ(cs.userId, QStringLiteral("SA"));
    EXPECT_EQ(cs.password, QStringLiteral("p=1"));
    EXPECT_TRUE(cs.persistSecurityInfo);
    EXPECT_EQ(cs.initialCatalog, QStringLiteral("HOTELDB"));
    EXPECT_EQ(cs.dataSource, QStringLiteral("SRV1\\VOSKUSQL"));
    EXPECT_FALSE(cs.isEmbedded());
}

TEST(ConnectionString, RecognisesJetAndTheEmbeddedServer)
{
    EXPECT_EQ(ConnectionString::parse(QStringLiteral(
                  "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/x/DB/A.MDB;Persist Security Info=False"))
                  .provider,
              Provider::Jet);
    EXPECT_TRUE(ConnectionString::parse(QStringLiteral(
                    "Provider=SQLOLEDB;Persist Security Info=False;Initial Catalog=X;Data Source=(Embedded)"))
                    .isEmbedded());
    // An empty string parses to Provider::None rather than failing.
    EXPECT_EQ(ConnectionString::parse(QString()).provider, Provider::None);
}

TEST(ConnectionString, QuotedValuesCannotAddKeys)
{
    // Each value that holds ';', quotes or edge blanks is wrapped in double quotes with inner
    // double quotes doubled. A plain value stays bare, and a lone single quote still forces
    // quoting.
    const struct {
        QString value;
        QString quoted;
    } cases[] = {
        {QStringLiteral("plain"), QStringLiteral("plain")},
        {QStringLiteral("a;Data Source=evil"), QStringLiteral("\"a;Data Source=evil\"")},
        {QStringLiteral("say \"x\";"), QStringLiteral("\"say \"\"x\"\";\"")},
        {QStringLiteral("it's"), QStringLiteral("\"it's\"")},
        {QStringLiteral(" padded "), QStringLiteral("\" padded \"")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(connectionStringQuote(c.value), c.quoted);
        // The quoted password sits between real keys; the other keys must still parse as SRV and
        // H, so nothing inside the value became a key.
        const QString text = QStringLiteral("Provider=SQLOLEDB;Password=") + connectionStringQuote(c.value)
            + QStringLiteral(";Initial Catalog=H;Data Source=SRV");
        const auto cs = ConnectionString::parse(text);
        EXPECT_EQ(cs.password, c.value) << text.toStdString();
        EXPECT_EQ(cs.dataSource, QStringLiteral("SRV")) << text.toStdString();
        EXPECT_EQ(cs.initialCatalog, QStringLiteral("H"));
    }
}

TEST(ConnectionString, SingleQuotedValuesAreRead)
{
    // Single quotes work too: the ';' stays inside the value and a doubled '' reads back as one
    // quote.
    EXPECT_EQ(connectionStringValue(QStringLiteral("Password='a;b''c';User ID=x"), QStringLiteral("Password")),
              QStringLiteral("a;b'c"));
    EXPECT_EQ(connectionStringValue(QStringLiteral("Password='a;b''c';User ID=x"), QStringLiteral("User ID")),
              QStringLiteral("x"));
}
