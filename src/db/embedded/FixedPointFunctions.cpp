// Money and decimal arithmetic as SQL Server does it: exact, on whole numbers
// of the smallest unit, with the result at the scale the translation worked
// out from the operands' types. A division drops the digits past that scale.
#include "db/embedded/SqlFunctions.h"
#include "db/embedded/SqlValues.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kb::db::embedded {
namespace {

using namespace values;
using Wide = __int128;

constexpr int kMaxScale = 38;

Wide power10(int n)
{
    Wide value = 1;
    for (int i = 0; i < n; ++i)
        value *= 10;
    return value;
}

Wide absolute(Wide v) { return v < 0 ? -v : v; }

// Whole units of 10^-scale; a text must read as a number.
std::optional<Wide> scaled(sqlite3_value* v, int scale, QString& error)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Wide(sqlite3_value_int64(v)) * power10(scale);
    case SQLITE_FLOAT: {
        // Stored decimals come back as the nearest double: rounding to the
        // type's scale gives the exact amount again.
        const long double x = static_cast<long double>(sqlite3_value_double(v)) * static_cast<long double>(std::pow(10.0L, scale));
        if (std::fabs(x) > 1e36L) {
            error = QStringLiteral("Arithmetic overflow error converting expression to data type numeric.");
            return std::nullopt;
        }
        return Wide(std::llroundl(x));
    }
    case SQLITE_TEXT: {
        const QString t = text(v).trimmed();
        if (!strictNumber(t)) {
            error = QStringLiteral("Error converting data type nvarchar to numeric.");
            return std::nullopt;
        }
        const long double x = t.toDouble() * std::pow(10.0L, scale);
        return Wide(std::llroundl(x));
    }
    default:
        error = QStringLiteral("Operand data type varbinary is invalid for this operator.");
        return std::nullopt;
    }
}

// From one scale to another, half away from zero when digits are dropped.
Wide rescale(Wide value, int from, int to)
{
    if (to >= from)
        return value * power10(to - from);
    const Wide divisor = power10(from - to);
    Wide quotient = value / divisor;
    const Wide rest = value % divisor;
    if (absolute(rest) * 2 >= divisor)
        quotient += value < 0 ? -1 : 1;
    return quotient;
}

void result(sqlite3_context* context, Wide units, int scale)
{
    if (scale == 0 && absolute(units) <= Wide(INT64_MAX))
        return sqlite3_result_int64(context, qint64(units));
    sqlite3_result_double(context, double(static_cast<long double>(units) / std::pow(10.0L, scale)));
}

// tsql_fixed(op, a, scaleA, b, scaleB, resultScale)
void fixed(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[1]) || isNull(argv[3]))
        return sqlite3_result_null(context);
    const QString op = text(argv[0]);
    const int sa = std::clamp(sqlite3_value_int(argv[2]), 0, kMaxScale);
    const int sb = std::clamp(sqlite3_value_int(argv[4]), 0, kMaxScale);
    const int target = std::clamp(sqlite3_value_int(argv[5]), 0, kMaxScale);
    QString error;
    const auto a = scaled(argv[1], sa, error);
    const auto b = a ? scaled(argv[3], sb, error) : std::nullopt;
    if (!a || !b)
        return resultError(context, error);
    const int common = std::max(sa, sb);
    const Wide x = rescale(*a, sa, common), y = rescale(*b, sb, common);
    const auto overflow = [&] {
        resultError(context, QStringLiteral("Arithmetic overflow error converting expression to data type numeric."));
    };
    switch (op.isEmpty() ? u'?' : op.at(0).unicode()) {
    case u'+':
        return result(context, rescale(x + y, common, target), target);
    case u'-':
        return result(context, rescale(x - y, common, target), target);
    case u'*':
        if (*a != 0 && absolute(*b) > Wide(1) * power10(kMaxScale) / absolute(*a))
            return overflow();
        return result(context, rescale(*a * *b, sa + sb, target), target);
    case u'/': {
        if (*b == 0)
            return resultError(context, QStringLiteral("Divide by zero error encountered."));
        const int shift = target - sa + sb;
        if (shift >= 0) {
            if (absolute(*a) > power10(kMaxScale) / power10(std::min(shift, kMaxScale)))
                return overflow();
            return result(context, (*a * power10(shift)) / *b, target);
        }
        return result(context, *a / (*b * power10(-shift)), target);
    }
    case u'%':
        if (y == 0)
            return resultError(context, QStringLiteral("Divide by zero error encountered."));
        return result(context, rescale(x % y, common, target), target);
    default:
        return resultError(context, QStringLiteral("Unknown operator %1.").arg(op));
    }
}

} // namespace

void registerFixedPointFunctions(sqlite3* db)
{
    sqlite3_create_function(db, "tsql_fixed", 6, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &fixed, nullptr, nullptr);
}

} // namespace kb::db::embedded
