/*
 * Runs the program's start-up, DataModuleCreate, in a fresh temporary program folder and checks
 * what it writes to the database and what it shows. It covers a first start that builds the demo
 * database, and a second start that only reads. It covers an unreachable server answered through a
 * repeated question or a DatabaseUnreachable error, a creation script the server refuses, a failed
 * read of the hotel row, and grid texts that follow the language and a switch. Database.Ini,
 * written by writeDatabaseIni, steers which server the start tries. Answers to the scripted
 * questions are queued before the start runs.
 */
#include "app/Initialisation.h"
#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/ScriptedUserInterface.h"
#include "data/DatabaseCreation.h"
#include "db/Engine.h"
#include "grid/GridLocalizer.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Gives the first column of the first row, or an invalid QVariant when there is no cursor or no
// row.
QVariant scalar(TFSDM& sdm, const QString& sql)
{
    auto result = sdm.DB.execute(sql);
    return result.cursor && result.cursor->next() ? result.cursor->value(0) : QVariant();
}

// A first start on a computer without SQL Server: the demo database is made
// by the creation script and filled with every parameter of the start-up.
class StartupTest : public ::testing::Test {
protected:
    // The folder is set before any TFSDM exists, which is why each test builds its TFSDM in its
    // own body.
    void SetUp() override { setProgramFolder(dir.path()); }

    QTemporaryDir dir;
    ScriptedUserInterface user;
    // Declared after user, so it is built after user and destroyed before it.
    ScopedUserInterface scoped{user};
};

