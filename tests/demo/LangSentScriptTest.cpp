/*
 * Loads the sentence script db/LANG/LANGSENT.sql into a fresh embedded database whose tables are
 * made as the program makes them. The tests then check what the script leaves: no failing batch,
 * eight language codes, an English translation for every sentence, message keys in the folded form
 * the look-up expects, and captions keyed by their Turkish text. SetUp creates VOSKUSETUP through
 * a master connection and runs the setup statements on a connection to it. runScript then splits
 * the script at its GO lines and runs each batch on that connection.
 */
#include "ScriptDatabase.h"

#include "data/SqlScript.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kb::demo::test;

namespace {

// The sentence store as the program makes it before it loads the script.
const char* const kSetupTables[] = {
    "CREATE TABLE [dbo].[SAYACLAR] ([TABLENAME] [char] (50) NOT NULL, [SIRANO] [int] NULL, "
    "CONSTRAINT [PK_SAYACLAR] PRIMARY KEY CLUSTERED ([TABLENAME]))",
    "CREATE TABLE [dbo].[LANGCODE] ([LANGCODE] [nvarchar] (3) NOT NULL, [LANGNAME] [nvarchar] (20) NULL, "
    "CONSTRAINT [PK_LANGCODE] PRIMARY KEY CLUSTERED ([LANGCODE]))",
    "CREATE TABLE [dbo].[LANGSENT] ([LANGSENTID] [int] NOT NULL, [FORMNAME] [nvarchar] (50) NULL, "
    "[COMPNAME] [nvarchar] (50) NULL, [LANGSENT] [nvarchar] (255) NULL, "
    "CONSTRAINT [PK_LANGSENT] PRIMARY KEY CLUSTERED ([LANGSENTID]), "
    "CONSTRAINT [IX_LANGSENT] UNIQUE NONCLUSTERED ([FORMNAME], [COMPNAME], [LANGSENT]))",
    "CREATE TABLE [dbo].[LANGSENTD] ([LANGSENTDID] [int] IDENTITY (1, 1) NOT NULL, [LANGSENTID] [int] NULL, "
    "[LANGCODE] [nvarchar] (3) NULL, [TRANSLATION] [nvarchar] (500) NULL, [CTYPE] [int] NULL, "
    "CONSTRAINT [PK_LANGSENTD] PRIMARY KEY CLUSTERED ([LANGSENTDID]), "
    "CONSTRAINT [IX_LANGSENTD] UNIQUE NONCLUSTERED ([LANGSENTID], [LANGCODE], [CTYPE]))",
    "INSERT INTO LANGCODE VALUES ('TR','TURKCE') INSERT INTO LANGCODE VALUES ('EN','ENGLISH') "
    "INSERT INTO LANGCODE VALUES ('DE','DEUTSCH') INSERT INTO LANGCODE VALUES ('NL','DUTCH') "
    "INSERT INTO LANGCODE VALUES ('FR','FRENCH') INSERT INTO LANGCODE VALUES ('RU','RUSSIAN') "
    "INSERT INTO LANGCODE VALUES ('IT','ITALIAN') INSERT INTO LANGCODE VALUES ('AR','ARABIC')",
};

class SentenceScript : public testing::Test {
protected:
    void SetUp() override
    {
        // The master connection is a temporary and is destroyed once the database exists; the test
        // keeps only the connection to VOSKUSETUP.
        server_.connect(QStringLiteral("master"))->execute(QStringLiteral("CREATE DATABASE [VOSKUSETUP]"));
        setup_ = server_.connect(QStringLiteral("VOSKUSETUP"));
        // The last setup statement inserts all eight language codes in one batch; the unique keys
        // on LANGSENT and LANGSENTD make any duplicated row in the script fail its batch.
        for (const char* statement : kSetupTables)
            setup_->execute(QString::fromUtf8(statement));
    }

    // Runs every batch; the messages of those that fail.
    QStringList runScript()
    {
        QStringList failures;
        for (const QString& batch : kb::data::splitSqlBatches(readSourceFile(QStringLiteral("db/LANG/LANGSENT.sql")))) {
            // A failing batch is recorded with its message and text and the run goes on, so one
            // run lists every failing batch.
            try {
                setup_->execute(batch);
            } catch (const kb::db::SqlError& error) {
                failures.append(error.text() + QStringLiteral("\n") + batch);
            }
        }
        return failures;
    }

