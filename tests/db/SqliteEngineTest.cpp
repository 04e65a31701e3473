/*
 * Runs SqliteEngine against a fresh SQLite file for each test and checks how it reports results.
 * Field types are derived from the SQL Server style type names a table declares, or from the value
 * when there is none. NULL comes back as an invalid QVariant, and datetimes stored as text come
 * back as local QDateTime values. Statements go through execute with positional parameters and an
 * optional third argument that bounds the run time. Errors arrive as SqlError carrying SQLite's
 * own message or the engine's timeout text.
 */
#include "db/sqlite/SqliteEngine.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kb::db;

namespace {

class SqliteEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("t.db"));
        sqlite3* db = nullptr;
        // sqlite3_open creates the empty database file and closes it again, so the engine is
        // handed the path of an existing database.
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_close(db);
        engine = std::make_unique<SqliteEngine>(path);
        engine->open();
    }

    QTemporaryDir dir;
    std::unique_ptr<SqliteEngine> engine;
};

// Each SQL Server type name maps to its field type: NVARCHAR to String with its length, NTEXT to
// Memo, BIT to Boolean, MONEY to Currency, DATETIME to DateTime and IMAGE to Blob. This holds even
// though SQLite stores all of them in its own few storage classes.
TEST_F(SqliteEngineTest, ColumnTypesComeFromDeclaredTypes)
{
    engine->execute(QStringLiteral(
        "CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, ADI NVARCHAR(30), NOTU NTEXT, "
        "AKTIF BIT, SAYI SMALLINT, TUTAR MONEY, ORAN FLOAT, TARIH DATETIME, RESIM IMAGE)"));
    // The two bytes are given with an explicit length, so the QByteArray holds exactly them.
    engine->execute(QStringLiteral("INSERT INTO T (ADI,NOTU,AKTIF,SAYI,TUTAR,ORAN,TARIH,RESIM) "
                                   "VALUES (?,?,?,?,?,?,?,?)"),
                    {QStringLiteral("Ayşe"), QStringLiteral("uzun"), true, 3, 12.5, 0.25,
                     QDateTime(QDate(2026, 12, 13), QTime(14, 30)), QByteArray("\x01\x02", 2)});

    ExecResult r = engine->execute(QStringLiteral("SELECT * FROM T"));
    ASSERT_TRUE(r.cursor);
    const auto& cols = r.cursor->columns();
    const FieldType expected[] = {FieldType::AutoInc, FieldType::String, FieldType::Memo,
                                  FieldType::Boolean, FieldType::Smallint, FieldType::Currency,
                                  FieldType::Float, FieldType::DateTime, FieldType::Blob};
    ASSERT_EQ(cols.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cols[i].type, expected[i]) << cols[i].name.toStdString();
    EXPECT_EQ(cols[1].size, 30);
    EXPECT_EQ(cols[1].baseTable, QStringLiteral("T"));

    ASSERT_TRUE(r.cursor->next());
    EXPECT_EQ(r.cursor->value(0).toLongLong(), 1);
    EXPECT_EQ(r.cursor->value(1).toString(), QStringLiteral("Ayşe"));
    // A BIT column reads back as Bool, not as the number SQLite keeps.
    EXPECT_EQ(r.cursor->value(3).typeId(), QMetaType::Bool);
    // The datetime bound in reads back equal, with zero seconds and milliseconds.
    EXPECT_EQ(r.cursor->value(7).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(14, 30)));
    EXPECT_EQ(r.cursor->value(8).toByteArray(), QByteArray("\x01\x02", 2));
    EXPECT_FALSE(r.cursor->next());
}

TEST_F(SqliteEngineTest, CommandsReportRowsAffectedAndIdentity)
{
    engine->execute(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, A INT)"));
    EXPECT_EQ(engine->execute(QStringLiteral("INSERT INTO T (A) VALUES (5)")).rowsAffected, 1);
    // lastIdentity gives the key the last insert produced, 1 for the first row.
    EXPECT_EQ(engine->lastIdentity().toLongLong(), 1);
    engine->execute(QStringLiteral("INSERT INTO T (A) VALUES (6)"));
    // Two rows exist by now, so the unconditional UPDATE reports 2.
    EXPECT_EQ(engine->execute(QStringLiteral("UPDATE T SET A = A + 1")).rowsAffected, 2);
    EXPECT_EQ(engine->primaryKey(QStringLiteral("T")), QStringList{QStringLiteral("ID")});
}

TEST_F(SqliteEngineTest, NullsAreInvalidVariants)
{
    // A bare NULL reads as an invalid QVariant, while the literal 1, which has no declared type,
    // is typed Integer.
    ExecResult r = engine->execute(QStringLiteral("SELECT NULL AS A, 1 AS B"));
    ASSERT_TRUE(r.cursor->next());
    EXPECT_FALSE(r.cursor->value(0).isValid());
    EXPECT_EQ(r.cursor->columns()[1].type, FieldType::Integer);
}

TEST_F(SqliteEngineTest, ExpressionHoldingAStoredDateReadsAsADate)
{
    // Neither column has a declared type, so the type follows the value's text. The full stored
    // datetime shape, with time and milliseconds, counts as DateTime, while a date alone stays
    // String.
    ExecResult r = engine->execute(QStringLiteral("SELECT '2026-12-13 14:30:00.000' AS D, '2026-12-13' AS T"));
    ASSERT_TRUE(r.cursor->next());
    EXPECT_EQ(r.cursor->columns()[0].type, FieldType::DateTime);
    EXPECT_EQ(r.cursor->value(0).toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(14, 30)));
    EXPECT_EQ(r.cursor->columns()[1].type, FieldType::String);
}

