// CAST and CONVERT: each target type reads its source the way SQL Server does
// and fails with SQL Server's conversion messages.
#include "db/embedded/DateText.h"
#include "db/embedded/SqlFunctions.h"
#include "db/embedded/SqlValues.h"

#include <cmath>

namespace kb::db::embedded {
namespace {

using namespace values;

void toInt(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return sqlite3_result_null(context);
    case SQLITE_INTEGER:
        return sqlite3_result_int64(context, sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return sqlite3_result_int64(context, qint64(std::trunc(sqlite3_value_double(v))));
    case SQLITE_TEXT: {
        const QString s = text(v);
        if (const auto n = strictInteger(s))
            return sqlite3_result_int64(context, *n);
        if (datetext::isStoredForm(s)) {
            if (const auto d = datetext::parseStored(s))
                return sqlite3_result_int64(context, qint64(std::llround(datetext::toDays(*d))));
        }
        return resultError(context, conversionFailed(s, "int"));
    }
    default:
        return resultError(context, QStringLiteral("Explicit conversion from data type varbinary to int is not allowed."));
    }
}

void toBit(sqlite3_context* context, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return sqlite3_result_null(context);
    case SQLITE_TEXT: {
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
        return sqlite3_result_int(context, sqlite3_value_double(v) != 0 ? 1 : 0);
    }
}

bool readNumber(sqlite3_context* context, sqlite3_value* v, double& out, const char* errorType)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const QString s = text(v);
        if (const auto n = strictNumber(s)) {
            out = *n;
            return true;
        }
        if (datetext::isStoredForm(s)) {
            if (const auto d = datetext::parseStored(s)) {
                out = datetext::toDays(*d);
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

void toDecimal(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    double value = 0;
    if (!readNumber(context, argv[0], value, "numeric"))
        return;
    const int scale = sqlite3_value_int(argv[1]);
    const double factor = std::pow(10.0, scale);
    const double rounded = std::round(value * factor) / factor;
    if (scale == 0)
        sqlite3_result_int64(context, qint64(rounded));
    else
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
        if (datetext::isStoredForm(result)) {
            if (const auto d = datetext::parseStored(result)) {
                result = datetext::formatStyle(*d, style);
                if (result.isEmpty())
                    return resultError(context, QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.").arg(style));
            }
        }
        break;
    }
    if (length >= 0) {
        if (result.size() > length && sqlite3_value_type(v) != SQLITE_TEXT)
            return resultError(context, QStringLiteral("Arithmetic overflow error converting expression to data type nvarchar."));
        result.truncate(length);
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
    const auto d = date(argv[0], sqlite3_value_int(argv[1]));
    if (!d)
        return resultError(context, QLatin1String(kDateConversionFailed));
    QDateTime value = *d;
    if (sqlite3_value_int(argv[2]) != 0)
        value.setTime(QTime(0, 0));
    resultText(context, datetext::format(value));
}

} // namespace

void registerConversionFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tsql_to_int", 1, flags, nullptr, &toInt, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_bit", 1, flags, nullptr, &toBit, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_float", 1, flags, nullptr, &toFloat, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_decimal", 2, flags, nullptr, &toDecimal, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_text", 4, flags, nullptr, &toText, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_to_datetime", 3, flags, nullptr, &toDateTime, nullptr, nullptr);
}

} // namespace kb::db::embedded
