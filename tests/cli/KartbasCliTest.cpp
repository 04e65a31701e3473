// kartbas-cli as scripts use it: a real process on a program folder of its own.
#include "cli/RowPrinter.h"
#include "../sms/GatewayServer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Result of one kartbas-cli run: its exit code and its standard output and error decoded as UTF-8;
// cli fills all three fields.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets its own temporary program folder, so the CLI starts on a fresh database every
// time; the fields below feed the login and environment of every run, and tests change them
// between calls to act as another user.
class KartbasCliTest : public ::testing::Test {
protected:
    // Runs the built CLI once and waits for it; the program folder, password and locale go in
    // through the environment, and extraEnvironment is inserted last so its entries override any
    // earlier key of the same name.
    CliRun cli(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KARTBAS_PROGRAM_DIR"), dir.path());
        environment.insert(QStringLiteral("KARTBAS_PASSWORD"), password);
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(extraEnvironment);
        process.setProcessEnvironment(environment);
        // KARTBAS_CLI is the binary's path given at build time; --user always comes first, so
        // every verb logs in as userCode.
        process.start(QStringLiteral(KARTBAS_CLI), QStringList{QStringLiteral("--user"), userCode} + args);
        // With standard input closed, a run that would prompt sees end of input instead of hanging
        // until the 60 second wait runs out.
        process.closeWriteChannel();
        // A timeout is recorded as a failure, but the output produced so far is still read and
        // returned.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Deleted with the fixture, so no database or file carries over from one test to the next.
    QTemporaryDir dir;
    // The supervisor that the first login of a fresh database makes.
    QString userCode = QStringLiteral("S");
    // Empty by default, as the supervisor a fresh database creates has no password.
    QString password;
    // The "C" locale makes the CLI answer in English; one test switches to a Turkish locale to
    // check the translated login errors.
    QString locale = QStringLiteral("C");
    // Holds the system, report, new-user and SMS passwords some verbs read; inserting a key again
    // replaces its value for the runs that follow.
    QProcessEnvironment extraEnvironment;
};

TEST_F(KartbasCliTest, DemoDatabaseIsMadeOnceAndListsAsTabSeparatedRows)
{
    // upgrade runs first so S and the schema exist before demo-db fills the tables.
    ASSERT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);  // the first login makes S
    // The fixed seed makes the demo data the same on every run: 20 rooms and 10 reservations.
    const CliRun demo = cli({QStringLiteral("demo-db"), QStringLiteral("--rooms"), QStringLiteral("20"),
                          QStringLiteral("--reservations"), QStringLiteral("10"), QStringLiteral("--seed"), QStringLiteral("3")});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_TRUE(demo.out.startsWith(QStringLiteral("VOSKUDEMO: 20 rooms,"))) << demo.out.toStdString();

    // A second demo-db on a database that already holds the demo fails with code 1 and writes only
    // to standard error.
    const CliRun again = cli({QStringLiteral("demo-db")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.out.isEmpty());
    EXPECT_FALSE(again.err.isEmpty());

    const CliRun rooms = cli({QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) AS ODA, MIN(ODANO) AS ILK FROM ODALAR")});
    ASSERT_EQ(rooms.exitCode, 0) << rooms.err.toStdString();
    // sql prints a header line of column names, then one line per row, tab-separated, each line
    // ending in a newline; the demo numbers its rooms from 101.
    EXPECT_EQ(rooms.out, QStringLiteral("ODA\tILK\n20\t101\n"));
}

TEST_F(KartbasCliTest, CommandsPrintTheRowsTheyChangedAndErrorsGoToStandardError)
{
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("CREATE TABLE T (A int, B nvarchar(10), C datetime, D bit, E float)")}).exitCode, 0);
    // Two statements in one batch: the single "2" is the total of rows changed. The date literal
    // is read month first, so 12.31.2026 is 31 December.
    const CliRun insert = cli({QStringLiteral("sql"),
                            QStringLiteral("INSERT INTO T VALUES (1, N'bir', '12.31.2026 23:59', 1, 2.5) "
                                           "INSERT INTO T VALUES (2, NULL, NULL, 0, 1234567.25)")});
    EXPECT_EQ(insert.out, QStringLiteral("2\n"));
    const CliRun rows = cli({QStringLiteral("sql"), QStringLiteral("SELECT * FROM T ORDER BY A")});
    // NULL prints as an empty field, datetime as yyyy-MM-dd HH:mm:ss, bit as 0 or 1 and a float
    // without an exponent.
    EXPECT_EQ(rows.out, QStringLiteral("A\tB\tC\tD\tE\n1\tbir\t2026-12-31 23:59:00\t1\t2.5\n2\t\t\t0\t1234567.25\n"));

    // A statement the server rejects gives code 1, nothing on standard output and the server-style
    // message on standard error.
    const CliRun bad = cli({QStringLiteral("sql"), QStringLiteral("SELEC 1")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.isEmpty());
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Incorrect syntax near 'SELEC'")));
}

TEST_F(KartbasCliTest, StatementsGiveSqlServersAnswers)
{
    // A money, a decimal(18,2), a datetime and an nvarchar column, so the cases below can check
    // that arithmetic, dates and string comparison follow SQL Server's rules.
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("CREATE TABLE H (ID int, TUTAR money, N2 decimal(18,2), TARIH datetime, AD nvarchar(20)) "
                                                          "INSERT INTO H VALUES (1, 80, 80, '2026-03-05', N'Şule') "
                                                          "INSERT INTO H VALUES (2, 10, 10, '2026-03-31 12:00', N'Ali')")})
                  .exitCode,
              0);
    // Each case pairs a statement with its exact output: money divided by 3 keeps four decimals
    // (26.6666), decimal(18,2) divided by 3 gives six, and AVG over the int values 1 and 2 gives
    // the int 1.
    const struct {
        const char* sql;
        const char* out;
    } cases[] = {
        {"SELECT TUTAR/3 AS M, N2/3 AS D FROM H WHERE ID = 1", "M\tD\n26.6666\t26.666666\n"},
        {"SELECT AVG(ID) AS A FROM H", "A\n1\n"},
        {"SELECT ID FROM H WHERE TARIH='2026-03-05'", "ID\n1\n"},
        {"SELECT ID FROM H WHERE TARIH BETWEEN '20260301' AND '20260331' ORDER BY ID", "ID\n1\n"},
        {"SELECT ID FROM H WHERE ISNULL(AD,'')='şULE'", "ID\n1\n"},
        {"SELECT ID FROM H WHERE AD='Şule   '", "ID\n1\n"},
        // The CLI's own date output reads back.
        {"SELECT ID FROM H WHERE TARIH = '2026-03-31 12:00:00'", "ID\n2\n"},
    };
    // A date-only literal means midnight, so BETWEEN '20260301' AND '20260331' leaves out 12:00 on
    // the 31st; comparison ignores case and trailing spaces, so 'şULE' and 'Şule   ' both match
    // the stored name.
    for (const auto& c : cases) {
        const CliRun run = cli({QStringLiteral("sql"), QString::fromUtf8(c.sql)});
        EXPECT_EQ(run.exitCode, 0) << c.sql << run.err.toStdString();
        // Compared as std::string so a failure prints both texts next to the statement.
        EXPECT_EQ(run.out.toStdString(), c.out) << c.sql;
    }
}