TEST_F(SqliteEngineTest, StoredDateShapesAreReadAndOthersAreNotDates)
{
    engine->execute(QStringLiteral("CREATE TABLE T (D DATETIME)"));
    // Each case pairs the text as stored with what the engine must read. The first four shapes
    // give a value; a date alone reads as midnight, and a T may sit between date and time. An
    // impossible day, hour 25, day-first dots and a non-digit in the hour give none.
    const struct {
        const char* stored;
        QDateTime expected;
    } cases[] = {
        {"2026-12-13 14:30:05.250", QDateTime(QDate(2026, 12, 13), QTime(14, 30, 5, 250))},
        {"2026-12-13 14:30:05", QDateTime(QDate(2026, 12, 13), QTime(14, 30, 5))},
        {"2026-12-13T14:30", QDateTime(QDate(2026, 12, 13), QTime(14, 30))},
        {"2026-12-13", QDateTime(QDate(2026, 12, 13), QTime(0, 0))},
        {"2026-02-30 10:00:00.000", QDateTime()},
        {"2026-12-13 25:00:00.000", QDateTime()},
        {"13.12.2026", QDateTime()},
        {"2026-12-13 1x:00", QDateTime()},
    };
    // The table is emptied before each case, so the SELECT yields only that case's row. An
    // unreadable shape gives an invalid QDateTime from toDateTime, which is what the last four
    // cases expect.
    for (const auto& c : cases) {
        engine->execute(QStringLiteral("DELETE FROM T"));
        engine->execute(QStringLiteral("INSERT INTO T (D) VALUES (?)"), {QString::fromLatin1(c.stored)});
        ExecResult r = engine->execute(QStringLiteral("SELECT D FROM T"));
        ASSERT_TRUE(r.cursor->next());
        EXPECT_EQ(r.cursor->value(0).toDateTime(), c.expected) << c.stored;
    }
}

// Dates read back as the local times they were stored as, in summer and in
// winter and on the days the clocks change, where a day's offset is not one.
TEST_F(SqliteEngineTest, DatesAreLocalTimesAcrossTheClockChanges)
{
    // The old TZ is kept, null when it was unset, so it can be put back exactly afterwards.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library's local time follow the new TZ for the conversions the engine and
    // Qt make.
    tzset();
    engine->execute(QStringLiteral("CREATE TABLE T (D DATETIME)"));
    // The values sit on both sides of the spring and autumn clock changes, in summer and in
    // winter, and before 1970, where seconds since the epoch are negative; one value falls a
    // millisecond short of the epoch.
    const char* const stored[] = {"2026-03-29 01:30:00.000", "2026-03-29 03:30:00.000", "2026-07-01 12:00:00.000",
                                  "2026-10-25 01:30:00.000", "2026-10-25 23:00:00.000", "2026-12-13 12:00:00.000",
                                  "1969-12-31 23:59:59.999", "1980-06-01 12:00:00.000", "1975-01-01 00:00:00.000"};
    for (const char* text : stored)
        engine->execute(QStringLiteral("INSERT INTO T (D) VALUES (?)"), {QString::fromLatin1(text)});
    ExecResult r = engine->execute(QStringLiteral("SELECT D FROM T"));
    for (const char* text : stored) {
        ASSERT_TRUE(r.cursor->next());
        const QDateTime read = r.cursor->value(0).toDateTime();
        // fromString without a time spec yields a local time, the reference the engine's value is
        // held to.
        const QDateTime local = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        EXPECT_EQ(read, local) << text;
        // Equal QDateTimes compare the instant only, so the offset is checked on its own to prove
        // the same local reading.
        EXPECT_EQ(read.offsetFromUtc(), local.offsetFromUtc()) << text;
        // Formatting the value again must give back the very text that was stored.
        EXPECT_EQ(read.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), QString::fromLatin1(text));
    }
    // Restores the zone as it was, unsetting TZ when it had not been set.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

TEST_F(SqliteEngineTest, MisspeltQuotedColumnIsAnError)
{
    engine->execute(QStringLiteral("CREATE TABLE T (A INT)"));
    // SQLite on its own reads an unknown double-quoted name as a text literal; here a quoted name
    // that matches no column must be an error.
    EXPECT_THROW(engine->execute(QStringLiteral("SELECT \"B\" FROM T")), SqlError);
}

TEST_F(SqliteEngineTest, ErrorsCarryTheProviderText)
{
    try {
        engine->execute(QStringLiteral("SELECT * FROM MISSING"));
        FAIL() << "no error";
    } catch (const SqlError& e) {
        // The text is SQLite's own message, naming the missing table.
        EXPECT_TRUE(e.text().contains(QLatin1String("no such table: MISSING"))) << e.what();
    }
}

TEST_F(SqliteEngineTest, LongStatementStopsAtItsTimeout)
{
    // The recursive CTE has no stopping condition, so only the time limit passed as the third
    // argument can end it.
    const QString endless = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT COUNT(*) FROM c");
    try {
        engine->execute(endless, {}, 1);
        FAIL() << "no time-out";
    } catch (const SqlError& e) {
        // The whole message is fixed text, so it is compared exactly.
        EXPECT_EQ(e.text(), QStringLiteral("Query timeout expired"));
    }
}

} // namespace
