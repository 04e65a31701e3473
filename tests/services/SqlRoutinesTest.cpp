/*
 * Checks the SQL helper routines against the fixture's test database. It covers which text counts
 * as a query, which dataset each routine fills, and how each routine reports a failing statement
 * on screen, in the error log and on status panel 0. It also covers the time-out parameter, a lost
 * connection, lookups and the trace file. The fixture class adds two helpers that every failure
 * check builds its expectations from. One captures the database's own error text by running the
 * statement directly. The other reads back the values written to the error log, so assertions
 * compare against the provider's exact wording.
 */
#include "ServicesFixture.h"

#include "core/CodePage.h"
#include "data/ParameterStore.h"
#include "data/ProgramDate.h"
#include "data/RegionalFormats.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"

#include <QCoreApplication>
#include <QDir>
#include <functional>

using namespace kb;

namespace {

// Both name a table the test database does not have, so each always fails: the first goes through
// the query path, the second through the command path.
const QString kBadQuery = QStringLiteral("SELECT * FROM YOKTABLO");
const QString kBadCommand = QStringLiteral("UPDATE YOKTABLO SET A=1");

class SqlRoutinesTest : public test::ServicesTest {
protected:
    // The database's own text for a failing statement.
    QString providerText(const QString& sql)
    {
        // Runs the statement on DB directly, past every routine, so the text returned is the raw
        // provider message as data::errorText renders it. A statement that succeeds marks the test
        // failed and yields an empty string, which then fails any comparison built from it.
        try {
            sdm().DB.execute(sql);
        } catch (const std::exception& error) {
            return data::errorText(error);
        }
        ADD_FAILURE() << "the statement did not fail: " << sql.toStdString();
        return {};
    }

    // A missing log file gives an empty list, which is what a routine that logs nothing is
    // expected to leave behind.
    QStringList errorLogValues()
    {
        QStringList values;
        QFile file(programFile(QStringLiteral("Errors/ErrorLog.Txt")));
        if (!file.open(QIODevice::ReadOnly))
            return values;
        for (const QByteArray& line : file.readAll().split('\n')) {
            // Only the text after the first '=' is kept, so keys are ignored. A line with no '='
            // or starting with '=' (at is 0 or -1) is skipped: "E1=Query Calismadi : x" gives
            // "Query Calismadi : x".
            const int at = line.indexOf('=');
            if (at > 0)
                values.append(QString::fromLatin1(line.mid(at + 1)).trimmed());
        }
        return values;
    }
};

// Up to two leading blanks still count as a query, and a third does not. Lower case, a leading
// comment, or SELECT anywhere but the start all count as a command.
TEST(IsSelectText, SelectCountsOnlyInUpperCaseWithinTheFirstThreeCharacters)
{
    const std::pair<const char*, bool> cases[] = {
        {"SELECT 1", true},          {" SELECT 1", true},      {"  SELECT 1", true},
        {"   SELECT 1", false},      {"select 1", false},      {"/* x */ SELECT 1", false},
        {"UPDATE T SET A=1", false}, {"INSERT INTO T SELECT 1", false},
    };
    for (const auto& [text, query] : cases)
        EXPECT_EQ(IsSelectText(QString::fromLatin1(text)), query) << text;
}

// RunSql picks its path by IsSelectText: a query is opened on sdm().q and can be read. The
// three-blank form goes through the command path, so q is left inactive and the statement still
// succeeds.
TEST_F(SqlRoutinesTest, RunSqlOpensAQueryInQAndRunsACommandOnDB)
{
    exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU) VALUES (1,'01')"));
    EXPECT_TRUE(RunSql(QStringLiteral("  SELECT SUBEKODU FROM SUBELER")));
    ASSERT_TRUE(sdm().q.active());
    EXPECT_EQ(sdm().q.field(0).asString(), QStringLiteral("01"));