TEST_F(KartbasCliTest, ParametersAreReadWithTheirDefaultAndWrittenExactly)
{
    ASSERT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);  // the first login makes S
    // Nothing is stored for this key yet, so get prints the default given as its last argument.
    const CliRun first = cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("KapiKart"), QStringLiteral("Sektor No"),
                           QStringLiteral("3")});
    EXPECT_EQ(first.out, QStringLiteral("3\n"));
    // set echoes the value exactly as stored, quotes and non-ASCII letters kept, and the later get
    // returns it instead of its default.
    const CliRun set = cli({QStringLiteral("param"), QStringLiteral("set"), QStringLiteral("KapiKart"), QStringLiteral("Sektor No"),
                         QStringLiteral("5 'beş'")});
    EXPECT_EQ(set.out, QStringLiteral("5 'beş'\n"));
    const CliRun again = cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("KapiKart"), QStringLiteral("Sektor No"),
                           QStringLiteral("3")});
    EXPECT_EQ(again.out, QStringLiteral("5 'beş'\n"));
}

TEST_F(KartbasCliTest, WrongCallsExitWithTwo)
{
    // Usage errors: no verb, an unknown verb, sql without a statement, param get without a key and
    // a non-number for --rooms; each must exit with 2 and print the usage on standard error.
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

TEST_F(KartbasCliTest, HelpAndVersionPrintOnStandardOutput)
{
    // Both spellings of help print the usage on standard output with code 0, unlike the usage
    // errors, which go to standard error with code 2.
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const CliRun help = cli({option});
        EXPECT_EQ(help.exitCode, 0) << option.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: kartbas-cli"))) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("  param get SECTION KEY [DEFAULT]")));
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    }
    const CliRun version = cli({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // KB_VERSION is a string literal joined to the text at compile time, so the output must match
    // the built version exactly.
    EXPECT_EQ(version.out, QStringLiteral("kartbas-cli " KB_VERSION "\n"));
    // No Database.Ini is made by these runs, so help and version finish before any database
    // set-up.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("Database.Ini"))))
        << "neither looks at the database";
}

// No SQL Server runs here: a server on a closed port of this computer shows
// that each verb goes to the ODBC driver of Database.Ini, as a site's would,
// and says once that it cannot be reached.
TEST_F(KartbasCliTest, EveryVerbButDemoDbServesASqlServerDatabaseIni)
{
    QFile ini(QDir(dir.path()).filePath(QStringLiteral("Database.Ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Database]\r\nSQL Server 2000=1\r\n[SQL Server Params]\r\nServer Name=127.0.0.1,1\r\n"
              "Database Name=OTEL\r\nLogin Name=sa\r\nNumeric Pswd Encrypted=Gizli-Parola-42\r\n");
    ini.close();
    // One call per verb other than demo-db; every one must reach the same connection failure.
    const QList<QStringList> calls = {
        {QStringLiteral("sql"), QStringLiteral("SELECT 1 AS A")},
        {QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("KapiKart"), QStringLiteral("Sektor No")},
        {QStringLiteral("param"), QStringLiteral("set"), QStringLiteral("KapiKart"), QStringLiteral("Sektor No"),
         QStringLiteral("5")},
        {QStringLiteral("upgrade")},
        {QStringLiteral("guests")},
        {QStringLiteral("report"), QStringLiteral("ODALAR.LST")},
        {QStringLiteral("script"), QStringLiteral("ShowMessage('x');")},
    };
    for (const QStringList& call : calls) {
        const CliRun run = cli(call);
        // Attached to every check so a failure shows the verb and its standard error together.
        const std::string said = call.join(QLatin1Char(' ')).toStdString() + ": " + run.err.toStdString();
        EXPECT_EQ(run.exitCode, 1) << said;
        EXPECT_TRUE(run.err.contains(QStringLiteral("[FreeTDS]"))) << said;
        // The driver's message appears once, so each run tries the connection once and reports it
        // once.
        EXPECT_EQ(run.err.count(QStringLiteral("Unable to connect to data source")), 1) << said;
        // The message starts with the server and database from the ini file; the password from the
        // same file must appear in neither output.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Cannot connect to the database.\nServer : 127.0.0.1,1\nDatabase : OTEL\n")))
            << said;
        EXPECT_EQ(run.err.count(QStringLiteral("Cannot connect")), 1) << said;
        EXPECT_FALSE(run.err.contains(QStringLiteral("embedded"))) << said;
        EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("Gizli-Parola-42"))) << said;
    }
}

TEST_F(KartbasCliTest, ReportPrintsAGroupedTextReportOfTheDemoHotel)
{
    ASSERT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("demo-db"), QStringLiteral("--rooms"), QStringLiteral("20"), QStringLiteral("--reservations"),
                   QStringLiteral("10"), QStringLiteral("--seed"), QStringLiteral("3")})
                  .exitCode,
              0);
    // Facts the report is checked against: the number of room types and the total of beds, read
    // from the one data line after the header.
    const CliRun facts = cli({QStringLiteral("sql"), QStringLiteral("SELECT COUNT(DISTINCT TIPI) AS N, SUM(YATAK) AS Y FROM ODALAR")});
    // value(1) is empty when the query printed no data line, so the size check catches a failed
    // query.
    const QStringList values = facts.out.split(QLatin1Char('\n')).value(1).split(QLatin1Char('\t'));
    ASSERT_EQ(values.size(), 2) << facts.out.toStdString();
    const int types = values.at(0).toInt();
    // At least two types, so the grouping below has more than one group to show.
    ASSERT_GT(types, 1);

    QDir(dir.path()).mkpath(QStringLiteral("Tsr"));
    // An ASSERT inside a lambda returns only from the lambda, so the test goes on even if the file
    // could not be written.
    const auto writeTemplate = [this](const QString& name, const QByteArray& text) {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("Tsr/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Template: a title, a header, a "-- --" line, then the row pattern in braces; the checks
    // below show that [+YATAK] yields a total and [^TIPI] starts a group per type.
    writeTemplate(QStringLiteral("ODALAR.LST"), "Odalar\r\nOda   Kat Yatak\r\n-- --\r\n{[ODANO][KAT][+YATAK][^TIPI    ]}\r\n");
    // --sql gives the rows instead of a query in the template; ordering by TIPI keeps each type's
    // rooms together for grouping.
    const QStringList args = {QStringLiteral("report"), QStringLiteral("ODALAR.LST"), QStringLiteral("--sql"),
                              QStringLiteral("SELECT ODANO, KAT, YATAK, TIPI FROM ODALAR ORDER BY TIPI, ODANO")};
    const CliRun report = cli(args);
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    const QStringList lines = report.out.split(QLatin1Char('\n'));
    // One group line per distinct type, the type being a single word, and one count line per
    // group.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^ Grup : \\S+$"))).size(), types) << report.out.toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^ Adet : "))).size(), types);
    // The line after the rule of "=" signs holds the grand total, which must equal SUM(YATAK) from
    // the query above.
    const qsizetype rule = lines.indexOf(QRegularExpression(QStringLiteral("^ =+$")));
    ASSERT_GT(rule, 0);
    EXPECT_EQ(lines.value(rule + 1).trimmed(), values.at(1));
    // The listed count covers all 20 rows.
    EXPECT_TRUE(lines.contains(QStringLiteral(" Listelenen   20")));

    // The template's own query line, and a file instead of standard output.
    writeTemplate(QStringLiteral("KATLAR.LST"),
                  "Tipler\r\n>>>>>>>>>>>>>>>\r\nSELECT TIPI, COUNT(*) AS ODA FROM ODALAR GROUP BY TIPI\r\n{[TIPI    ][+ODA ]}\r\n");
    // KATLAR.LST carries its own query after the ">>>>" line, so no --sql is given; --out writes
    // the report to a file instead of standard output.
    const QString out = QDir(dir.path()).filePath(QStringLiteral("katlar.txt"));
    ASSERT_EQ(cli({QStringLiteral("report"), QStringLiteral("KATLAR.LST"), QStringLiteral("--out"), out}).exitCode, 0);
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> fileLines = written.readAll().split('\n');
    // The file keeps the template's CRLF line ends, so splitting on '\n' leaves a '\r' at the end
    // of each line.
    EXPECT_EQ(fileLines.first(), QByteArray("Tipler\r"));
    // The template's query groups by type, so its listed count is the number of types, not of
    // rooms.
    EXPECT_TRUE(fileLines.contains(QByteArray(" Listelenen    ") + QByteArray::number(types) + '\r'));

    // A template missing from Tsr gives code 1 and the not-found message, with nothing on standard
    // output.
    const CliRun missing = cli({QStringLiteral("report"), QStringLiteral("NOPE.LST")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(QStringLiteral("NOPE.LST Form Dosyasi Bulunamadi"))) << missing.err.toStdString();

    // A statement of the caller's must be a query, and only the highest level gives one.
    const CliRun command = cli({QStringLiteral("report"), QStringLiteral("ODALAR.LST"), QStringLiteral("--sql"),
                                QStringLiteral("DELETE FROM ODALAR")});
    // A statement given with --sql that is not a SELECT is refused before it runs.
    EXPECT_EQ(command.exitCode, 1);
    EXPECT_EQ(command.err.trimmed(), QStringLiteral("--sql needs a SELECT statement."));
    // A level 6 user; the same --sql report is refused for it, while KATLAR.LST, whose query is
    // its own, still runs.
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("INSERT INTO [USER] (KODU,SIFRESI,YETKISI,YGRUBU) VALUES "
                                                         "(N'KAT',N'1',6,0)")}).exitCode, 0);
    userCode = QStringLiteral("KAT");
    password = QStringLiteral("1");
    const CliRun refused = cli(args);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.trimmed(), QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    EXPECT_EQ(cli({QStringLiteral("report"), QStringLiteral("KATLAR.LST")}).exitCode, 0);
    userCode = QStringLiteral("S");
    password.clear();
    // Back as S, all 20 rooms are still there, so the refused DELETE never ran.
    const CliRun rooms = cli({QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) AS N FROM ODALAR")});
    EXPECT_EQ(rooms.out, QStringLiteral("N\n20\n"));
}

