/*
 * Checks the database log services that write to the LOG table. WriteLog stores one change row,
 * with its fields cut and quotes removed. CheckSlowStatement adds a row only for the remembered
 * statement when it ran longer than LongSqlSeconds. RunSql calls that check when LongSqlLogOn is
 * set. The logRows helper reads chosen LOG columns back in insertion order. Failures are reported
 * as a plain message.
 */
#include "ServicesFixture.h"

#include "data/Logs.h"
#include "data/RegionalFormats.h"
#include "data/SlowStatements.h"
#include "data/SqlRoutines.h"
#include "session/Messages.h"

using namespace kb;

namespace {

class LogsTest : public test::ServicesTest {
protected:
    // Each row comes back with its columns joined by '|', so a NULL appears as an empty field.
    QStringList logRows(const QString& columns, const QString& condition = QStringLiteral("1=1"))
    {
        QStringList rows;
        const db::ExecResult result = sdm().DB.execute(QStringLiteral("SELECT ") + columns
                                                       + QStringLiteral(" FROM LOG WHERE ") + condition
                                                       + QStringLiteral(" ORDER BY LOGID"));
        const int width = int(result.cursor->columns().size());
        while (result.cursor->next()) {
            QStringList values;
            for (int column = 0; column < width; ++column)
                values.append(result.cursor->value(column).toString());
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    }
};

TEST_F(LogsTest, WriteLogStoresTheChangeWithoutQuotesAndTheUserWithTheComputer)
{
    sdm().UserCode = QStringLiteral("RESEPSIYON");
    WriteLog(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"),
             QStringLiteral("UPDATE ODALAR SET DURUM='B' WHERE ODANO=\"101\""));
    // The user field is the first five characters of the user code plus the first 8 of the
    // computer name in brackets. "RESEPSIYON" becomes "RESEP(...)".
    const QString logged = QStringLiteral("RESEP(") + ComputerName().left(8) + QLatin1Char(')');
    EXPECT_EQ(logRows(QStringLiteral("[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK")),
              QStringList{QStringLiteral("SQL|") + logged + QStringLiteral("|UPDDEL||UPDATE ODALAR SET DURUM=B WHERE ODANO=101")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT TARIH FROM LOG")).toDateTime().date(), QDate::currentDate());
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(LogsTest, WriteLogCutsTheOperationAndTheChange)
{
    // ISLEM is cut to 25 characters and DEGISIKLIK to 100.
    WriteLog(QStringLiteral("PTARIH"), QStringLiteral("0"), QString(30, QLatin1Char('O')), QString(150, QLatin1Char('c')));
    EXPECT_EQ(logRows(QStringLiteral("ISLEM,DEGISIKLIK")),
              QStringList{QString(25, QLatin1Char('O')) + QLatin1Char('|') + QString(100, QLatin1Char('c'))});
}

TEST_F(LogsTest, AFailingWriteLogIsShownAndNothingElseHappens)
{
    exec(QStringLiteral("DROP TABLE LOG"));
    WriteLog(QStringLiteral("SQL"), QString(), QStringLiteral("UPDDEL"), QStringLiteral("x"));
    ASSERT_EQ(user.texts(MessageKind::Plain).size(), 1);
    EXPECT_TRUE(user.texts(MessageKind::Plain).at(0).contains(QStringLiteral("LOG")));
}

TEST_F(LogsTest, OnlyAStatementLongerThanTheLimitIsLogged)
{
    sdm().LongSqlSeconds = 3;
    sdm().DB.eUserCode = QStringLiteral("ADMIN (istasyon-uzun-adi)");
    const QString statement = QStringLiteral("SELECT * FROM ODALAR WHERE DURUM='B'");
    const QDateTime start = QDateTime::currentDateTime();
    sdm().SqlStartTime = start;
    sdm().SqlStatement = statement;

    // A run of exactly 3000 ms is not over the 3 second limit, so nothing is logged.
    CheckSlowStatement(sdm().DB, statement, start.addMSecs(3000));
    EXPECT_TRUE(logRows(QStringLiteral("ISLEM")).isEmpty()) << "exactly the limit is not slow";

    // At 3500 ms a row is written. The user is cut to 15 characters ("ADMIN (istasyon"), the time
    // reads "3.5", and single quotes in the statement become double quotes.
    CheckSlowStatement(sdm().DB, statement, start.addMSecs(3500));
    EXPECT_EQ(logRows(QStringLiteral("[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,CAST(ICERIK1 AS NVARCHAR(200))")),
              QStringList{QStringLiteral("ADMIN (istasyon|SQLTEST|UZUNZAMAN|0|Sure (sn): 3.5|"
                                         "SELECT * FROM ODALAR WHERE DURUM=\"B\"")});
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(LogsTest, OnlyTheRememberedStatementIsTimedAndLogInsertsNever)
{
    const QDateTime start = QDateTime::currentDateTime();
    sdm().SqlStartTime = start;
    sdm().SqlStatement = QStringLiteral("SELECT 1");
    // A statement other than SqlStatement is not timed, and inserts into LOG itself are never
    // logged, whatever their time.
    CheckSlowStatement(sdm().DB, QStringLiteral("SELECT 2"), start.addSecs(60));
    const QString logInsert = QStringLiteral("INSERT INTO LOG (ISLEM) VALUES ('x')");
    sdm().SqlStatement = logInsert;
    CheckSlowStatement(sdm().DB, logInsert, start.addSecs(60));
    EXPECT_TRUE(logRows(QStringLiteral("ISLEM")).isEmpty());
}

TEST_F(LogsTest, SlowStatementsAreCaughtAsTheyCompleteWhileTheLogIsOn)
{
    ageStatements(10);
    const QString update = QStringLiteral("UPDATE SUBELER SET SUBEADI='Yeni'");
    RunSql(update);
    EXPECT_TRUE(logRows(QStringLiteral("ISLEM")).isEmpty()) << "the log is off";

    // With the log on, the slow UPDATE is logged. The manual LOG insert adds only its own ELLE
    // row.
    sdm().LongSqlLogOn = true;
    RunSql(update);
    RunSql(QStringLiteral("INSERT INTO LOG (ISLEM) VALUES ('ELLE')"));
    sdm().LongSqlLogOn = false;
    EXPECT_EQ(logRows(QStringLiteral("ISLEM,CAST(ICERIK1 AS NVARCHAR(200))")),
              (QStringList{QStringLiteral("SQLTEST|UPDATE SUBELER SET SUBEADI=\"Yeni\""), QStringLiteral("ELLE|")}));
}

TEST_F(LogsTest, AFailingSlowStatementInsertIsShownWithTheInsert)
{
    exec(QStringLiteral("DROP TABLE LOG"));
    const QDateTime start = QDateTime::currentDateTime();
    sdm().SqlStartTime = start;
    sdm().SqlStatement = QStringLiteral("SELECT 1");
    CheckSlowStatement(sdm().DB, QStringLiteral("SELECT 1"), start.addSecs(5));
    ASSERT_EQ(user.texts(MessageKind::Plain).size(), 1);
    const QString shown = user.texts(MessageKind::Plain).at(0);
    // The message names the failed insert. It goes on past the column list with the values and a
    // carriage return.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("SQL Loga Kaydedilemedi; INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,"
                                                "[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QLatin1Char('\r')));
}

TEST_F(LogsTest, TheLogListViewReadsTheLog)
{
    WriteLog(QStringLiteral("PTARIH"), QStringLiteral("0"), QStringLiteral("SETPROGDATE"), QStringLiteral("x"));
    // The view is built from LogListViewSql, whose TABLOADI column shows the logged [TABLE] value.
    exec(QStringLiteral(" CREATE VIEW ") + LogListViewName + QStringLiteral(" AS \r\n") + LogListViewSql);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TABLOADI FROM LOGLISTESI")).toString(), QStringLiteral("PTARIH"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ISLEM FROM LOGLISTESI")).toString(), QStringLiteral("SETPROGDATE"));
}

} // namespace
