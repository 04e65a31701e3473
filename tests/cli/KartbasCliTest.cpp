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
        environment.insert(QStringLiteral("KARTBAS_PASSWORD"), password);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KARTBAS_CLI), QStringList{QStringLiteral("--user"), userCode} + args);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
    // The supervisor that the first login of a fresh database makes.
    QString userCode = QStringLiteral("S");
    QString password;
    QString locale = QStringLiteral("C");
};

TEST_F(KartbasCliTest, DemoDatabaseIsMadeOnceAndListsAsTabSeparatedRows)
{
    ASSERT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);  // the first login makes S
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
    ASSERT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);  // the first login makes S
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

TEST_F(KartbasCliTest, EveryVerbLogsInAndAWrongPasswordIsRefused)
{
    // The first login of a fresh database makes S (said on standard output).
    const CliRun first = cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("As the first User Code \"S\" Added!\n\n"));
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("UPDATE [USER] SET SIFRESI=N'G''%[]' WHERE KODU=N'S'")}).exitCode, 0);

    password = QStringLiteral("yanlis");
    const CliRun wrong = cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.out.isEmpty());
    EXPECT_EQ(wrong.err.trimmed(), QStringLiteral("Wrong User Password !"));
    locale = QStringLiteral("tr_TR.UTF-8");
    EXPECT_EQ(cli({QStringLiteral("upgrade")}).err.trimmed(), QStringLiteral("Kullanıcı Şifresi Hatalı !"));
    userCode = QStringLiteral("KIMSE");
    EXPECT_EQ(cli({QStringLiteral("upgrade")}).err.trimmed(), QStringLiteral("Kullanıcı Kodu Hatalı !"));

    // Typed like the login dialog: in upper case.
    userCode = QStringLiteral("s");
    password = QStringLiteral("g'%[]");
    EXPECT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);
}

TEST_F(KartbasCliTest, StatementsNeedLevelSeven)
{
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("INSERT INTO [USER] (KODU,SIFRESI,YETKISI,YGRUBU) VALUES "
                                                         "(N'KAT',N'1',6,0)")}).exitCode, 0);
    userCode = QStringLiteral("KAT");
    password = QStringLiteral("1");
    const CliRun refused = cli({QStringLiteral("sql"), QStringLiteral("SELECT 1 AS A")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.trimmed(), QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    EXPECT_EQ(cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("A"), QStringLiteral("B"),
                   QStringLiteral("x")}).out, QStringLiteral("x\n"));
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