TEST_F(KartbasCliTest, QueryReportRunsWithTheFilterDialogsConditions)
{
    ASSERT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("demo-db"), QStringLiteral("--rooms"), QStringLiteral("20"), QStringLiteral("--seed"),
                   QStringLiteral("3")})
                  .exitCode,
              0);
    // The smallest room type, taken from the data line after the header.
    const QString type = cli({QStringLiteral("sql"), QStringLiteral("SELECT MIN(TIPI) AS T FROM ODALAR")}).out.split(u'\n').value(1);
    // The number of rooms with beds of that type, the same set the report's WHERE YATAK>0 and the
    // --where condition select together.
    const QString expected =
        cli({QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) AS N FROM ODALAR WHERE YATAK>0 AND TIPI=N'") + type + u'\''})
            .out.split(u'\n')
            .value(1);
    ASSERT_FALSE(type.isEmpty());
    // The supervisor of a fresh database works in English: its reports are in RPR_en.
    QDir(dir.path()).mkpath(QStringLiteral("RPR_en"));
    const auto writeReport = [this](const QString& name, const QByteArray& text) {
        QFile file(QDir(dir.path()).filePath(QStringLiteral("RPR_en/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The .RPR holds its query on the first line, a "0" line, then a title and the row pattern.
    writeReport(QStringLiteral("ODALAR.RPR"), "SELECT ODANO, YATAK, TIPI FROM ODALAR WHERE YATAK>0 ORDER BY ODANO\r\n0\r\n"
                                              "ODA LISTESI\r\n{[ODANO][+YATAK][TIPI    ]}\r\n");
    // --where TIPI=a..b sets a range; both ends are the same type here, so only that type is kept.
    const QStringList args = {QStringLiteral("query-report"), QStringLiteral("ODALAR.RPR"), QStringLiteral("--where"),
                              QStringLiteral("TIPI=") + type + QStringLiteral("..") + type};
    const CliRun report = cli(args);
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    // The condition is shown in the report head as "TIPI: " and the type.
    EXPECT_TRUE(report.out.contains(QStringLiteral(" Koşullar : TIPI: ") + type)) << report.out.toStdString();
    EXPECT_TRUE(report.out.contains(QRegularExpression(QStringLiteral("\\n Listelenen +") + expected + QStringLiteral("\\n"))))
        << report.out.toStdString();

    const QString workbook = QDir(dir.path()).filePath(QStringLiteral("odalar.xlsx"));
    // --kind 2 writes a workbook; an .xlsx is a zip file, so it starts with "PK".
    ASSERT_EQ(cli(args + QStringList{QStringLiteral("--kind"), QStringLiteral("2"), QStringLiteral("--out"), workbook}).exitCode, 0);
    QFile written(workbook);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.read(2), QByteArray("PK"));
    // Without --out a workbook has nowhere to go, which is a usage error with code 2.
    EXPECT_EQ(cli(args + QStringList{QStringLiteral("--kind"), QStringLiteral("2")}).exitCode, 2);  // a workbook needs its file
    // A --where condition without "=" and a value is also a usage error.
    EXPECT_EQ(cli({QStringLiteral("query-report"), QStringLiteral("ODALAR.RPR"), QStringLiteral("--where"), QStringLiteral("TIPI")})
                  .exitCode,
              2);

    // Refusals of the condition building, before anything runs.
    writeReport(QStringLiteral("KUL.RPR"), "SELECT KODU FROM [USER] WHERE 1=1\r\n0\r\n{[KODU]}\r\n");
    // A report on the USER table is refused with code 1.
    const CliRun users = cli({QStringLiteral("query-report"), QStringLiteral("KUL.RPR")});
    EXPECT_EQ(users.exitCode, 1);
    EXPECT_TRUE(users.err.contains(QStringLiteral("Bu tablolarla rapor alinamaz"))) << users.err.toStdString();
    // The :D in the pattern makes TARIH a date field, so its --where value is read as a date;
    // February has no 31st, so the run stops with code 1 before printing anything.
    writeReport(QStringLiteral("TARIH.RPR"), "SELECT GETDATE() AS TARIH, ODANO FROM ODALAR WHERE 1=1\r\n0\r\n{[TARIH:D  ][ODANO]}\r\n");
    const CliRun date = cli({QStringLiteral("query-report"), QStringLiteral("TARIH.RPR"), QStringLiteral("--where"),
                             QStringLiteral("TARIH=31.02.2014")});
    EXPECT_EQ(date.exitCode, 1);
    EXPECT_TRUE(date.err.contains(QStringLiteral("'31.02.2014' is not a valid date"))) << date.err.toStdString();
    EXPECT_TRUE(date.out.isEmpty());

    // The report password of the dialog holds here too.
    ASSERT_EQ(cli({QStringLiteral("param"), QStringLiteral("set"), QStringLiteral("Sistem"), QStringLiteral("Raporlama Şifresi"),
                   QStringLiteral("77")})
                  .exitCode,
              0);
    // The report password stored as "77" must be given through the environment; "78" is refused
    // and the report never runs.
    extraEnvironment.insert(QStringLiteral("KARTBAS_REPORT_PASSWORD"), QStringLiteral("78"));
    const CliRun wrong = cli(args);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_FALSE(wrong.out.contains(QStringLiteral("Listelenen"))) << wrong.out.toStdString();
    // Inserting the key again replaces the wrong value, and the same call now succeeds.
    extraEnvironment.insert(QStringLiteral("KARTBAS_REPORT_PASSWORD"), QStringLiteral("77"));
    EXPECT_EQ(cli(args).exitCode, 0);
}

// The text of a PDF as poppler's pdftotext reads it.
QString pdfText(const QString& path)
{
    // -layout keeps the text's columns, and "-" sends it to standard output; if the tool is
    // missing or fails, the result is empty and the text checks fail.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST_F(KartbasCliTest, BandedReportsAreWrittenToFilesFromDesignsAndTemplates)
{
    ASSERT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("demo-db"), QStringLiteral("--rooms"), QStringLiteral("20"), QStringLiteral("--reservations"),
                   QStringLiteral("10"), QStringLiteral("--seed"), QStringLiteral("3")}).exitCode, 0);
    const QDir folder(dir.path());
    folder.mkpath(QStringLiteral("FR3"));
    folder.mkpath(QStringLiteral("Tsr"));
    QFile design(folder.filePath(QStringLiteral("FR3/Odalar.fr3")));
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    // A design with a data band printing each room's number and a footer counting the band's rows,
    // so the PDF should show "Oda 101" and a count of 20.
    design.write(R"(<TfrxReport><TfrxReportPage Name="Page1">
      <TfrxMasterData Name="MasterData1" Height="18" DataSet="frDB"><TfrxMemoView Name="No" Width="200" Height="16" Text="Oda [frDB.&quot;ODANO&quot;]"/></TfrxMasterData>
      <TfrxFooter Name="Footer1" Top="40" Height="18"><TfrxMemoView Name="Say" Width="300" Height="16" Text="Oda sayısı: [COUNT(MasterData1)]"/></TfrxFooter>
    </TfrxReportPage></TfrxReport>)");
    design.close();
    const QString rooms = QStringLiteral("SELECT ODANO FROM ODALAR ORDER BY ODANO");

    const QString pdf = folder.filePath(QStringLiteral("odalar.pdf"));
    // The design is asked for as ODALAR while the file is Odalar.fr3, and it is still found.
    const CliRun fr = cli({QStringLiteral("fr"), QStringLiteral("ODALAR"), QStringLiteral("--sql"), rooms, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(fr.exitCode, 0) << fr.err.toStdString();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Oda 101"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Oda sayısı: 20")));
    // With --png the given name is a base, and pages are written as base-1.png onward.
    EXPECT_EQ(cli({QStringLiteral("fr"), QStringLiteral("ODALAR"), QStringLiteral("--sql"), rooms, QStringLiteral("--png"),
                   folder.filePath(QStringLiteral("sayfa"))}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("sayfa-1.png"))));
    EXPECT_EQ(cli({QStringLiteral("fr"), QStringLiteral("ODALAR"), QStringLiteral("--sql"), rooms, QStringLiteral("--xlsx"),
                   folder.filePath(QStringLiteral("odalar.xlsx"))}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("odalar.xlsx"))));

    // Two outputs at once is a usage error with code 2.
    EXPECT_EQ(cli({QStringLiteral("fr"), QStringLiteral("ODALAR"), QStringLiteral("--pdf"), pdf, QStringLiteral("--png"), pdf}).exitCode, 2);
    const CliRun command = cli({QStringLiteral("fr"), QStringLiteral("ODALAR"), QStringLiteral("--sql"), QStringLiteral("DELETE FROM ODALAR"),
                                QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(command.exitCode, 1);
    EXPECT_TRUE(command.err.contains(QStringLiteral("--sql needs a SELECT statement."))) << command.err.toStdString();
    // A design outside the report folder is not reached.
    const CliRun outside = cli({QStringLiteral("fr"), QStringLiteral("../Database.Ini"), QStringLiteral("--pdf"),
                                folder.filePath(QStringLiteral("ini.pdf"))});
    EXPECT_EQ(outside.exitCode, 1);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("ini.pdf"))));

    // A text template's automatic layout, kept as the template's design.
    QFile list(folder.filePath(QStringLiteral("Tsr/TIPLER.LST")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // A text template with no design of its own; --pdf turns its automatic layout into a PDF.
    list.write("  Oda Listesi\r\n\r\n Oda     Kat Yatak Tip\r\n-- --\r\n{[ODANO][KAT][+YATAK][^TIPI    ]}\r\n");
    list.close();
    const QString layout = folder.filePath(QStringLiteral("tipler.pdf"));
    const CliRun report = cli({QStringLiteral("report"), QStringLiteral("TIPLER.LST"), QStringLiteral("--sql"),
                               QStringLiteral("SELECT ODANO, KAT, YATAK, TIPI FROM ODALAR ORDER BY TIPI, ODANO"), QStringLiteral("--pdf"), layout});
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    const CliRun beds = cli({QStringLiteral("sql"), QStringLiteral("SELECT SUM(YATAK) AS Y FROM ODALAR")});
    const QString layoutText = pdfText(layout);
    EXPECT_TRUE(layoutText.contains(QStringLiteral("Oda Listesi"))) << layoutText.toStdString();
    EXPECT_TRUE(layoutText.contains(QStringLiteral("Yatak")));
    // The page names the user who ran the report, here S.
    EXPECT_TRUE(layoutText.contains(QStringLiteral("Yetkili:S")));
    // The total of beds stands on a line of its own in the PDF text.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\n\\s+") + beds.out.split(QLatin1Char('\n')).value(1) + QStringLiteral("\\s*\\n"))
                    .match(layoutText).hasMatch()) << layoutText.toStdString();
    // An English-speaking user's designs live in FR3_en.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("FR3_en/TIPLER.FR3"))));
}

