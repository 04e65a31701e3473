/*
 * Tests kb::IniFile, which loads an INI file into memory, answers lookups by section and key,
 * applies edits and saves the result back. The fixture works in a fresh temporary directory and
 * reads and writes raw bytes, so each test can check the exact file content. Saved files use code
 * page 1254 and CRLF line ends. Names match without regard to case, and the first section and
 * first key of a name win. Comments and unknown lines survive a rewrite, and failures come back as
 * return values rather than exceptions.
 */
#include "core/CodePage.h"
#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kb::CodePage;
using kb::IniFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Every helper defaults to the same file name, so tests that pass no name share one file.
    QString path(const QString& name = QStringLiteral("Test.Ini")) const { return dir.filePath(name); }

    void writeBytes(const QByteArray& bytes, const QString& name = QStringLiteral("Test.Ini")) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray readBytes(const QString& name = QStringLiteral("Test.Ini")) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The expected encoding of a saved file, used to compare against what save wrote.
    static QByteArray ansi(const QString& text) { return CodePage::encode(text, CodePage::Id::Windows1254); }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ValuesComeBackVerbatim)
{
    // Backslashes, quotes, separators, a trailing backslash, Turkish letters and the empty string
    // all have to survive a save and a load unchanged.
    const QString values[] = {
        QStringLiteral("DB\\ZENVARO.MDB"),
        QStringLiteral("\"quoted\""),
        QStringLiteral("a,b;c"),
        QStringLiteral("Provider=SQLOLEDB;Data Source=SRV\\VOSKUSQL"),
        QStringLiteral("C:\\Program Files\\Kart\\"),
        QStringLiteral("Çağrı Şükrü İğdır"),
        QString(),
    };
    IniFile out(path());
    for (int i = 0; i < int(std::size(values)); ++i)
        out.setValue(QStringLiteral("S"), QStringLiteral("K%1").arg(i), values[i]);
    ASSERT_TRUE(out.save());

    IniFile in(path());
    ASSERT_TRUE(in.load());
    for (int i = 0; i < int(std::size(values)); ++i)
        EXPECT_EQ(in.value(QStringLiteral("S"), QStringLiteral("K%1").arg(i)), values[i]) << i;
}

