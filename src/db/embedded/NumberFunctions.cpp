// ROUND, FLOOR, CEILING, STR and ISNUMERIC with SQL Server's results.
#include "db/embedded/SqlFunctions.h"
#include "db/embedded/SqlValues.h"

#include <cmath>

namespace kb::db::embedded {
namespace {

using namespace values;

// A numeric argument; texts must read as numbers.
bool numberArgument(sqlite3_context* context, sqlite3_value* v, double& out)
{
    // A text counts only if strictNumber accepts it after trimming, so '12abc' and 'inf' fail with
    // SQL Server's conversion message.
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const auto n = strictNumber(text(v));
        if (!n) {
            resultError(context, QStringLiteral("Error converting data type nvarchar to float."));
            return false;
        }
        out = *n;
        return true;
    }
    // Any other type is read through SQLite's own conversion to double.
    out = sqlite3_value_double(v);
    return true;
}

// Half away from zero, to a number of decimals that may be negative.
double roundTo(double value, int decimals, bool truncate)
{
    const double scale = std::pow(10.0, decimals);
    // Values such as 2.345 are a hair below their decimal form as doubles;
    // SQL Server rounds the decimal form.
    const double product = value * scale;
    // The nudge is one part in 10^12 of the product: 2.345 * 100 is 234.49999999999997, the nudge
    // lifts it just past 234.5, and rounding gives 235, so the result is 2.35.
    const double scaled = product + std::copysign(std::fabs(product) * 1e-12, product);
    const double whole = truncate ? std::trunc(scaled) : std::round(scaled);
    // With negative decimals the scale is below one: ROUND(1234.5, -2) computes 12.345, rounds to
    // 12, and divides back to 1200.
    return whole / scale;
}

void round(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(context);
    const int decimals = sqlite3_value_int(argv[1]);
    // A nonzero third argument truncates instead of rounding; NULL there means round.
    const bool truncate = argc == 3 && !isNull(argv[2]) && sqlite3_value_int(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        // An integer has no decimals to drop, so only a negative count changes it: ROUND(1250, -2)
        // goes 12.5, then 13, then 1300.
        if (decimals >= 0)
            return sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
        return sqlite3_result_int64(context, qint64(roundTo(double(sqlite3_value_int64(argv[0])), decimals, truncate)));
    }
    double value = 0;
    if (!numberArgument(context, argv[0], value))
        return;
    sqlite3_result_double(context, roundTo(value, decimals, truncate));
}

template <bool Up>
void floorOrCeiling(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    // Integers are already whole and are returned unchanged, keeping their integer type.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
    double value = 0;
    if (!numberArgument(context, argv[0], value))
        return;
    sqlite3_result_double(context, Up ? std::ceil(value) : std::floor(value));
}

// STR(number [, length [, decimals]]): right-aligned, stars when too long.
void str(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(context);
    double value = 0;
    if (!numberArgument(context, argv[0], value))
        return;
    // The length defaults to 10 and the decimals to 0; decimals are capped at 16.
    const int length = argc > 1 ? sqlite3_value_int(argv[1]) : 10;
    int decimals = argc > 2 ? std::min(sqlite3_value_int(argv[2]), 16) : 0;
    if (length <= 0 || decimals < 0)
        return sqlite3_result_null(context);
    QString text = QString::number(roundTo(value, decimals, false), 'f', decimals);
    // Decimals give way before the whole part does.
    while (text.size() > length && decimals > 0) {
        --decimals;
        text = QString::number(roundTo(value, decimals, false), 'f', decimals);
    }
    // If even the whole part does not fit, the result is all stars: STR(123456, 3) gives "***".
    if (text.size() > length)
        text = QString(length, u'*');
    resultText(context, text.rightJustified(length, u' '));
}

void isNumeric(sqlite3_context* context, int, sqlite3_value** argv)
{
    // NULL and blobs report 0.
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        return sqlite3_result_int(context, 1);
    case SQLITE_TEXT:
        return sqlite3_result_int(context, strictNumber(text(argv[0])) ? 1 : 0);
    default:
        return sqlite3_result_int(context, 0);
    }
}

} // namespace

void registerNumberFunctions(sqlite3* db)
{
    // SQLITE_DETERMINISTIC lets SQLite treat equal calls as having equal results, which holds for
    // all of these functions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tsql_round", 2, flags, nullptr, &round, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_round", 3, flags, nullptr, &round, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_floor", 1, flags, nullptr, &floorOrCeiling<false>, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_ceiling", 1, flags, nullptr, &floorOrCeiling<true>, nullptr, nullptr);
    // STR is registered once for each of 1, 2 and 3 arguments, all on the same function.
    for (int argc = 1; argc <= 3; ++argc)
        sqlite3_create_function(db, "tsql_str", argc, flags, nullptr, &str, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_isnumeric", 1, flags, nullptr, &isNumeric, nullptr, nullptr);
}

} // namespace kb::db::embedded
