/*
 * Checks the file logs kept under the program folder. ReportError shows and/or saves an error
 * according to two parameters. WriteErrorLog appends to Errors/ErrorLog.Txt under a dated section
 * and moves an unwritable file aside. AppendActionLog appends to Actions/<name> under [Liste] with
 * distinct keys, even across processes. Files are read back as Windows-1254 lines, keeping only
 * the key=value entries.
 */
#include "ServicesFixture.h"

#include "core/CodePage.h"
#include "core/ProgramFolder.h"
#include "data/ActionLog.h"
#include "data/ErrorLog.h"
#include "data/ParameterStore.h"
#include "data/RegionalFormats.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>

using namespace kb;

namespace {

class FileLogsTest : public test::ServicesTest {
protected:
    // The "key=value" lines of a log file, in order.
    QStringList entries(const QString& relativePath)
    {
        // A missing or unreadable file gives an empty list, which the tests read as nothing saved.
        QFile file(programFile(relativePath));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = CodePage::decode(file.readAll(), CodePage::Id::Windows1254).split(QStringLiteral("\r\n"));
        // Dropping lines without '=' removes the section headers and the trailing empty line.
        lines.removeIf([](const QString& line) { return !line.contains(QLatin1Char('=')); });
        return lines;
    }
    QString errorLog() const { return QStringLiteral("Errors/ErrorLog.Txt"); }
};

// The two parameter values as text, with whether the error is expected to be shown and saved.
struct ErrorSwitches {
    const char* show;
    const char* save;
    bool shown;
    bool saved;
};

TEST_F(FileLogsTest, ReportErrorShowsAndSavesByItsSwitches)
{
    const ErrorSwitches cases[] = {
        {"1", "1", true, true}, {"0", "1", false, true}, {"1", "0", true, false}, {"0", "0", false, false},
    };
    for (const ErrorSwitches& c : cases) {
        SCOPED_TRACE(std::string(c.show) + c.save);
        SetParam(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QString::fromLatin1(c.show));
        SetParam(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QString::fromLatin1(c.save));
        user.clear();
        // Deleting the log first makes the count below belong to this case alone.
        QFile::remove(programFile(errorLog()));
        ReportError(QStringLiteral("Kart yazılamadı"));
        EXPECT_EQ(user.texts(MessageKind::Error),
                  c.shown ? QStringList{QStringLiteral("Kart yazılamadı")} : QStringList());
        EXPECT_EQ(entries(errorLog()).size(), c.saved ? 1 : 0);
    }
}

TEST_F(FileLogsTest, TheErrorLogKeepsEveryErrorUnderTheDayWithTimeAndUser)
{
    sdm().UserCode = QStringLiteral("ADMIN");
    WriteErrorLog(QStringLiteral("birinci"));
    WriteErrorLog(QStringLiteral("ikinci"));
    const QStringList lines = entries(errorLog());
    ASSERT_EQ(lines.size(), 2) << "two errors in the same second are both kept";
    // The key is the moment, then " : ADMIN", with an optional " (n)" that keeps two errors in the
    // same second apart.
    const QRegularExpression line(QStringLiteral("^(.+ : ADMIN( \\(\\d+\\))?)=(birinci|ikinci)$"));
    for (const QString& entry : lines)
        EXPECT_TRUE(line.match(entry).hasMatch()) << entry.toStdString();
    QFile raw(programFile(errorLog()));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The section header is today's short date in brackets.
    EXPECT_TRUE(raw.readAll().contains(
        (QLatin1Char('[') + ShortDateText(QDate::currentDate()) + QLatin1Char(']')).toLatin1()));
}

TEST_F(FileLogsTest, AnErrorLogThatCannotBeWrittenIsPutAsideAndTheNextStartsAfresh)
{
    // A folder in the log's place cannot be read or written as a file.
    ASSERT_TRUE(QDir(programFile(QStringLiteral("Errors"))).mkpath(QStringLiteral("ErrorLog.Txt")));
    WriteErrorLog(QStringLiteral("kaybolur"));
    // The moved-aside name is the file-safe short date followed by ErrorLog.Txt.
    const QString aside = QStringLiteral("Errors/") + FileNameSafe(ShortDateText(QDate::currentDate()))
                        + QStringLiteral("ErrorLog.Txt");
    EXPECT_TRUE(QFileInfo(programFile(aside)).isDir()) << "renamed under the dated name";

    WriteErrorLog(QStringLiteral("yeni dosya"));
    const QStringList lines = entries(errorLog());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.at(0).endsWith(QStringLiteral("=yeni dosya")));
}