TEST_F(StartupTest, FirstStartWritesEveryParameterTheHotelRowAndTheProgramDate)
{
    TFSDM sdm{{}};
    DataModuleCreate(sdm);
    EXPECT_TRUE(user.events().isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();

    // Each pair must exist exactly once for program HOTEL, with this value; an empty value must be
    // stored as an empty string.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } parameters[] = {
        {"Excel", "Excelde Background Renkleri Kullan", "1"},
        {"Menu", "Kullanıcı Tanımlı Raporlar Network User Name Gore", "0"},
        {"Gorunum", "Std Formda Koyu Yazi", "1"},
        {"Gorunum", "Std Formda Yazi Buyuklugu Degissin", "1"},
        {"Gorunum", "Std Formda Yazi Fontu", "9"},
        {"TL", "TL Kodu", "TL"},
        {"TL", "Ana Para Birimi", "TL"},
        {"Rapor Tasarım", "Raporlarken SQL i Filitreleri ile Birlikte Göster", "0"},
        {"Sistem", "Ozel Yetkiniz Yok Mesajı", ""},
        {"Sistem", "Parametreleri Hafızada Tut", "1"},
        {"DataSet", "Listelerde Std Kayit Sayisi", "1000"},
        {"Sistem", "Log Tutma Aktif", "1"},
        {"Sistem", "Form Adı Kaydet Modu", "0"},
        {"Genel Tanimlar", "Mizanda Bakiye Sutunlarini Fark Alarak Hesapla", "0"},
        {"Rapor Tasarim", "Ekran Ciktisina Mudahale Edilemesin", "1"},
        {"TL", "TL Std Kusurat", "2"},
        {"Sistem", "MDI Sistem Std Olarak Aktif", "1"},
        {"Sistem", "UZUNSQL Log tutma aktif", "0"},
        {"Sistem", "UZUNSQL logu icin alt limit (3 sn.)", "3"},
        {"Sistem", "Ekranda Listeler Koyu Formatta Gorunsun", "0"},
        {"Onburo Indexleri", "Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin", "0"},
        {"Genel", "Formlarda Turkce Aktif", "1"},
    };
    for (const auto& p : parameters) {
        // The N prefix keeps the Turkish letters in the section and key names intact in the
        // comparison.
        const QString where = QStringLiteral("PROGNAME='HOTEL' AND SECTIONSTR=N'%1' AND KEYNAME=N'%2'")
                                  .arg(QString::fromUtf8(p.section), QString::fromUtf8(p.key));
        EXPECT_EQ(scalar(sdm, QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE ") + where).toInt(), 1) << p.key;
        EXPECT_EQ(scalar(sdm, QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE ") + where).toString(),
                  QString::fromUtf8(p.value))
            << p.key;
    }
    // One printer row for this station is expected: a section ending in -Printer with a key
    // starting "Listeden".
    const QString station = QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECTIONSTR LIKE '%-Printer' AND KEYNAME LIKE 'Listeden%'");
    EXPECT_EQ(scalar(sdm, station).toInt(), 1);

    EXPECT_EQ(scalar(sdm, QStringLiteral("SELECT OTEL FROM OTEL")).toString(), QStringLiteral("VOSKUDEMO"));
    EXPECT_EQ(sdm.HotelName, QStringLiteral("VOSKUDEMO"));
    EXPECT_EQ(scalar(sdm, QStringLiteral("SELECT COUNT(*) FROM PTARIH")).toInt(), 1);
    EXPECT_EQ(scalar(sdm, QStringLiteral("SELECT COUNT(*) FROM LOG WHERE ISLEM = 'SETPROGDATE'")).toInt(), 1);
    EXPECT_EQ(scalar(sdm, QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU = 'TL'")).toInt(), 1);
    // All six of these objects must exist after the first start.
    EXPECT_EQ(scalar(sdm, QStringLiteral("SELECT COUNT(*) FROM dbo.sysobjects WHERE name IN "
                                         "('LOGLISTESI','ERISIM','FORMLAR','FORMDETAY','TDMENU','TDCONNSTR')")).toInt(), 6);
    EXPECT_TRUE(sdm.ParamCacheOn);
    EXPECT_TRUE(sdm.RightsCheckOn);
    EXPECT_FALSE(sdm.TranslationOn);
}

// The first TFSDM is destroyed at the end of its block, before the second start begins on the same
// database.
TEST_F(StartupTest, SecondStartOnlyReads)
{
    {
        TFSDM first{{}};
        DataModuleCreate(first);
    }
    TFSDM second{{}};
    QStringList changes;
    second.DB.onWillExecute = [&changes, handler = second.DB.onWillExecute](data::Connection& c, const QString& sql) {
        // Any statement whose first word is not SELECT is recorded as a change, then passed to the
        // original handler so it still runs.
        const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        if (head != QLatin1String("SELECT"))
            changes << sql;
        handler(c, sql);
    };
    DataModuleCreate(second);
    EXPECT_TRUE(changes.isEmpty()) << changes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(second.HotelName, QStringLiteral("VOSKUDEMO"));
}

// A SQL Server on a port of this computer where nothing listens.
const QString kDownServer = QStringLiteral("127.0.0.1,1");
// Written to Database.Ini so that each message can be checked for not containing it.
const QString kPassword = QStringLiteral("Gizli.Sifre9");

// Lines end in CRLF. A failing ASSERT here returns only from this helper, and gtest still marks
// the test failed.
void writeDatabaseIni(const QString& folder, const QString& server, const QString& database)
{
    QFile file(QDir(folder).filePath(QStringLiteral("Database.Ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[Database]\r\nSQL Server 2000=1\r\n[SQL Server Params]\r\nServer Name=%1\r\n"
                              "Database Name=%2\r\nLogin Name=sa\r\nNumeric Pswd Encrypted=%3\r\n")
                   .arg(server, database, kPassword)
                   .toUtf8());
}

TEST_F(StartupTest, AServerThatIsDownIsSaidOnceWithTheDialogRetryAndQuitOnOffer)
{
    writeDatabaseIni(dir.path(), kDownServer, QStringLiteral("OTEL"));
    TFSDM sdm{{}};
    int dialogs = 0;
    sdm.showDatabaseOperations = [&dialogs] {
        ++dialogs;
        return false;
    };
    // Three answers are queued in the order the start asks: the dialog (which this test cancels by
    // returning false), a retry, then quit, which surfaces as HaltRequested.
    user.answerYesNoCancel(YesNoCancel::Yes);     // the dialog, then cancelled
    user.answerYesNoCancel(YesNoCancel::No);      // try again
    user.answerYesNoCancel(YesNoCancel::Cancel);  // quit
    EXPECT_THROW(DataModuleCreate(sdm), HaltRequested);
    EXPECT_EQ(dialogs, 1);
    const QStringList shown = user.texts();
    ASSERT_EQ(shown.size(), 3) << shown.join(QStringLiteral("\n---\n")).toStdString();
    for (const QString& text : shown) {
        // Each text occurring three times among the questions means all three questions are
        // identical.
        EXPECT_EQ(user.texts(MessageKind::Question).count(text), 3) << "the same question each time";
        EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot connect to the database.\nServer : 127.0.0.1,1\nDatabase : OTEL\n")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("\n\nYes: Database Operations, No: Try Again, Cancel: Quit")));
        EXPECT_FALSE(text.contains(kPassword));
    }
}

TEST_F(StartupTest, ADatabaseChosenInTheDialogLetsTheStartGoOn)
{
    writeDatabaseIni(dir.path(), kDownServer, QStringLiteral("OTEL"));
    TFSDM sdm{{}};
    // As the dialog does when the embedded engine is chosen.
    sdm.showDatabaseOperations = [this] {
        // Rewrites Database.Ini to the embedded engine with no database name; returning true lets
        // the start read it again and go on.
        writeDatabaseIni(dir.path(), QStringLiteral("(embedded)"), QString());
        return true;
    };
    user.answerYesNoCancel(YesNoCancel::Yes);
    DataModuleCreate(sdm);
    // Only the one question is shown; the start then completes as a first start on the embedded
    // engine.
    EXPECT_EQ(user.texts(MessageKind::Question).size(), 1);
    EXPECT_EQ(user.events().size(), 1) << user.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sdm.HotelName, QStringLiteral("VOSKUDEMO"));
}

TEST_F(StartupTest, WithoutWindowsAServerThatIsDownIsOneErrorForTheCaller)
{
    // Without a database name the first start would make the demo database there.
    for (const QString& database : {QStringLiteral("OTEL"), QString()}) {
        SCOPED_TRACE(database.toStdString());
        writeDatabaseIni(dir.path(), kDownServer, database);
        user.clear();
        TFSDM sdm{{}};
        // With the creation routine set, the test expects no question at all: the unreachable
        // server ends the start as a single DatabaseUnreachable whose message names server and
        // database but never the password.
        sdm.createDatabase = CreateSqlDatabase;
        try {
            DataModuleCreate(sdm);
            ADD_FAILURE() << "the start went on";
        } catch (const DatabaseUnreachable& e) {
            const QString text = QString::fromUtf8(e.what());
            EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot connect to the database.\nServer : 127.0.0.1,1\nDatabase : ")
                                        + database + QLatin1Char('\n')))
                << text.toStdString();
            EXPECT_FALSE(text.contains(kPassword));
        }
        EXPECT_TRUE(user.events().isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(StartupTest, ADemoDatabaseTheServerRefusesIsReportedOnceAndTheStartEnds)
{
    writeDatabaseIni(dir.path(), QStringLiteral("(embedded)"), QString());
    // The creation script is deliberately invalid, so the server rejects the demo database.
    QDir(dir.path()).mkpath(QStringLiteral("DB"));
    QFile script(QDir(dir.path()).filePath(QStringLiteral("DB/dbscript.sql")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("CREATE DATABASE [OTELADI] BOZUK\r\nGO\r\n");
    script.close();
    TFSDM sdm{{}};
    sdm.createDatabase = CreateSqlDatabase;
    try {
        DataModuleCreate(sdm);
        ADD_FAILURE() << "the start went on";
    } catch (const DatabaseUnreachable& e) {
        // The error names the embedded server and ends by saying Database.Ini names no database.
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Cannot connect to the database.\nServer : (embedded)\nDatabase : \n"
                                                              "Database.Ini names no database."));
    }
    // The refusal itself is shown exactly once before the start ends.
    EXPECT_EQ(user.texts().filter(QStringLiteral("VOSKUDEMO Named Database Could Not Be Created.")).size(), 1)
        << user.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(StartupTest, AFailedReadOfTheHotelRowAddsNoPlaceholder)
{
    {
        TFSDM first{{}};
        DataModuleCreate(first);
        // Renamed so that a placeholder row added by the second start would be visible.
        first.DB.execute(QStringLiteral("UPDATE OTEL SET OTEL = 'GERCEK'"));
    }
    user.clear();
    TFSDM second{{}};
    bool failed = false;
    second.DB.onWillExecute = [&failed, handler = second.DB.onWillExecute](data::Connection& c, const QString& sql) {
        // The original handler runs first, so the read really reaches the server before the throw.
        handler(c, sql);
        // The server gives up on the read once, as it does with a deadlock victim.
        if (!failed && sql.trimmed() == QLatin1String("SELECT * FROM OTEL")) {
            failed = true;
            throw db::SqlError(QStringLiteral("Transaction was deadlocked on lock resources with another process"));
        }
    };
    DataModuleCreate(second);
    ASSERT_TRUE(failed);
    // Still one row with the renamed value, and the hotel name is not the demo one: the failed
    // read added nothing. Only the deadlock message is shown.
    EXPECT_EQ(scalar(second, QStringLiteral("SELECT COUNT(*) FROM OTEL")).toInt(), 1);
    EXPECT_EQ(scalar(second, QStringLiteral("SELECT OTEL FROM OTEL")).toString(), QStringLiteral("GERCEK"));
    EXPECT_NE(second.HotelName, QStringLiteral("VOSKUDEMO"));
    ASSERT_EQ(user.events().size(), 1) << user.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(user.events().at(0).text.contains(QStringLiteral("deadlocked")));
}

// The lists take the site's Turkish texts only while the program speaks Turkish
// and the switch is on.
TEST_F(StartupTest, ListsSpeakTurkishFromTheSitesLocalizerFile)
{
    QDir(dir.path()).mkpath(QStringLiteral("DB"));
    {
        // Section 1055 holds the site's Turkish grid texts.
        IniFile file(dir.filePath(QStringLiteral("DB/Turkce.ini")));
        file.setValue(QStringLiteral("1055"), QStringLiteral("sortAscending"), QStringLiteral("Artan Sırala"));
        ASSERT_TRUE(file.save());
    }
    // The built-in default, expected whenever the Turkish text must not apply.
    const QString english = grid::GridTexts().sortAscending;
    struct Case {
        QString language;
        QString switchValue;
        QString expected;
    } const cases[] = {
        {QStringLiteral("tr"), QStringLiteral("1"), QStringLiteral("Artan Sırala")},
        {QStringLiteral("tr"), QStringLiteral("0"), english},
        {QStringLiteral("en"), QStringLiteral("1"), english},
    };
    for (const Case& c : cases) {
        // Cleared before each first start so that texts loaded in an earlier case cannot carry
        // over.
        grid::ResetGridTexts();
        {
            TFSDM first{{}};
            DataModuleCreate(first);
            // Sets the switch read by the second start, which alone is checked.
            first.DB.execute(QStringLiteral("UPDATE CONFIG SET VALUESTR='%1' WHERE KEYNAME='Formlarda Turkce Aktif'")
                                 .arg(c.switchValue));
        }
        // Cleared again so only the second start's loading counts.
        grid::ResetGridTexts();
        TFSDM sdm{{}};
        sdm.LanguageCode = c.language;
        DataModuleCreate(sdm);
        EXPECT_EQ(grid::StartingGridTexts().sortAscending, c.expected) << c.language.toStdString() << c.switchValue.toStdString();
    }
    // Restores the defaults for the tests that follow.
    grid::ResetGridTexts();
}

} // namespace
