// kartbas-cli as scripts use it: a real process on a program folder of its own.
#include "cli/RowPrinter.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class KartbasCliTest : public ::testing::Test {
protected:
    CliRun cli(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KARTBAS_PROGRAM_DIR"), dir.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KARTBAS_CLI), args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
};

TEST_F(KartbasCliTest, DemoDatabaseIsMadeOnceAndListsAsTabSeparatedRows)
{
    const CliRun demo = cli({QStringLiteral("demo-db"), QStringLiteral("--rooms"), QStringLiteral("20"),
                          QStringLiteral("--reservations"), QStringLiteral("10"), QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_TRUE(demo.out.startsWith(QStringLiteral("VOSKUDEMO: 20 rooms,"))) << demo.out.toStdString();

    const CliRun again = cli({QStringLiteral("demo-db")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.out.isEmpty());
    EXPECT_FALSE(again.err.isEmpty());

    const CliRun rooms = cli({QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) AS ODA, MIN(ODANO) AS ILK FROM ODALAR")});
    ASSERT_EQ(rooms.exitCode, 0) << rooms.err.toStdString();
    EXPECT_EQ(rooms.out, QStringLiteral("ODA\tILK\n20\t101\n"));
}

TEST_F(KartbasCliTest, CommandsPrintTheRowsTheyChangedAndErrorsGoToStandardError)
{
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("CREATE TABLE T (A int, B nvarchar(10), C datetime, D bit, E float)")}).exitCode, 0);
    const CliRun insert = cli({QStringLiteral("sql"),
                            QStringLiteral("INSERT INTO T VALUES (1, N'bir', '12.31.2026 23:59', 1, 2.5) "
                                           "INSERT INTO T VALUES (2, NULL, NULL, 0, 1234567.25)")});
    EXPECT_EQ(insert.out, QStringLiteral("2\n"));
    const CliRun rows = cli({QStringLiteral("sql"), QStringLiteral("SELECT * FROM T ORDER BY A")});
    EXPECT_EQ(rows.out, QStringLiteral("A\tB\tC\tD\tE\n1\tbir\t2026-12-31 23:59:00\t1\t2.5\n2\t\t\t0\t1234567.25\n"));

    const CliRun bad = cli({QStringLiteral("sql"), QStringLiteral("SELEC 1")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Incorrect syntax near 'SELEC'")));
}

TEST_F(KartbasCliTest, ParametersAreReadWithTheirDefaultAndWrittenExactly)
{
    const CliRun first = cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("KapiKart"), QStringLiteral("Sektor No"),
                           QStringLiteral("3")});
    EXPECT_EQ(first.out, QStringLiteral("3\n"));
    const CliRun set = cli({QStringLiteral("param"), QStringLiteral("set"), QStringLiteral("KapiKart"), QStringLiteral("Sektor No"),
                         QStringLiteral("5 'beş'")});
    EXPECT_EQ(set.out, QStringLiteral("5 'beş'\n"));
    const CliRun again = cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("KapiKart"), QStringLiteral("Sektor No"),
                           QStringLiteral("3")});
    EXPECT_EQ(again.out, QStringLiteral("5 'beş'\n"));
}

TEST_F(KartbasCliTest, WrongCallsExitWithTwo)
{
    const QList<QStringList> calls = {
        {},
        {QStringLiteral("nosuchverb")},
        {QStringLiteral("sql")},
        {QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("OnlySection")},
        {QStringLiteral("demo-db"), QStringLiteral("--rooms"), QStringLiteral("many")},
    };
    for (const QStringList& call : calls) {
        const CliRun run = cli(call);
        EXPECT_EQ(run.exitCode, 2) << call.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: kartbas-cli")));
    }
}

TEST(RowPrinter, ValuesAsScriptsReadThem)
{
    using kb::cli::formatValue;
    EXPECT_EQ(formatValue(QVariant()), QString());
    EXPECT_EQ(formatValue(QVariant(true)), QStringLiteral("1"));
    EXPECT_EQ(formatValue(QVariant(1234567.5)), QStringLiteral("1234567.5"));
    EXPECT_EQ(formatValue(QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 600)))), QStringLiteral("2026-01-02 03:04:05"));
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("a\tb\nc"))), QStringLiteral("a b c"));
}

} // namespace
