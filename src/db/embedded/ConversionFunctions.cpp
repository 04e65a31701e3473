// CAST and CONVERT: each target type reads its source the way SQL Server does
// and fails with SQL Server's conversion messages.
#include "db/tsql/DateText.h"
#include "db/embedded/SqlFunctions.h"
#include "db/embedded/SqlValues.h"

#include <cmath>

namespace kb::db::embedded {
namespace {

using namespace values;

// tsql_to_int(value, type name, money rounds): money rounds to a whole
// number, decimals and floats are cut; the result must fit the type.
void toInt(sqlite3_context* context, int, sqlite3_value** argv)
{
    // Arguments are the value, the target type's name as used in messages and limits, and a flag
    // that picks rounding over truncation.
    sqlite3_value* v = argv[0];
    const QString type = text(argv[1]);
    const bool rounds = sqlite3_value_int(argv[2]) != 0;
    qint64 value = 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return sqlite3_result_null(context);
    case SQLITE_INTEGER:
        value = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        // With rounds set, 2.5 gives 3 and -2.5 gives -3, because std::round goes half away from
        // zero; without it, both are cut toward zero, to 2 and -2.
        const double whole = rounds ? std::round(d) : std::trunc(d);
        // Rejecting magnitudes from 9.2e18 up keeps the cast to qint64 below in range; the type's
        // own limit is checked afterwards.
        if (std::fabs(whole) >= 9.2e18)
            return resultError(context, QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(type));
        value = qint64(whole);
        break;
    }
    case SQLITE_TEXT: {
        const QString s = text(v);
        // A text holding a plain integer is read as it is; a stored date text becomes the day
        // count from toDays, rounded to the nearest whole number; anything else fails with the
        // conversion message naming the type.
        if (const auto n = strictInteger(s)) {
            value = *n;
        } else if (tsql::datetext::isStoredForm(s)) {
            const auto d = tsql::datetext::parseStored(s);
            if (!d)
                return resultError(context, conversionFailed(s, type.toLatin1().constData()));
            value = qint64(std::llround(tsql::datetext::toDays(*d)));
        } else {
            return resultError(context, conversionFailed(s, type.toLatin1().constData()));
        }
        break;
    }
    default:
        return resultError(context, QStringLiteral("Explicit conversion from data type varbinary to %1 is not allowed.").arg(type));
    }
    // Any type name other than tinyint, smallint or bigint gets the int range; smallint accepts
    // -32768 through 32767 and tinyint 0 through 255, so 300 to tinyint fails with the overflow
    // message.
    const qint64 limit = type == QLatin1String("tinyint") ? 255 : type == QLatin1String("smallint") ? 32767
                         : type == QLatin1String("bigint") ? INT64_MAX : 2147483647LL;
    const qint64 lowest = type == QLatin1String("tinyint") ? 0 : type == QLatin1String("bigint") ? INT64_MIN : -limit - 1;
    if (value > limit || value < lowest)
        return resultError(context, QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(type));
    sqlite3_result_int64(context, value);
}

void toBit(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return sqlite3_result_null(context);
    case SQLITE_TEXT: {
        // Text is trimmed and matched against TRUE and FALSE without regard to case before it is
        // read as a number, so ' false ' gives 0 and '0.5' gives 1.
        const QString s = text(v).trimmed();
        if (s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
            return sqlite3_result_int(context, 1);
        if (s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
            return sqlite3_result_int(context, 0);
        if (const auto n = strictNumber(s))
            return sqlite3_result_int(context, *n != 0 ? 1 : 0);
        return resultError(context, conversionFailed(s, "bit"));
    }
    default:
        // Integers and floats become 1 when nonzero and 0 otherwise.
        return sqlite3_result_int(context, sqlite3_value_double(v) != 0 ? 1 : 0);
    }
}

// When the value cannot be a number, writes the error into the context and returns false, so
// callers only need to return; on success the number lands in out. Each caller handles NULL first,
// since sqlite3_value_double would read it as 0.
bool readNumber(sqlite3_context* context, sqlite3_value* v, double& out, const char* errorType)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const QString s = text(v);
        if (const auto n = strictNumber(s)) {
            out = *n;
            return true;
        }
        // A stored date text counts as the day number that toDays gives, so dates can be cast to
        // float or decimal.
        if (tsql::datetext::isStoredForm(s)) {
            if (const auto d = tsql::datetext::parseStored(s)) {
                out = tsql::datetext::toDays(*d);
                return true;
            }
        }
        resultError(context, QStringLiteral("Error converting data type nvarchar to %1.").arg(QLatin1String(errorType)));
        return false;
    }
    if (sqlite3_value_type(v) == SQLITE_BLOB) {
        resultError(context, QStringLiteral("Explicit conversion from data type varbinary to %1 is not allowed.").arg(QLatin1String(errorType)));
        return false;
    }
    out = sqlite3_value_double(v);
    return true;
}

void toFloat(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    double value = 0;
    if (readNumber(context, argv[0], value, "float"))
        sqlite3_result_double(context, value);
}