TEST_F(KartbasCliTest, EveryVerbLogsInAndAWrongPasswordIsRefused)
{
    // The first login of a fresh database makes S (said on standard output).
    const CliRun first = cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("A"), QStringLiteral("B")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // The notice of the new supervisor, then an empty line for the unset parameter that has no
    // default.
    EXPECT_EQ(first.out, QStringLiteral("As the first User Code \"S\" Added!\n\n"));
    // Gives S a password holding a quote, a percent sign and brackets, characters with meaning in
    // SQL literals and LIKE patterns.
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("UPDATE [USER] SET SIFRESI=N'G''%[]' WHERE KODU=N'S'")}).exitCode, 0);

    password = QStringLiteral("yanlis");
    const CliRun wrong = cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_FALSE(wrong.out.contains(QStringLiteral("Listelenen"))) << wrong.out.toStdString();
    EXPECT_EQ(wrong.err.trimmed(), QStringLiteral("Wrong User Password !"));
    // The same wrong password, answered in Turkish under a Turkish locale.
    locale = QStringLiteral("tr_TR.UTF-8");
    EXPECT_EQ(cli({QStringLiteral("upgrade")}).err.trimmed(), QStringLiteral("Kullanıcı Şifresi Hatalı !"));
    // An unknown user code gets its own message, different from a wrong password's.
    userCode = QStringLiteral("KIMSE");
    EXPECT_EQ(cli({QStringLiteral("upgrade")}).err.trimmed(), QStringLiteral("Kullanıcı Kodu Hatalı !"));

    // Typed like the login dialog: in upper case.
    userCode = QStringLiteral("s");
    password = QStringLiteral("g'%[]");
    // The lower-case code and password match the stored S and its password only if the login
    // upper-cases both before comparing.
    EXPECT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);
}