    EXPECT_TRUE(RunSql(QStringLiteral("   SELECT SUBEKODU FROM SUBELER")));
    EXPECT_FALSE(sdm().q.active()) << "three blanks make it a command";

    EXPECT_TRUE(RunSql(QStringLiteral("UPDATE SUBELER SET SUBEADI='Merkez'")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBEADI FROM SUBELER")).toString(), QStringLiteral("Merkez"));
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(SqlRoutinesTest, TheHourglassShowsWhileAStatementRunsAndGoesAfterwards)
{
    QList<bool> busyDuring;
    // The system handler is kept and called after recording, so the statement still reaches the
    // database.
    auto systemHandler = sdm().DB.onWillExecute;
    sdm().DB.onWillExecute = [&](data::Connection& connection, const QString& sql) {
        busyDuring.append(user.busy());
        systemHandler(connection, sql);
    };
    RunSqlWide(QStringLiteral("UPDATE SUBELER SET SUBEADI='x'"));
    SqlHasRows(kBadQuery);
    // Without this, the contains(false) check below would also pass if the hook never ran.
    ASSERT_FALSE(busyDuring.isEmpty());
    EXPECT_FALSE(busyDuring.contains(false));
    EXPECT_FALSE(user.busy());
}

// How each routine answers a failing statement: what the user sees, what the
// error log gets; the program goes on.
struct FailureCase {
    const char* routine;
    // Takes the statement and returns the routine's success flag.
    std::function<bool(const QString&)> run;
    // Chooses whether the row runs kBadQuery or kBadCommand.
    bool query;
    // Builds the expected events from the provider's text and the statement, in the order they
    // must appear.
    std::function<QList<ScriptedUserInterface::Event>(const QString& provider, const QString& sql)> shown;
    bool logged;      // the shown errors also go to the error log
    bool statusLine;  // the provider's text goes to status panel 0
};

// Expectation for routines that fail silently.
QList<ScriptedUserInterface::Event> nothing(const QString&, const QString&) { return {}; }

TEST_F(SqlRoutinesTest, EachRoutineReportsAFailingStatementItsOwnWay)
{
    using Event = ScriptedUserInterface::Event;
    // Two error boxes: the prefixed text first, then the bare provider text.
    const auto queryFailed = [](const QString& provider, const QString&) {
        return QList<Event>{{MessageKind::Error, QStringLiteral("Query Calismadi : ") + provider},
                            {MessageKind::Error, provider}};
    };
    // One error box: the provider's text, one blank, then the statement itself.
    const auto commandFailed = [](const QString& provider, const QString& sql) {
        return QList<Event>{{MessageKind::Error, provider + QLatin1Char(' ') + sql}};
    };
    const auto existenceFailed = [](const QString& provider, const QString&) {
        return QList<Event>{{MessageKind::Error, QStringLiteral("Query Calismadi : ") + provider}};
    };
    // Same prefixed text as the existence check, but as an information box.
    const auto infoBox = [](const QString& provider, const QString&) {
        return QList<Event>{{MessageKind::Info, QStringLiteral("Query Calismadi : ") + provider}};
    };
    // Receives the dataset OpenNewQuery creates; the lambda below captures it by reference so it
    // outlives each call.
    std::unique_ptr<data::TDDSet> own;
    const FailureCase cases[] = {
        {"RunSql query", RunSql, true, nothing, false, false},
        {"RunSql command", RunSql, false, nothing, false, true},
        {"RunSqlWide query", RunSqlWide, true, queryFailed, true, false},
        {"RunSqlWide command", RunSqlWide, false, commandFailed, true, false},
        {"RunLookupSql query", RunLookupSql, true, queryFailed, true, false},
        {"RunLookupSql command", RunLookupSql, false, commandFailed, true, false},
        {"RunSql2 query", RunSql2, true, infoBox, false, false},
        {"RunSql3 query", RunSql3, true, infoBox, false, false},
        {"RunSql6 query", RunSql6, true, infoBox, false, false},
        {"SqlHasRows", SqlHasRows, true, existenceFailed, true, false},
        {"SqlHasRows2", SqlHasRows2, true, existenceFailed, true, false},
        {"SqlHasRowsDate", SqlHasRowsDate, true, existenceFailed, true, false},
        {"SqlExists", SqlExists, true, nothing, false, true},
        {"OpenNewQuery", [&own](const QString& sql) { return OpenNewQuery(own, sql); }, true,
         [](const QString& provider, const QString&) { return QList<Event>{{MessageKind::Error, provider}}; }, true,
         false},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.routine);
        const QString sql = c.query ? kBadQuery : kBadCommand;
        // Taken per row because the statement differs between query and command rows.
        const QString provider = providerText(sql);
        user.clear();
        user.setStatusText(QString(), 0);
        // Each row starts with no log file, so the comparison below sees only this row's entries.
        QFile::remove(programFile(QStringLiteral("Errors/ErrorLog.Txt")));

        EXPECT_FALSE(c.run(sql));

        const QList<Event> expected = c.shown(provider, sql);
        ASSERT_EQ(user.events().size(), expected.size()) << user.texts().join(QLatin1Char('|')).toStdString();
        for (qsizetype at = 0; at < expected.size(); ++at) {
            EXPECT_EQ(user.events().at(at).kind, expected.at(at).kind);
            EXPECT_EQ(user.events().at(at).text, expected.at(at).text);
        }
        QStringList expectedLog;
        // When a row logs, the log must hold exactly the shown texts in the same order; otherwise
        // it must stay empty.
        if (c.logged) {
            for (const Event& event : expected)
                expectedLog.append(event.text);
        }
        EXPECT_EQ(errorLogValues(), expectedLog);
        EXPECT_EQ(user.statusText(0), c.statusLine ? provider : QString());
        EXPECT_FALSE(user.busy());
        // Each failure must leave the connection usable for a plain command.
        EXPECT_TRUE(RunSql(QStringLiteral("UPDATE SUBELER SET SUBEADI='x'"))) << "the program goes on";
    }
}

// Unlike their failing queries, which show an information box, a failing command leaves these
// routines as db::SqlError. Nothing is shown, and the busy cursor is cleared even though they
// throw.
TEST_F(SqlRoutinesTest, NumberedRoutinesPassAFailingCommandToTheCaller)
{
    EXPECT_THROW(RunSql2(kBadCommand), db::SqlError);
    EXPECT_THROW(RunSql3(kBadCommand), db::SqlError);
    EXPECT_THROW(RunSql6(kBadCommand), db::SqlError);
    EXPECT_TRUE(user.events().isEmpty());
    EXPECT_FALSE(user.busy());
}

TEST_F(SqlRoutinesTest, ALostConnectionClosesDBSoThatTheNextStatementConnectsAfresh)
{
    // The table name is chosen so that the provider's error text carries the phrase asserted
    // below; the rest of the test depends on that.
    const QString lost = QStringLiteral("SELECT * FROM [Bağlantı koptu]");
    const QString provider = providerText(lost);
    ASSERT_TRUE(provider.contains(QStringLiteral("Bağlantı ")));
    // The error switches answered from memory, as at run time: reading them
    // would reconnect at once.
    sdm().ParamCacheOn = true;
    GetParam(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"), QStringLiteral("1"));
    GetParam(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"), QStringLiteral("1"));
    // The connection must be open here so that its closing can be observed.
    ASSERT_TRUE(sdm().DB.connected());

    // RunSqlWide closes DB and shows only the provider's text, once, instead of the usual two
    // query boxes.
    EXPECT_FALSE(RunSqlWide(lost));
    EXPECT_FALSE(sdm().DB.connected());
    EXPECT_EQ(user.texts(), QStringList{provider}) << "only the provider's text, no \"Query Calismadi\"";

    // Reopened by hand so that SqlHasRows meets the same lost-connection text on a live
    // connection; it closes DB too but shows nothing.
    sdm().DB.open();
    user.clear();
    EXPECT_FALSE(SqlHasRows(lost));
    EXPECT_FALSE(sdm().DB.connected());
    EXPECT_TRUE(user.events().isEmpty());

    // SqlHasRows succeeds on the closed connection, so the next statement opens it again.
    EXPECT_TRUE(SqlHasRows(QStringLiteral("SELECT * FROM CONFIG"))) << "reconnected";
}

// The parameter is read on each call: changing it from 45 to 60 between calls is seen at once.
// RunSqlWide applies it to both q and DB, OpenNewQuery to its own dataset, RunSql2 to q2.
TEST_F(SqlRoutinesTest, TheTimeOutComesFromTheParameterEachTime)
{
    SetParam(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("45"));
    EXPECT_TRUE(RunSqlWide(QStringLiteral("SELECT * FROM CONFIG")));
    EXPECT_EQ(sdm().q.commandTimeout(), 45);
    EXPECT_EQ(sdm().DB.commandTimeout(), 45);

    SetParam(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("60"));
    std::unique_ptr<data::TDDSet> own;
    EXPECT_TRUE(OpenNewQuery(own, QStringLiteral("SELECT * FROM CONFIG")));
    EXPECT_EQ(own->commandTimeout(), 60);
    EXPECT_TRUE(RunSql2(QStringLiteral("SELECT * FROM CONFIG")));
    EXPECT_EQ(sdm().q2.commandTimeout(), 60);
}

// A value that is not a whole number raises ParameterConversionError carrying the raw text, before
// any statement is sent.
TEST_F(SqlRoutinesTest, ATimeOutThatIsNotAWholeNumberFailsTheRoutineBeforeTheStatementIsSent)
{
    SetParam(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("beş dakika"));
    const QString insert = QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU) VALUES (9,'09')");
    std::unique_ptr<data::TDDSet> own;
    const std::pair<const char*, std::function<void()>> routines[] = {
        {"RunSqlWide", [&] { RunSqlWide(insert); }},
        {"RunSql2", [&] { RunSql2(insert); }},
        {"RunSql3", [&] { RunSql3(insert); }},
        {"OpenNewQuery", [&] { OpenNewQuery(own, QStringLiteral("SELECT * FROM SUBELER")); }},
    };
    for (const auto& [name, run] : routines) {
        try {
            run();
            ADD_FAILURE() << name << " ran with a time-out that is not a number";
        } catch (const ParameterConversionError& error) {
            EXPECT_TRUE(error.text().contains(QStringLiteral("beş dakika"))) << name;
        }
        // The busy cursor must be off even when the routine throws.
        EXPECT_FALSE(user.busy()) << name;
    }
    // No row means none of the four routines sent the insert.
    EXPECT_EQ(count(QStringLiteral("SUBELER")), 0);
    EXPECT_TRUE(RunSql(insert)) << "RunSql has no time-out";
    // RunSql6 is not in the list above and runs its query with the unconvertible time-out still
    // set.
    EXPECT_TRUE(RunSql6(QStringLiteral("SELECT * FROM SUBELER")));
}

// Passing a connection puts the new dataset on it, and leaving it out uses sdm().DB. A query with
// no rows returns false yet leaves the replaced dataset open. A failing query closes the
// connection the dataset was on.
TEST_F(SqlRoutinesTest, OpenNewQueryGivesTheCallerADatasetOnTheConnectionAsked)
{
    exec(QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU) VALUES (1,'01')"));
    auto other = anotherStation();
    std::unique_ptr<data::TDDSet> own;
    EXPECT_TRUE(OpenNewQuery(own, QStringLiteral("SELECT SUBEKODU FROM SUBELER"), other.get()));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->connection(), other.get());
    EXPECT_EQ(own->field(0).asString(), QStringLiteral("01"));
    EXPECT_FALSE(OpenNewQuery(own, QStringLiteral("SELECT SUBEKODU FROM SUBELER WHERE 1=0")));
    EXPECT_TRUE(own->active());
    EXPECT_EQ(own->connection(), &sdm().DB);

    EXPECT_FALSE(OpenNewQuery(own, kBadQuery, other.get()));
    EXPECT_FALSE(other->connected()) << "the failing dataset's connection is closed";
}

TEST_F(SqlRoutinesTest, LookUpsGiveTheFirstValueOrNothingWithoutARow)
{
    // The date is written month first, so '01.15.2026' reads back as 15 January 2026.
    exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('01.15.2026')"));
    EXPECT_EQ(SQLLookup(QStringLiteral("SELECT COUNT(*) FROM PTARIH")), QStringLiteral("1"));
    EXPECT_EQ(SQLLookupDate(QStringLiteral("SELECT TARIH FROM PTARIH")).date(), QDate(2026, 1, 15));
    EXPECT_EQ(SQLLookup(QStringLiteral("SELECT KODU FROM [USER] WHERE 1=0")), QString());
    // With no row the text lookup gives an empty string and the date lookup an invalid date. qL is
    // closed afterwards and nothing is shown.
    EXPECT_FALSE(SQLLookupDate(QStringLiteral("SELECT TARIH FROM PTARIH WHERE 1=0")).isValid());
    EXPECT_FALSE(sdm().qL.active());
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(SqlRoutinesTest, ALookedUpValueThatIsNoDateIsReportedWithTheStatement)
{
    const QString sql = QStringLiteral("SELECT 'yarın' AS TARIH");
    EXPECT_FALSE(SQLLookupDate(sql).isValid());
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    // The error starts with "SQLLookup: ", the statement and a blank, followed by text this test
    // leaves unchecked.
    EXPECT_TRUE(user.texts(MessageKind::Error).at(0).startsWith(QStringLiteral("SQLLookup: ") + sql + QLatin1Char(' ')));
}

TEST_F(SqlRoutinesTest, TheTraceKeepsEveryCommandWhileItIsOn)
{
    exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('01.15.2026')"));
    sdm().UserCode = QStringLiteral("ADMIN");
    const QString command = QStringLiteral("UPDATE SUBELER SET SUBEADI='x'");
    // Run before the trace is on, so it must not be written.
    RunSql(command);
    sdm().SqlTraceOn = true;
    RunSqlWide(command);
    // A query is not traced even while the trace is on.
    RunSql(QStringLiteral("SELECT * FROM SUBELER"));
    sdm().SqlTraceOn = false;
    // Run after the trace is off; together these leave exactly one UPDATE entry.
    RunLookupSql(command);

    // The file name is Actions/SQL followed by the program date inserted above, formatted by
    // ShortDateText and made file-safe.
    QFile trace(programFile(QStringLiteral("Actions/SQL") + FileNameSafe(ShortDateText(QDate(2026, 1, 15)))));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly)) << "named after the program date";
    // The trace is read as Windows-1254 so that the Turkish user label compares correctly.
    const QString content = CodePage::decode(trace.readAll(), CodePage::Id::Windows1254);
    EXPECT_TRUE(content.startsWith(QStringLiteral("[Liste]"))) << content.toStdString();
    EXPECT_EQ(content.count(QStringLiteral("UPDATE SUBELER")), 1) << content.toStdString();
    // The ini form keeps a value without its leading blank.
    EXPECT_TRUE(content.contains(QStringLiteral("=Program : ") + QCoreApplication::applicationFilePath()
                                 + QStringLiteral(" Kullanıcı : ADMIN \"UPDATE SUBELER SET SUBEADI='x' \"")))
        << content.toStdString();
    EXPECT_FALSE(content.contains(QStringLiteral("SELECT * FROM SUBELER")));
}

} // namespace
