/*
 * Checks the database-creation services. RunScriptFile runs GO-separated batches.
 * CreateSqlDatabase asks for or takes a name, builds the database from DB/dbscript.sql and can
 * make it the default in Database.Ini. EnsureSetupDatabase makes and fills VOSKUSETUP once. Files
 * are written into the test's program folder, and the answers the user would give are queued on
 * the user fixture. Each test then checks both the database state and the messages shown.
 */
#include "ServicesFixture.h"

#include "core/IniFile.h"
#include "data/DatabaseCreation.h"
#include "data/ScriptFiles.h"
#include "session/DatabaseSettings.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace kb;

namespace {

class DatabaseCreationTest : public test::ServicesTest {
protected:
    // Creates any missing parent folders under the program folder before writing the file.
    void writeProgramFile(const QString& relativePath, const QByteArray& content)
    {
        QDir(dir.path()).mkpath(QFileInfo(programFile(relativePath)).path());
        QFile file(programFile(relativePath));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Reads a key from the "SQL Server Params" section of Database.Ini, giving an empty string
    // when it is absent.
    QString databaseIni(const QString& key)
    {
        IniFile ini(programFile(QStringLiteral("Database.Ini")));
        ini.load();
        return ini.value(QStringLiteral("SQL Server Params"), key).value_or(QString());
    }
};

TEST_F(DatabaseCreationTest, ScriptRunsBatchesEndedByGoAndGoesOnAfterAFailure)
{
    // The second batch fails. The last batch has no closing GO, and the test expects it not to
    // run, so EK3 is never made.
    writeProgramFile(QStringLiteral("ek.sql"), "CREATE TABLE EK1 (A int)\r\nGO\r\nBOZUK KOMUT\r\nGO\r\n"
                                               "CREATE TABLE EK2 (A int)\r\nGO\r\nCREATE TABLE EK3 (A int)\r\n");
    // With the last argument true, the failure is shown as one plain message; with false, nothing
    // is shown at all.
    RunScriptFile(programFile(QStringLiteral("ek.sql")), nullptr, true);
    EXPECT_EQ(count(QStringLiteral("dbo.sysobjects"), QStringLiteral("name IN ('EK1','EK2')")), 2);
    EXPECT_EQ(count(QStringLiteral("dbo.sysobjects"), QStringLiteral("name = 'EK3'")), 0);
    ASSERT_EQ(user.texts(MessageKind::Plain).size(), 1);

    user.clear();
    RunScriptFile(programFile(QStringLiteral("ek.sql")), nullptr, false);
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(DatabaseCreationTest, AnExistingDatabaseIsNotMadeAgainNorAnythingAsked)
{
    EXPECT_TRUE(CreateSqlDatabase(QStringLiteral("HOTEL")));
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(DatabaseCreationTest, ANewDatabaseComesFromTheScriptAndMayBecomeTheDefault)
{
    // Answering yes makes the new database the default. The two events are that question and the
    // success message.
    user.answerConfirm(true);
    EXPECT_TRUE(CreateSqlDatabase(QStringLiteral("OTEL2")));
    EXPECT_TRUE(DatabaseExists(QStringLiteral("OTEL2")));
    EXPECT_EQ(databaseIni(QStringLiteral("Database Name")), QStringLiteral("OTEL2"));
    ASSERT_EQ(user.events().size(), 2);
    EXPECT_EQ(user.events().at(1).text, QStringLiteral("OTEL2 Named Database Successfully Created."));

    // A separate connection sharing the same environment proves OTEL2 really holds the script's
    // tables.
    TZenvaroDB otel2;
    otel2.setEnvironment(sdm().DB.environment());
    otel2.setConnectionString(QStringLiteral("Provider=SQLOLEDB;Persist Security Info=False;Initial Catalog=OTEL2;Data Source=(embedded)"));
    EXPECT_NO_THROW(otel2.execute(QStringLiteral("SELECT COUNT(*) FROM REZKISI")));
}

TEST_F(DatabaseCreationTest, ADemoDatabaseAsksNothing)
{
    // A name like YENIDEMO raises no question, and the default stays HOTEL.
    EXPECT_TRUE(CreateSqlDatabase(QStringLiteral("YENIDEMO")));
    EXPECT_TRUE(user.events().isEmpty());
    EXPECT_EQ(databaseIni(QStringLiteral("Database Name")), QStringLiteral("HOTEL"));
}

TEST_F(DatabaseCreationTest, ANameIsAskedAndAnUnsafeOneRefused)
{
    // A cancelled prompt, a blank name and a name with brackets and a semicolon are all refused.
    // HOTEL survives, and the first event is the prompt itself.
    user.answerText(std::nullopt);
    EXPECT_FALSE(CreateSqlDatabase(QString()));
    user.answerText(QStringLiteral("   "));
    EXPECT_FALSE(CreateSqlDatabase(QString()));
    user.answerText(QStringLiteral("X]; DROP DATABASE HOTEL --"));
    EXPECT_FALSE(CreateSqlDatabase(QString()));
    EXPECT_TRUE(DatabaseExists(QStringLiteral("HOTEL")));
    EXPECT_EQ(user.events().first().text, QStringLiteral("Şirket Kodunu Giriniz: Boşluk veya Noktalama İşareti Olmamalıdır"));
}

TEST_F(DatabaseCreationTest, AFailingBatchIsShownOnlyWithinTheFirstTwentyLines)
{
    QByteArray script = "CREATE DATABASE [OTELADI]\r\nGO\r\nUSE [OTELADI]\r\nGO\r\nBOZUK BIR\r\nGO\r\n";
    for (int line = 7; line < 24; ++line)
        script += "-- dolgu\r\n";
    script += "IKINCI BOZUK\r\nGO\r\n";
    writeProgramFile(QStringLiteral("DB/dbscript.sql"), script);
    EXPECT_TRUE(CreateSqlDatabase(QStringLiteral("DENEMEDEMO")));
    const QStringList shown = user.texts(MessageKind::Plain);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Error. Command : BOZUK BIR\r Message : ")));
    EXPECT_TRUE(user.statusText(0).startsWith(QStringLiteral("Error. Command : -- dolgu")));
    EXPECT_TRUE(user.statusText(0).contains(QStringLiteral("IKINCI BOZUK\r Message : ")));
}

TEST_F(DatabaseCreationTest, ADatabaseTheScriptDidNotMakeIsReportedAndNeverBecomesTheDefault)
{
    const struct {
        const char* what;
        std::function<void()> prepare;
        QString shown;
    } cases[] = {
        {"the CREATE fails",
         [this] { writeProgramFile(QStringLiteral("DB/dbscript.sql"), "CREATE DATABASE [OTELADI] BOZUK\r\nGO\r\n"); },
         QStringLiteral("OTEL3 Named Database Could Not Be Created.")},
        {"the script cannot be read",
         [this] {
             // A folder with the script's name makes the script unreadable while still leaving a
             // path in place.
             QFile::remove(programFile(QStringLiteral("DB/dbscript.sql")));
             QDir(dir.path()).mkpath(QStringLiteral("DB/dbscript.sql"));
         },
         QStringLiteral("DB\\dbscript.sql Bulunamadi ; Database Yaratilmaz.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        user.clear();
        user.answerConfirm(true);
        EXPECT_FALSE(CreateSqlDatabase(QStringLiteral("OTEL3")));
        EXPECT_FALSE(DatabaseExists(QStringLiteral("OTEL3")));
        EXPECT_TRUE(user.texts(MessageKind::Question).isEmpty());
        // The last plain message carries the outcome. value() gives an empty string if no message
        // exists, so that case fails the comparison instead of crashing.
        EXPECT_EQ(user.texts(MessageKind::Plain).value(user.texts(MessageKind::Plain).size() - 1), c.shown);
        EXPECT_FALSE(user.texts().join(QLatin1Char('\n')).contains(QStringLiteral("Successfully")));
        EXPECT_EQ(databaseIni(QStringLiteral("Database Name")), QStringLiteral("HOTEL"));
    }
}

TEST_F(DatabaseCreationTest, SetupDatabaseIsMadeAndFilledOnce)
{
    // The setup database gets 8 LANGCODE rows, and its LANGSENT counter is set to MAX(LANGSENTID)
    // + 10. A second call must do nothing visible.
    EnsureSetupDatabase();
    ASSERT_TRUE(DatabaseExists(QStringLiteral("VOSKUSETUP")));
    const auto value = [this](const QString& sql) {
        auto result = sdm().DBSetup.execute(sql);
        return result.cursor && result.cursor->next() ? result.cursor->value(0) : QVariant();
    };
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LANGCODE")).toInt(), 8);
    EXPECT_GT(value(QStringLiteral("SELECT COUNT(*) FROM LANGSENT")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'LANGSENT'")).toInt(),
              value(QStringLiteral("SELECT MAX(LANGSENTID) + 10 FROM LANGSENT")).toInt());
    EXPECT_TRUE(user.texts(MessageKind::Plain).isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();

    user.clear();
    EnsureSetupDatabase();
    EXPECT_TRUE(user.events().isEmpty());
}

} // namespace