// Half away from zero, as SQL Server rounds a number into fewer decimals.
double roundedTo(double value, int scale)
{
    const double factor = std::pow(10.0, scale);
    // Example: 2.345 at scale 2 gives a product just under 234.5; the nudge of about 2.3e-10 lifts
    // it past, so it rounds to 235 and the result is 2.35. The nudge takes the product's sign, so
    // -2.345 goes to -2.35.
    const double product = value * factor;
    // Values such as 2.345 are a hair below their decimal form as doubles.
    return std::round(product + std::copysign(std::fabs(product) * 1e-12, product)) / factor;
}

// tsql_to_decimal(value, precision, scale)
void toDecimal(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    double value = 0;
    if (!readNumber(context, argv[0], value, "numeric"))
        return;
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    const double rounded = roundedTo(value, scale);
    // The whole part may hold precision minus scale digits: for decimal(5,2) the bound is 10^3, so
    // 999.994 gives 999.99, but 999.995 rounds to 1000 and overflows.
    if (std::fabs(rounded) >= std::pow(10.0, precision - scale))
        return resultError(context, QStringLiteral("Arithmetic overflow error converting numeric to data type numeric."));
    // With a scale of 0 the result is stored as an SQLite integer rather than a double.
    if (scale == 0)
        sqlite3_result_int64(context, qint64(rounded));
    else
        sqlite3_result_double(context, rounded);
}

void toMoney(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    // Text must be a plain number here, which keeps date texts and words away from readNumber and
    // gives the money-specific message instead.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && !strictNumber(text(argv[0])))
        return resultError(context, QStringLiteral("Cannot convert a char value to money. The char value has incorrect syntax."));
    double value = 0;
    if (!readNumber(context, argv[0], value, "money"))
        return;
    const double rounded = roundedTo(value, 4);
    // Money keeps four decimals; a result beyond these bounds fails with the money overflow
    // message.
    if (rounded > 922337203685477.5807 || rounded < -922337203685477.5808)
        return resultError(context, QStringLiteral("Arithmetic overflow error converting expression to data type money."));
    sqlite3_result_double(context, rounded);
}

// tsql_to_text(value, length (-1: unlimited), style, padded)
void toText(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int length = sqlite3_value_int(argv[1]);
    const int style = sqlite3_value_int(argv[2]);
    const bool padded = sqlite3_value_int(argv[3]) != 0;
    QString result;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return sqlite3_result_null(context);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        result = numberText(v);
        break;
    case SQLITE_BLOB:
        return resultError(context, QStringLiteral("Explicit conversion from data type varbinary to nvarchar is not supported here."));
    default:
        result = text(v);
        // Only a text in the stored date form is reformatted with the style; a text that looks
        // stored but does not parse passes through unchanged.
        if (tsql::datetext::isStoredForm(result)) {
            if (const auto d = tsql::datetext::parseStored(result)) {
                result = tsql::datetext::formatStyle(*d, style);
                // An empty result from formatStyle is taken to mean the style number is unknown.
                if (result.isEmpty())
                    return resultError(context, QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.").arg(style));
            }
        }
        break;
    }
    if (length >= 0) {
        // A number too long for the length fails, while a text is cut: CAST(12345 AS nvarchar(3))
        // errors, but 'abcdef' becomes 'abc'. A reformatted date counts as text, because the check
        // looks at the input's type.
        if (result.size() > length && sqlite3_value_type(v) != SQLITE_TEXT)
            return resultError(context, QStringLiteral("Arithmetic overflow error converting expression to data type nvarchar."));
        result.truncate(length);
        // With padding on, 'ab' at length 5 becomes 'ab' followed by three spaces.
        if (padded)
            result = result.leftJustified(length, u' ');
    }
    resultText(context, result);
}

// tsql_to_datetime(value, style, dateOnly)
void toDateTime(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB)
        return resultError(context, QStringLiteral("Explicit conversion from data type varbinary to datetime is not allowed."));
    // The style argument goes to date(), which reads the value by it; a nonzero third argument
    // then drops the time, so the result is midnight of that day.
    const auto d = date(argv[0], sqlite3_value_int(argv[1]));
    if (!d)
        return resultError(context, QLatin1String(kDateConversionFailed));
    QDateTime value = *d;
    if (sqlite3_value_int(argv[2]) != 0)
        value.setTime(QTime(0, 0));
    resultText(context, tsql::datetext::format(value));
}

} // namespace

// Each function is registered with no user data and marked deterministic, so SQLite may reuse a
// result for the same arguments within a statement; the argument counts fix each function's shape.
void registerConversionFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tsql_to_int", 3, flags, nullptr, &toInt, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_bit", 1, flags, nullptr, &toBit, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_float", 1, flags, nullptr, &toFloat, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_decimal", 3, flags, nullptr, &toDecimal, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_money", 1, flags, nullptr, &toMoney, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_text", 4, flags, nullptr, &toText, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_datetime", 3, flags, nullptr, &toDateTime, nullptr, nullptr);
}

} // namespace kb::db::embedded