TEST_F(KartbasCliTest, StatementsNeedLevelSeven)
{
    // A level 6 user with password 1, one below the level these tests need.
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("INSERT INTO [USER] (KODU,SIFRESI,YETKISI,YGRUBU) VALUES "
                                                         "(N'KAT',N'1',6,0)")}).exitCode, 0);
    userCode = QStringLiteral("KAT");
    password = QStringLiteral("1");
    // Even a plain SELECT is refused below level 7.
    const CliRun refused = cli({QStringLiteral("sql"), QStringLiteral("SELECT 1 AS A")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.trimmed(), QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    // param get still works at level 6 and prints the default for an unset key.
    EXPECT_EQ(cli({QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("A"), QStringLiteral("B"),
                   QStringLiteral("x")}).out, QStringLiteral("x\n"));
}

TEST_F(KartbasCliTest, ScriptsRunWithTheMenuFunctionsAndFailWithTheirPlace)
{
    ASSERT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);  // the first login makes S
    // The script creates and fills a table through TFSDM.DB.Execute, and ShowMessage prints to
    // standard output with the logged-in user's code.
    const CliRun changed = cli({QStringLiteral("script"),
                                QStringLiteral("TFSDM.DB.Execute('CREATE TABLE NOTLAR (ID int, METIN nvarchar(20))');\n"
                                               "TFSDM.DB.Execute('INSERT INTO NOTLAR VALUES (1, ''yeni'')');\n"
                                               "ShowMessage('Kullanıcı ' + TFSDM.UserCode);")});
    ASSERT_EQ(changed.exitCode, 0) << changed.err.toStdString();
    EXPECT_EQ(changed.out, QStringLiteral("Kullanıcı S\n"));
    EXPECT_EQ(cli({QStringLiteral("sql"), QStringLiteral("SELECT METIN FROM NOTLAR")}).out, QStringLiteral("METIN\nyeni\n"));

    struct Case {
        const char* script;
        const char* error;
    };
    // Each failing script exits with 1 and one message with its line and column: an unknown name,
    // the step limit of 10000000 steps, a function that needs a form window, and one not yet
    // available.
    const Case cases[] = {
        {"begin\n  Yok;\nend.", "Line 2, column 3: Unknown identifier 'Yok'"},
        {"begin\n  while True do ;\nend.", "Line 2, column 3: Script ran more than 10000000 steps; it may be caught in an endless loop"},
        {"FCSR('ODALAR', 0);", "Line 1, column 1: FCSR opens a form window, which the command-line program has none of"},
        {"RaporHazirla('Gunluk.RPR');", "Line 1, column 1: RaporHazirla is not available in this version of the program yet"},
    };
    for (const Case& c : cases) {
        const CliRun failed = cli({QStringLiteral("script"), QString::fromUtf8(c.script)});
        EXPECT_EQ(failed.exitCode, 1) << c.script;
        EXPECT_EQ(failed.err.trimmed(), QString::fromUtf8(c.error)) << c.script;
    }
}