    EmbeddedServer server_;
    std::unique_ptr<kb::db::Engine> setup_;
};

TEST_F(SentenceScript, LoadsIntoAFreshStoreWithoutError)
{
    const QStringList failures = runScript();
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral("\n\n")).toStdString();
    // Still eight: the script must end with the same language codes the setup inserted.
    EXPECT_EQ(scalar(*setup_, QStringLiteral("SELECT COUNT(*) FROM LANGCODE")).toInt(), 8);
    EXPECT_GT(scalar(*setup_, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")).toInt(), 40);
    // What the program runs after loading the script: the counter goes above the ids used.
    setup_->execute(QStringLiteral("DELETE FROM SAYACLAR WHERE TABLENAME = 'LANGSENT' "));
    setup_->execute(QStringLiteral("INSERT INTO SAYACLAR VALUES('LANGSENT',1) "));
    setup_->execute(QStringLiteral(
        "UPDATE SAYACLAR SET SIRANO = (SELECT MAX(LANGSENTID)+10 FROM LANGSENT) WHERE TABLENAME = 'LANGSENT' "));
    // This holds when the ids run 1, 2, 3 without gaps: ids 1 to 50 give SIRANO 60, which is the
    // count 50 plus 10.
    EXPECT_EQ(scalar(*setup_, QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'LANGSENT'")).toInt(),
              scalar(*setup_, QStringLiteral("SELECT COUNT(*) FROM LANGSENT")).toInt() + 10);
}

TEST_F(SentenceScript, EverySentenceHasOneEnglishTranslation)
{
    runScript();
    // A grid's row has no text: its empty translation only asks for the grid's hints in the language.
    EXPECT_EQ(rows(*setup_, QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE ISNULL(LANGSENT, '') <> '' "
                                           "AND LANGSENTID NOT IN "
                                           "(SELECT LANGSENTID FROM LANGSENTD WHERE LANGCODE = 'EN' "
                                           "AND ISNULL(TRANSLATION, '') <> '' AND ISNULL(CTYPE, 0) = 0)")),
              QStringList());
    // No translation may point at a LANGSENTID the script never wrote.
    EXPECT_EQ(rows(*setup_, QStringLiteral("SELECT LANGSENTID FROM LANGSENTD WHERE LANGSENTID NOT IN "
                                           "(SELECT LANGSENTID FROM LANGSENT)")),
              QStringList());
}

// The look-up finds a message by its text with the Turkish letters folded and
// upper-cased; a key written any other way is never found.
TEST_F(SentenceScript, MessageKeysAreFoldedAsTheLookUpFoldsThem)
{
    runScript();
    // Rows with no FORMNAME are the message keys.
    const QStringList keys = rows(*setup_, QStringLiteral("SELECT LANGSENT FROM LANGSENT WHERE ISNULL(FORMNAME, '') = ''"));
    ASSERT_FALSE(keys.isEmpty());
    // Lower-case Latin letters and both cases of the Turkish letters; any of them in a key means
    // it was not folded.
    const QString unfolded = QStringLiteral("abcdefghijklmnopqrstuvwxyzçÇşŞıİğĞüÜöÖ");
    for (const QString& key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(std::any_of(key.begin(), key.end(), [&](QChar c) { return unfolded.contains(c); }));
    }
    // Keys must match character for character, including the CR LF breaks inside a multi-line
    // message.
    EXPECT_TRUE(keys.contains(QStringLiteral("KART YAZMA ISLEMI TAMAMLANDI")));
    EXPECT_TRUE(keys.contains(QStringLiteral("ODANIN KART NUMARASI SILINECEK,\r\nPOS NOKTALARINDA KULLANILAMAYACAK\r\nEMIN MISINIZ?")));
}

TEST_F(SentenceScript, CaptionsKeepTheirTurkishText)
{
    runScript();
    // The caption text is bound to the ? parameter, so the accented key is compared as it stands.
    EXPECT_EQ(scalar(*setup_, QStringLiteral("SELECT TRANSLATION FROM LANGSENTD INNER JOIN LANGSENT ON "
                                             "LANGSENT.LANGSENTID = LANGSENTD.LANGSENTID WHERE FORMNAME = 'FMAIN' "
                                             "AND COMPNAME = 'tDBGADI' AND LANGSENT = ? AND LANGCODE = 'EN'"),
                     {QStringLiteral("Misafir Adı")})
                  .toString(),
              QStringLiteral("Guest Name"));
}

} // namespace
