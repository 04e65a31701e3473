// GETDATE, DATEADD, DATEDIFF and DATEPART over the stored date texts.
#include "db/tsql/DateText.h"
#include "db/embedded/SqlFunctions.h"
#include "db/embedded/SqlValues.h"

#include <cmath>

namespace kb::db::embedded {
namespace {

using namespace values;

void getDate(sqlite3_context* context, int, sqlite3_value**) { resultText(context, tsql::datetext::format(tsql::datetext::now())); }
void getUtcDate(sqlite3_context* context, int, sqlite3_value**) { resultText(context, tsql::datetext::format(tsql::datetext::nowUtc())); }

// Rounds toward negative infinity for a positive divisor: floorDiv(-1, 7) is -1 where plain
// division gives 0, which keeps week and clock counts right for times before 1900.
qint64 floorDiv(qint64 a, qint64 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Days since 1900-01-01, which was a Monday.
qint64 dayNumber(const QDate& d) { return QDate(1900, 1, 1).daysTo(d); }

// Sunday-based week number, as SQL Server counts with its default DATEFIRST 7.
qint64 weekNumber(const QDate& d) { return floorDiv(dayNumber(d) + 1, 7); }

// On failure, writes the date conversion error into the context, so the caller must return without
// setting another result.
bool readDate(sqlite3_context* context, sqlite3_value* v, QDateTime& out)
{
    const auto value = date(v);
    if (!value) {
        resultError(context, QLatin1String(kDateConversionFailed));
        return false;
    }
    out = *value;
    return true;
}

void dateAdd(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Arguments are the part name, the amount and the date; a NULL amount or date gives NULL.
    if (isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(context);
        return;
    }
    QDateTime d;
    if (!readDate(context, argv[2], d))
        return;
    const QString part = text(argv[0]);
    // A text amount must be a plain number, and any amount is cut toward zero, so adding 2.9 days
    // adds 2.
    double amount = sqlite3_value_double(argv[1]);
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        const auto n = strictNumber(text(argv[1]));
        if (!n)
            return resultError(context, conversionFailed(text(argv[1]), "int"));
        amount = *n;
    }
    const qint64 n = qint64(std::trunc(amount));
    QDateTime r;
    // Part names are matched exactly, in capitals; DAYOFYEAR and WEEKDAY add days, and any name
    // not listed falls through to milliseconds.
    if (part == QLatin1String("YEAR")) r = d.addYears(int(n));
    else if (part == QLatin1String("QUARTER")) r = d.addMonths(int(n * 3));
    else if (part == QLatin1String("MONTH")) r = d.addMonths(int(n));
    else if (part == QLatin1String("DAY") || part == QLatin1String("DAYOFYEAR") || part == QLatin1String("WEEKDAY")) r = d.addDays(n);
    else if (part == QLatin1String("WEEK")) r = d.addDays(n * 7);
    else if (part == QLatin1String("HOUR")) r = d.addSecs(n * 3600);
    else if (part == QLatin1String("MINUTE")) r = d.addSecs(n * 60);
    else if (part == QLatin1String("SECOND")) r = d.addSecs(n);
    else r = d.addMSecs(n);
    resultText(context, tsql::datetext::format(r));
}

// DATEDIFF counts the boundaries of the part crossed between the two dates.
void dateDiff(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(context);
        return;
    }
    // Example of counting boundaries: from 2023-12-31 to 2024-01-01, YEAR gives 1 and MONTH gives
    // (2024*12+1)-(2023*12+12) = 1, though only one day passed.
    QDateTime a, b;
    if (!readDate(context, argv[1], a) || !readDate(context, argv[2], b))
        return;
    const QString part = text(argv[0]);
    const QDate da = a.date(), db = b.date();
    const qint64 days = dayNumber(db) - dayNumber(da);
    // Time since 1900-01-01 in milliseconds, floored to the unit, so HOUR from 10:59:59 to
    // 11:00:00 gives 1 because the two times fall in different hours.
    const auto clock = [](const QDateTime& t, qint64 unitMs) {
        return floorDiv(dayNumber(t.date()) * 86400000LL + t.time().msecsSinceStartOfDay(), unitMs);
    };
    qint64 r = 0;
    // A later first date gives a negative count; unknown parts count milliseconds.
    if (part == QLatin1String("YEAR")) r = db.year() - da.year();
    else if (part == QLatin1String("QUARTER")) r = (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    else if (part == QLatin1String("MONTH")) r = (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    else if (part == QLatin1String("DAY") || part == QLatin1String("DAYOFYEAR") || part == QLatin1String("WEEKDAY")) r = days;
    else if (part == QLatin1String("WEEK")) r = weekNumber(db) - weekNumber(da);
    else if (part == QLatin1String("HOUR")) r = clock(b, 3600000) - clock(a, 3600000);
    else if (part == QLatin1String("MINUTE")) r = clock(b, 60000) - clock(a, 60000);
    else if (part == QLatin1String("SECOND")) r = clock(b, 1000) - clock(a, 1000);
    else r = clock(b, 1) - clock(a, 1);
    sqlite3_result_int64(context, r);
}

void datePart(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Arguments are the part name and the date; a NULL date gives NULL.
    if (isNull(argv[1])) {
        sqlite3_result_null(context);
        return;
    }
    QDateTime d;
    if (!readDate(context, argv[1], d))
        return;
    const QString part = text(argv[0]);
    const QDate date = d.date();
    const QTime time = d.time();
    qint64 r = 0;
    if (part == QLatin1String("YEAR")) r = date.year();
    else if (part == QLatin1String("QUARTER")) r = (date.month() - 1) / 3 + 1;
    else if (part == QLatin1String("MONTH")) r = date.month();
    else if (part == QLatin1String("DAYOFYEAR")) r = date.dayOfYear();
    else if (part == QLatin1String("DAY")) r = date.day();
    else if (part == QLatin1String("WEEK")) r = weekNumber(date) - weekNumber(QDate(date.year(), 1, 1)) + 1;
    else if (part == QLatin1String("WEEKDAY")) r = date.dayOfWeek() % 7 + 1;  // Sunday is 1
    else if (part == QLatin1String("HOUR")) r = time.hour();
    else if (part == QLatin1String("MINUTE")) r = time.minute();
    else if (part == QLatin1String("SECOND")) r = time.second();
    else r = time.msec();
    sqlite3_result_int64(context, r);
}

} // namespace

void registerDateFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // GETDATE() is one value for the whole statement, as on SQL Server: marked
    // deterministic, SQLite reads the clock once per run, not once per row.
    sqlite3_create_function(db, "tsql_getdate", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &getDate, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_getutcdate", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &getUtcDate, nullptr, nullptr);
    // The other three functions take the part name as their first argument.
    sqlite3_create_function(db, "tsql_dateadd", 3, flags, nullptr, &dateAdd, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_datediff", 3, flags, nullptr, &dateDiff, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_datepart", 2, flags, nullptr, &datePart, nullptr, nullptr);
}

} // namespace kb::db::embedded