TEST_F(KartbasCliTest, ScriptsNeedLevelSevenAsStatementsDo)
{
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("INSERT INTO [USER] (KODU,SIFRESI,YETKISI,YGRUBU) VALUES "
                                                         "(N'KAT',N'1',6,0)")}).exitCode, 0);
    userCode = QStringLiteral("KAT");
    password = QStringLiteral("1");
    // At level 6 a script is refused with the same message as a statement.
    const CliRun refused = cli({QStringLiteral("script"), QStringLiteral("TFSDM.DB.Execute('DELETE FROM [USER]');")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.trimmed(), QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
}

TEST_F(KartbasCliTest, ParametersNeedTheRightsOfTheConfigurationTable)
{
    // The ASSERT ends only the lambda when a set-up statement fails.
    const auto sql = [this](const char* statement) {
        ASSERT_EQ(cli({QStringLiteral("sql"), QString::fromUtf8(statement)}).exitCode, 0) << statement;
    };
    // KAT is a group row at level 1; the next user belongs to it with level 0 of its own, and the
    // checks below behave as level 1.
    sql("INSERT INTO [USER] (KODU,YETKISI,YGRUBU) VALUES (N'KAT',1,1)");
    sql("INSERT INTO [USER] (KODU,SIFRESI,GRUBU,YETKISI,YGRUBU) VALUES (N'AYSE',N'1',N'KAT',0,0)");
    const QStringList get{QStringLiteral("param"), QStringLiteral("get"), QStringLiteral("Sistem"),
                          QStringLiteral("Sistem Şifresi")};
    const QStringList set{QStringLiteral("param"), QStringLiteral("set"), QStringLiteral("Sistem"),
                          QStringLiteral("Sistem Şifresi"), QStringLiteral("1234")};
    userCode = QStringLiteral("AYSE");
    password = QStringLiteral("1");

    // Level 1: reading is allowed, writing is not.
    EXPECT_EQ(cli(get).exitCode, 0);
    const CliRun refused = cli(set);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.trimmed(), QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));

    // A rights row of the group decides over the level.
    userCode = QStringLiteral("S");
    password.clear();
    // A USERD row for the group on the configuration table's form, with listing off and updating
    // on, reverses the level's rule: get now fails and set succeeds.
    sql("INSERT INTO USERD (KODU,FORM,LISTE,YENILE) VALUES (N'KAT',N'Konfigürasyon Tablosu',0,1)");
    userCode = QStringLiteral("AYSE");
    password = QStringLiteral("1");
    EXPECT_EQ(cli(get).exitCode, 1);
    EXPECT_EQ(cli(set).exitCode, 0);
}

TEST_F(KartbasCliTest, ExportWritesTheDesksWorkbookOrCsvWithTheRightsOfItsSource)
{
    const auto sql = [this](const char* statement) {
        ASSERT_EQ(cli({QStringLiteral("sql"), QString::fromUtf8(statement)}).exitCode, 0) << statement;
    };
    sql("CREATE TABLE NOTLAR (ID int, METIN nvarchar(20))");
    // A value with a non-ASCII letter and double quotes, to show how each output format writes
    // them.
    sql("INSERT INTO NOTLAR VALUES (1, N'Çay \"iki\"')");
    const QString book = dir.filePath(QStringLiteral("notlar.xlsx"));
    // --sql with a title writes a workbook; only its zip signature is checked.
    const CliRun written = cli({QStringLiteral("export"), QStringLiteral("--sql"), QStringLiteral("SELECT * FROM NOTLAR"),
                                QStringLiteral("--title"), QStringLiteral("Notlar: Aralık"), QStringLiteral("--out"), book});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    QFile workbook(book);
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    EXPECT_TRUE(workbook.read(2) == "PK");   // a zip, as every .xlsx is

    const QString csv = dir.filePath(QStringLiteral("notlar.csv"));
    // --table writes CSV: every field quoted, a semicolon after each field including the last,
    // CRLF line ends, and Ç written as the single byte 0xC7 rather than as UTF-8.
    ASSERT_EQ(cli({QStringLiteral("export"), QStringLiteral("--table"), QStringLiteral("NOTLAR"), QStringLiteral("--out"), csv})
                  .exitCode, 0);
    QFile text(csv);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll(), QByteArray("\"ID\";\"METIN\";\r\n\"1\";\"\xc7" "ay \"iki\"\";\r\n"));

    // A clerk may list the table's form but gives no statements.
    sql("INSERT INTO [USER] (KODU,YETKISI,YGRUBU) VALUES (N'KAT',1,1)");
    sql("INSERT INTO [USER] (KODU,SIFRESI,GRUBU,YETKISI,YGRUBU) VALUES (N'AYSE',N'1',N'KAT',1,0)");
    userCode = QStringLiteral("AYSE");
    password = QStringLiteral("1");
    // At level 1 a statement is refused, while exporting the whole table is allowed.
    const CliRun statement = cli({QStringLiteral("export"), QStringLiteral("--sql"), QStringLiteral("SELECT * FROM NOTLAR"),
                                  QStringLiteral("--out"), book});
    EXPECT_EQ(statement.exitCode, 1);
    EXPECT_EQ(statement.err.trimmed(), QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    EXPECT_EQ(cli({QStringLiteral("export"), QStringLiteral("--table"), QStringLiteral("NOTLAR"), QStringLiteral("--out"), csv})
                  .exitCode, 0);
    userCode = QStringLiteral("S");
    password.clear();
    // A USERD row turning off listing on the NOTLAR list form takes the table export away from the
    // group as well.
    sql("INSERT INTO USERD (KODU,FORM,LISTE) VALUES (N'KAT',N'NOTLAR Listesi',0)");
    userCode = QStringLiteral("AYSE");
    password = QStringLiteral("1");
    EXPECT_EQ(cli({QStringLiteral("export"), QStringLiteral("--table"), QStringLiteral("NOTLAR"), QStringLiteral("--out"), csv})
                  .exitCode, 1);
    // A table name carrying ";DROP" is refused with code 1.
    EXPECT_EQ(cli({QStringLiteral("export"), QStringLiteral("--table"), QStringLiteral("NOTLAR;DROP"), QStringLiteral("--out"), csv})
                  .exitCode, 1);
}