TEST_F(FileLogsTest, AnActionLogEntryGoesUnderListeWithTheMomentAndANumber)
{
    AppendActionLog(QStringLiteral("BtLock_260305.Log"), QStringLiteral("Kart Yaz. Oda:0101"));
    const QStringList lines = entries(QStringLiteral("Actions/BtLock_260305.Log"));
    ASSERT_EQ(lines.size(), 1);
    // The key ends in a number in brackets, which the test expects to lie from 10 to 98.
    const QRegularExpression line(QStringLiteral("^(.+) \\((\\d+)\\)=Kart Yaz\\. Oda:0101$"));
    const QRegularExpressionMatch match = line.match(lines.at(0));
    ASSERT_TRUE(match.hasMatch()) << lines.at(0).toStdString();
    EXPECT_GE(match.captured(2).toInt(), 10);
    EXPECT_LE(match.captured(2).toInt(), 98);
    QFile raw(programFile(QStringLiteral("Actions/BtLock_260305.Log")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("[Liste]"));
}

TEST_F(FileLogsTest, OnlyTheFileNamePartIsUsedAndSlashesBecomeDots)
{
    // Slashes become dots ("SQL3/5/26" becomes "SQL3.5.26"), and only the last part of a backslash
    // path is kept. ".." parts are dropped, so the file always lands in Actions.
    AppendActionLog(QStringLiteral("SQL3/5/26"), QStringLiteral("a"));
    AppendActionLog(QStringLiteral("C:\\Program Files\\Zenvaro\\SMS1.Txt"), QStringLiteral("b"));
    AppendActionLog(QStringLiteral("..\\..\\Database.Ini"), QStringLiteral("c"));
    EXPECT_EQ(entries(QStringLiteral("Actions/SQL3.5.26")).size(), 1);
    EXPECT_EQ(entries(QStringLiteral("Actions/SMS1.Txt")).size(), 1);
    EXPECT_EQ(entries(QStringLiteral("Actions/Database.Ini")).size(), 1) << "never outside the folder";
}

TEST_F(FileLogsTest, TwoProgramsAppendingAtOnceKeepEveryLine)
{
    QProcess first;
    QProcess second;
    // Each helper process gets the folder, the file, its tag and a count of 500 lines.
    for (auto [process, tag] : {std::pair {&first, "A"}, std::pair {&second, "B"}})
        process->start(QStringLiteral(ACTION_LOG_APPENDER),
                       {programFolder(), QStringLiteral("BtLock_260305.Log"), QString::fromLatin1(tag),
                        QStringLiteral("500")});
    for (QProcess* process : {&first, &second}) {
        // Each process has up to 120 seconds to finish.
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0);
    }
    const QStringList lines = entries(QStringLiteral("Actions/BtLock_260305.Log"));
    EXPECT_EQ(lines.size(), 1000);
    QSet<QString> keys;
    QSet<QString> texts;
    for (const QString& line : lines) {
        keys.insert(line.section(QLatin1Char('='), 0, 0));
        texts.insert(line.section(QLatin1Char('='), 1));
    }
    EXPECT_EQ(keys.size(), 1000) << "no key is written twice";
    for (const char* tag : {"A", "B"})
        for (int line = 0; line < 500; ++line)
            EXPECT_TRUE(texts.contains(QStringLiteral("%1 %2").arg(QLatin1String(tag)).arg(line))) << tag << line;
    QFile raw(programFile(QStringLiteral("Actions/BtLock_260305.Log")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Both processes must share one [Liste] header, not each write their own.
    EXPECT_EQ(raw.readAll().count("[Liste]"), 1);
}

TEST_F(FileLogsTest, ALogThatCannotBeWrittenIsReported)
{
    // A file where the folder should be: the log has nowhere to go, even for root.
    QFile blocker(programFolder() + QStringLiteral("Actions"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // With no Actions folder possible, the call reports failure by returning false.
    EXPECT_FALSE(AppendActionLog(QStringLiteral("BtLock_260305.Log"), QStringLiteral("Kart Yaz. Oda:0101")));
}

TEST_F(FileLogsTest, EntriesWithinOneSecondNeverReplaceEachOther)
{
    // 120 entries written back to back all survive, so entries in the same second get distinct
    // keys.
    for (int entry = 0; entry < 120; ++entry)
        AppendActionLog(QStringLiteral("Toplu.Log"), QString::number(entry));
    EXPECT_EQ(entries(QStringLiteral("Actions/Toplu.Log")).size(), 120);
}

} // namespace