TEST_F(IniFileTest, FileIsCodePage1254WithCrLf)
{
    IniFile file(path());
    file.setValue(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası"), QStringLiteral("DB\\ZENVARO.MDB"));
    file.setValue(QStringLiteral("Otel"), QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"), QStringLiteral("1"));
    ASSERT_TRUE(file.save());
    // Sections appear in the order they were first set, each key line directly under its header,
    // with no blank line between sections.
    EXPECT_EQ(readBytes(), ansi(QStringLiteral("[Hotel]\r\nVeri Tabanı Dosyası=DB\\ZENVARO.MDB\r\n"
                                               "[Otel]\r\nProgram Tarihi Gece Raporu Alınca Değişsin=1\r\n")));
}

TEST_F(IniFileTest, ReadingIgnoresCaseBlanksCommentsAndGarbage)
{
    // The length 13 is passed because the bytes start with a zero, which would otherwise end the
    // array at once.
    writeBytes(QByteArray("\x00\xFF\xFE garbage\r\n", 13)
               + ansi(QStringLiteral("; yorum = değil\n"
                                     "[unclosed\n"
                                     "  [ SQL Server Params ]  \r\n"
                                     "=no key\n"
                                     "just text\r"
                                     "  Server Name  =  SRV\\VOSKUSQL  \n"
                                     "Server Name=second\n"
                                     "[Other]\n"
                                     "Login Name=SA\n"
                                     "[sql server params]\n"
                                     "Login Name=not this one\n")));
    IniFile file(path());
    ASSERT_TRUE(file.load());
    // Section and key match regardless of case and surrounding blanks; the lone \r after "just
    // text" still ends a line, and of the two Server Name lines the first one counts.
    EXPECT_EQ(file.value(QStringLiteral("sql server PARAMS"), QStringLiteral("server name")),
              QStringLiteral("SRV\\VOSKUSQL"));
    // Only the first section of a name counts, as with Windows.
    EXPECT_EQ(file.value(QStringLiteral("SQL Server Params"), QStringLiteral("Login Name")), std::nullopt);
    EXPECT_EQ(file.value(QStringLiteral("Other"), QStringLiteral("Login Name")), QStringLiteral("SA"));
    EXPECT_EQ(file.value(QStringLiteral("Other"), QStringLiteral("just text")), std::nullopt);
    EXPECT_EQ(file.value(QStringLiteral("Missing"), QStringLiteral("Login Name")), std::nullopt);
}

TEST_F(IniFileTest, RewriteKeepsCommentsAndUnknownLinesAndAddsKeysToTheirSection)
{
    writeBytes(ansi(QStringLiteral("; ayarlar\n[A]\nx=1\n; son\n\n[B]\nstray line\ny=2\n")));
    IniFile file(path());
    ASSERT_TRUE(file.load());
    file.setValue(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("10"));
    file.setValue(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3"));
    file.setValue(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("4"));
    ASSERT_TRUE(file.save());
    // Setting "a"/"X" matched the existing x and kept its spelling; the new key z went right after
    // the last key of [A], before the comment that follows it, and the new [C] went to the end.
    EXPECT_EQ(readBytes(), QByteArray("; ayarlar\r\n[A]\r\nx=10\r\nz=3\r\n; son\r\n\r\n[B]\r\nstray line\r\ny=2\r\n"
                                      "[C]\r\nw=4\r\n"));
}

TEST_F(IniFileTest, EntriesOfASectionInFileOrderAndRemovingASection)
{
    writeBytes(ansi(QStringLiteral("[Alanlar]\nKODU=Kod,40\n; not\nADI=Adı\nkodu=again\n[Genel]\nx=1\n[alanlar]\nLATER=1\n")));
    IniFile file(path());
    ASSERT_TRUE(file.load());
    using Entries = QList<std::pair<QString, QString>>;
    // Only the first [Alanlar] is listed, the comment is skipped, and kodu is dropped because KODU
    // came first.
    EXPECT_EQ(file.entries(QStringLiteral("ALANLAR")),
              (Entries{{QStringLiteral("KODU"), QStringLiteral("Kod,40")}, {QStringLiteral("ADI"), QStringLiteral("Adı")}}));
    EXPECT_TRUE(file.entries(QStringLiteral("Yok")).isEmpty());

    // The section's comment line "; not" goes with it, as the expected file shows.
    file.removeSection(QStringLiteral("alanlar"));
    ASSERT_TRUE(file.save());
    // Only the first section of the name goes; the next one now counts.
    EXPECT_EQ(readBytes(), QByteArray("[Genel]\r\nx=1\r\n[alanlar]\r\nLATER=1\r\n"));
    file.removeSection(QStringLiteral("Genel"));
    EXPECT_EQ(file.entries(QStringLiteral("Alanlar")), (Entries{{QStringLiteral("LATER"), QStringLiteral("1")}}));
}

TEST_F(IniFileTest, LineBreaksInAValueCannotAddLines)
{
    IniFile file(path());
    file.setValue(QStringLiteral("S"), QStringLiteral("Server Name"), QStringLiteral("x\r\n[S]\r\nLogin Name=evil"));
    ASSERT_TRUE(file.save());
    IniFile reread(path());
    ASSERT_TRUE(reread.load());
    EXPECT_EQ(reread.value(QStringLiteral("S"), QStringLiteral("Login Name")), std::nullopt);
    // Each \r and each \n turns into one space, so the header and key inside the value stay in
    // that value and "x\r\n" becomes "x" plus two spaces.
    EXPECT_EQ(reread.value(QStringLiteral("S"), QStringLiteral("Server Name")), QStringLiteral("x  [S]  Login Name=evil"));
}

TEST_F(IniFileTest, Utf8FileWithBomIsReadAndRewrittenIn1254)
{
    // A UTF-8 byte-order mark leads the file, so load has to read the text as UTF-8 rather than as
    // 1254.
    writeBytes(QByteArray("\xEF\xBB\xBF") + QStringLiteral("[Hotel]\r\nVeri Tabanı Dosyası=DB\\ŞUBE.MDB\r\n").toUtf8());
    IniFile file(path());
    ASSERT_TRUE(file.load());
    EXPECT_EQ(file.value(QStringLiteral("Hotel"), QStringLiteral("Veri Tabanı Dosyası")), QStringLiteral("DB\\ŞUBE.MDB"));
    ASSERT_TRUE(file.save());
    // The mark is not written back, and the Turkish letters are stored in 1254.
    EXPECT_EQ(readBytes(), ansi(QStringLiteral("[Hotel]\r\nVeri Tabanı Dosyası=DB\\ŞUBE.MDB\r\n")));
}

TEST_F(IniFileTest, MissingFileReadsEmpty)
{
    IniFile file(path());
    EXPECT_TRUE(file.load());
    EXPECT_EQ(file.value(QStringLiteral("S"), QStringLiteral("K")), std::nullopt);
    // Loading did not create the file.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, UnreadableOrUnwritablePlacesFailWithoutThrowing)
{
    // A folder where the file should be: neither readable nor replaceable.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Test.Ini")));
    IniFile blocked(path());
    // A directory at the path makes load fail, unlike a missing file.
    EXPECT_FALSE(blocked.load());
    blocked.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(blocked.save());
    // The failed save left the directory in place.
    EXPECT_TRUE(QFileInfo(path()).isDir());

    IniFile nowhere(dir.filePath(QStringLiteral("no such folder/Test.Ini")));
    // The file is only missing here, so load succeeds; save fails because the folder does not
    // exist.
    EXPECT_TRUE(nowhere.load());
    nowhere.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_FALSE(nowhere.save());
}

TEST_F(IniFileTest, SaveReplacesTheFileAndLeavesNoTemporaryFile)
{
    writeBytes(QByteArray("[S]\r\nK=old\r\n"));
    IniFile file(path());
    ASSERT_TRUE(file.load());
    file.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new"));
    ASSERT_TRUE(file.save());
    EXPECT_EQ(readBytes(), QByteArray("[S]\r\nK=new\r\n"));
    // QDir::Hidden also lists dot files, so a hidden temporary left by save would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Test.Ini")});
}


// Found by fuzzing: a section name with a character the code page lacks lost
// it on save and then stood for another section.
TEST_F(IniFileTest, ASectionNameKeepsACharacterTheCodePageLacks)
{
    // The name holds U+FEFF, so it differs from "SQL Server Params" and setValue adds a second
    // section. On save that character becomes '?', and after reloading the two sections must still
    // stay apart.
    writeBytes(QStringLiteral("[SQL Server\uFEFF Params]\r\nDatabase=ESKI\r\n").toUtf8());
    IniFile ini(path());
    ASSERT_TRUE(ini.load());
    ini.setValue(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name"), QStringLiteral("OTEL"));
    ASSERT_TRUE(ini.save());
    IniFile again(path());
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.value(QStringLiteral("SQL Server Params"), QStringLiteral("Database Name")), QStringLiteral("OTEL"));
    EXPECT_EQ(readBytes(), QByteArray("[SQL Server? Params]\r\nDatabase=ESKI\r\n[SQL Server Params]\r\nDatabase Name=OTEL\r\n"));
}

} // namespace