TEST(RowPrinter, ValuesAsScriptsReadThem)
{
    using kb::cli::formatValue;
    // Null prints empty, true as 1, a double without an exponent, a datetime without its
    // milliseconds, and tabs and newlines become spaces so a value cannot break the row layout.
    EXPECT_EQ(formatValue(QVariant()), QString());
    EXPECT_EQ(formatValue(QVariant(true)), QStringLiteral("1"));
    EXPECT_EQ(formatValue(QVariant(1234567.5)), QStringLiteral("1234567.5"));
    EXPECT_EQ(formatValue(QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 600)))), QStringLiteral("2026-01-02 03:04:05"));
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("a\tb\nc"))), QStringLiteral("a b c"));
    kb::db::ColumnInfo money;
    money.type = kb::db::FieldType::Currency;
    money.scale = 4;
    // A Currency column with scale 4 always shows four decimals, so 80 prints as 80.0000.
    EXPECT_EQ(formatValue(QVariant(26.6666), money), QStringLiteral("26.6666"));
    EXPECT_EQ(formatValue(QVariant(80.0), money), QStringLiteral("80.0000"));
}


TEST_F(KartbasCliTest, AUserAddedHereLogsInWithItsPasswordAndNoOther)
{
    // An empty system password is given to the administration verbs here.
    extraEnvironment.insert(QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), QString());
    ASSERT_EQ(cli({QStringLiteral("group"), QStringLiteral("add"), QStringLiteral("KAT"), QStringLiteral("--level"), QStringLiteral("3")}).exitCode, 0);
    // The new user's password comes from KARTBAS_NEW_PASSWORD, not from the command line.
    extraEnvironment.insert(QStringLiteral("KARTBAS_NEW_PASSWORD"), QStringLiteral("gizli"));
    const CliRun added = cli({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("ayse"), QStringLiteral("--group"),
                              QStringLiteral("KAT"), QStringLiteral("--name"), QStringLiteral("Ayşe Kaya")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();

    const CliRun listed = cli({QStringLiteral("user"), QStringLiteral("list")});
    // user list prints the code upper-cased, the name and the group, tab-separated; the password
    // in upper case must not appear.
    EXPECT_TRUE(listed.out.contains(QStringLiteral("AYSE\tAyşe Kaya\tKAT\t")));
    EXPECT_FALSE(listed.out.contains(QStringLiteral("GIZLI")));

    // The lower-case code logs in because the login upper-cases it.
    userCode = QStringLiteral("ayse");
    password = QStringLiteral("gizli");
    EXPECT_EQ(cli({QStringLiteral("upgrade")}).exitCode, 0);
    password = QStringLiteral("baska");
    const CliRun refused = cli({QStringLiteral("upgrade")});
    EXPECT_EQ(refused.exitCode, 1);
    // The exact English message of the "C" locale, with a trailing newline.
    EXPECT_EQ(refused.err, QStringLiteral("Wrong User Password !\n"));
    // Level 3 may not keep users.
    password = QStringLiteral("gizli");
    // Level 3 may not list users: code 1 and no output.
    const CliRun below = cli({QStringLiteral("user"), QStringLiteral("list")});
    EXPECT_EQ(below.exitCode, 1);
    EXPECT_TRUE(below.out.isEmpty());
}

TEST_F(KartbasCliTest, AdministrationRefusesBadRowsAndAWrongSystemPassword)
{
    extraEnvironment.insert(QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), QString());
    extraEnvironment.insert(QStringLiteral("KARTBAS_NEW_PASSWORD"), QStringLiteral("X"));
    // Refused rows: adding S again, a user named like the group GENEL, a group that is a user, a
    // level 8 group; adding without --group or --level and a non-number log id are usage errors
    // with code 2.
    const struct {
        QStringList call;
        int exitCode;
    } cases[] = {
        {{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("S"), QStringLiteral("--group"), QStringLiteral("GENEL")}, 1},
        {{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("GENEL"), QStringLiteral("--group"), QStringLiteral("GENEL")}, 1},
        {{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("ALI"), QStringLiteral("--group"), QStringLiteral("S")}, 1},
        {{QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("ALI")}, 2},
        {{QStringLiteral("group"), QStringLiteral("add"), QStringLiteral("G"), QStringLiteral("--level"), QStringLiteral("8")}, 1},
        {{QStringLiteral("group"), QStringLiteral("add"), QStringLiteral("G")}, 2},
        {{QStringLiteral("user"), QStringLiteral("set-password"), QStringLiteral("GENEL")}, 1},
        {{QStringLiteral("log"), QStringLiteral("restore"), QStringLiteral("abc")}, 2},
    };
    for (const auto& c : cases) {
        const CliRun run = cli(c.call);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.call.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << c.call.join(u' ').toStdString();
    }
    // Only two rows remain in USER, so none of the refused calls added one.
    EXPECT_EQ(cli({QStringLiteral("sql"), QStringLiteral("SELECT COUNT(*) AS N FROM [USER]")}).out, QStringLiteral("N\n2\n"));

    // A system password is stored now, and the empty one still in the environment no longer
    // matches it.
    ASSERT_EQ(cli({QStringLiteral("param"), QStringLiteral("set"), QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"),
                   QStringLiteral("SIR")}).exitCode, 0);
    const CliRun wrong = cli({QStringLiteral("rights"), QStringLiteral("add-groups"), QStringLiteral("Kişiler")});
    EXPECT_EQ(wrong.exitCode, 1);
    extraEnvironment.insert(QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), QStringLiteral("SIR"));
    const CliRun rights = cli({QStringLiteral("rights"), QStringLiteral("add-groups"), QStringLiteral("Kişiler")});
    // With the right system password, add-groups prints a count: 1 for Kişiler, 0 for KISILER.
    EXPECT_EQ(rights.out, QStringLiteral("1\n"));
    EXPECT_EQ(cli({QStringLiteral("rights"), QStringLiteral("add-groups"), QStringLiteral("KISILER")}).out, QStringLiteral("0\n"));
}

TEST_F(KartbasCliTest, ADeletedRecordComesBackFromTheLogOnce)
{
    extraEnvironment.insert(QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), QString());
    // ID is an identity column and KOD is unique.
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("CREATE TABLE MASA (ID int IDENTITY(1,1) PRIMARY KEY, KOD nvarchar(10) UNIQUE, ACIK bit)")}).exitCode, 0);
    // A log row of a deletion: ICERIK1 holds padded "field : value" lines separated by CR, from
    // which the record is rebuilt.
    ASSERT_EQ(cli({QStringLiteral("sql"), QStringLiteral("INSERT INTO [LOG] (ISLEM,[TABLE],ICERIK1) VALUES ('SIL','MASA',"
                                                       "'ID          : 5' + CHAR(13) + 'KOD         : M1' + CHAR(13) + 'ACIK        : True')")}).exitCode, 0);
    // The id is the data line after the header.
    const QString logId = cli({QStringLiteral("sql"), QStringLiteral("SELECT MAX(LOGID) FROM [LOG]")}).out.section(u'\n', 1, 1);
    const CliRun restored = cli({QStringLiteral("log"), QStringLiteral("restore"), logId});
    EXPECT_EQ(restored.exitCode, 0) << restored.err.toStdString();
    EXPECT_EQ(restored.out, QStringLiteral("Silinen kayıt tabloya tekrar eklendi.\n"));
    const CliRun again = cli({QStringLiteral("log"), QStringLiteral("restore"), logId});
    EXPECT_EQ(again.exitCode, 1);
    // The second restore fails with code 1, and the reason follows the message.
    EXPECT_TRUE(again.err.startsWith(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : "))) << again.err.toStdString();
    // One row only: ID is 1, not the logged 5, so the identity column gave its own value; True was
    // stored as bit 1.
    EXPECT_EQ(cli({QStringLiteral("sql"), QStringLiteral("SELECT ID, KOD, ACIK FROM MASA")}).out, QStringLiteral("ID\tKOD\tACIK\n1\tM1\t1\n"));
}

} // namespace

namespace {

TEST_F(KartbasCliTest, SmsVerbsAskTheGatewayAndFailOnACodedReply)
{
    // A local GatewayServer answers credit and send requests with replies set beforehand and
    // records the body of each send.
    kb::test::GatewayServer gateway;
    gateway.answerCredit(kb::test::GatewayServer::reply("1500\nZENVARO\nOTEL\n"));
    gateway.answerSend(kb::test::GatewayServer::reply("ID4711"));
    const QString section = QStringLiteral("SMS");
    // The gateway address is a parameter of the SMS section, which the sms verbs read.
    ASSERT_EQ(cli({QStringLiteral("param"), QStringLiteral("set"), section, QStringLiteral("SMS Gateway Adresi"), gateway.address()}).exitCode, 0);
    extraEnvironment.insert(QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), QString());
    // The SMS password comes from the environment.
    extraEnvironment.insert(QStringLiteral("KARTBAS_SMS_PASSWORD"), QStringLiteral("gizli"));

    const CliRun credit = cli({QStringLiteral("sms"), QStringLiteral("credit")});
    EXPECT_EQ(credit.exitCode, 0) << credit.err.toStdString();
    EXPECT_EQ(credit.out, QStringLiteral("1500\nZENVARO\nOTEL\n"));

    const CliRun sent = cli({QStringLiteral("sms"), QStringLiteral("send"), QStringLiteral("--number"), QStringLiteral("05321234567"),
                             QStringLiteral("--text"), QStringLiteral("Oda <101> & hazır")});
    EXPECT_EQ(sent.exitCode, 0) << sent.err.toStdString();
    EXPECT_EQ(sent.out, QStringLiteral("ID4711\n"));
    ASSERT_EQ(gateway.sends().size(), 1);
    EXPECT_TRUE(gateway.sends().first().contains(QStringLiteral("<Mesgbody>Oda &lt;101&gt; &amp; hazır</Mesgbody>"))) << gateway.sends().first().toStdString();
    EXPECT_TRUE(gateway.sends().first().contains(QLatin1String("<PassWord>gizli</PassWord>")));
    // The password goes into the request but is never echoed to either output.
    EXPECT_FALSE(sent.out.contains(QLatin1String("gizli")) || sent.err.contains(QLatin1String("gizli")));

    // A reply of "10" is a coded failure: the send exits with 1 and a message.
    gateway.answerSend(kb::test::GatewayServer::reply("10"));
    const CliRun refused = cli({QStringLiteral("sms"), QStringLiteral("send"), QStringLiteral("--number"), QStringLiteral("0532"),
                                QStringLiteral("--text"), QStringLiteral("x")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, QStringLiteral("SMS gönderilemedi\n"));

    gateway.answerCredit(kb::test::GatewayServer::reply("02"));
    const CliRun noCredit = cli({QStringLiteral("sms"), QStringLiteral("credit")});
    EXPECT_EQ(noCredit.exitCode, 1);
    EXPECT_EQ(noCredit.err, QStringLiteral("Yetersiz kredi\n"));
    // Two sends recorded, the refused one included; credit requests are not in this list.
    EXPECT_EQ(gateway.sends().size(), 2);

    // A send without --number fails with code 1.
    const CliRun noNumber = cli({QStringLiteral("sms"), QStringLiteral("send"), QStringLiteral("--text"), QStringLiteral("x")});
    EXPECT_EQ(noNumber.exitCode, 1);

    // With the address emptied, the credit request fails and the message names the missing
    // parameter.
    ASSERT_EQ(cli({QStringLiteral("param"), QStringLiteral("set"), section, QStringLiteral("SMS Gateway Adresi"), QString()}).exitCode, 0);
    const CliRun unset = cli({QStringLiteral("sms"), QStringLiteral("credit")});
    EXPECT_EQ(unset.exitCode, 1);
    EXPECT_TRUE(unset.err.contains(QLatin1String("SMS Gateway Adresi"))) << unset.err.toStdString();
}

} // namespace
