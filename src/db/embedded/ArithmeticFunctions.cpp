// +, -, *, / and % as SQL Server applies them: the kinds of the two values
// decide between joining texts, adding days to a date and arithmetic, and a
// text meeting a number must read as that number or the statement fails.
#include "db/tsql/DateText.h"
#include "db/embedded/SqlFunctions.h"
#include "db/embedded/SqlValues.h"

#include <cmath>
#include <limits>

namespace kb::db::embedded {
namespace {

using namespace values;

// The kinds an operand can take once classified; Date is a text in the stored date form that
// parses.
enum class Kind { Null, Integer, Real, Date, Text, Blob };

struct Operand {
    Kind kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QDateTime date;
    QString text;

    bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
    double asReal() const { return kind == Kind::Integer ? double(integer) : real; }
};

// A text in the stored date form becomes Date but keeps its text, which date concatenation below
// uses. Other texts stay Text. Blob keeps no bytes, because apply only refuses blobs.
Operand classify(sqlite3_value* v)
{
    Operand o;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        o.kind = Kind::Integer;
        o.integer = sqlite3_value_int64(v);
        break;
    case SQLITE_FLOAT:
        o.kind = Kind::Real;
        o.real = sqlite3_value_double(v);
        break;
    case SQLITE_BLOB:
        o.kind = Kind::Blob;
        break;
    default:
        o.text = text(v);
        if (tsql::datetext::isStoredForm(o.text)) {
            if (const auto date = tsql::datetext::parseStored(o.text)) {
                o.kind = Kind::Date;
                o.date = *date;
                break;
            }
        }
        o.kind = Kind::Text;
        break;
    }
    return o;
}

// Converts a text operand to the kind of the number it meets.
bool convertText(Operand& o, Kind target, QString& error)
{
    // The target is Integer or Real here, since apply has already handled nulls, blobs, dates and
    // text pairs. For example, '5' + 2 gives 7, while a text that strictInteger rejects fails with
    // the int conversion error.
    if (target == Kind::Integer) {
        if (const auto value = strictInteger(o.text)) {
            o.kind = Kind::Integer;
            o.integer = *value;
            return true;
        }
        error = conversionFailed(o.text, "int");
        return false;
    }
    // Against a Real, the text may read as any number: '1.5' + 2.0 gives 3.5.
    if (const auto value = strictNumber(o.text)) {
        o.kind = Kind::Real;
        o.real = *value;
        return true;
    }
    error = QStringLiteral("Error converting data type nvarchar to float.");
    return false;
}

const char* operatorName(char op)
{
    switch (op) {
    case '+': return "add";
    case '-': return "subtract";
    case '*': return "multiply";
    case '/': return "divide";
    // Any other character names modulo; only the five registered operators reach here.
    default: return "modulo";
    }
}

QString invalidOperand(const char* type, char op)
{
    return QStringLiteral("Operand data type %1 is invalid for %2 operator.").arg(QLatin1String(type), QLatin1String(operatorName(op)));
}

void numeric(sqlite3_context* context, char op, const Operand& a, const Operand& b)
{
    if (a.kind == Kind::Integer && b.kind == Kind::Integer) {
        const qint64 x = a.integer, y = b.integer;
        qint64 r = 0;
        switch (op) {
        case '+':
            // Checked before adding so that the signed sum is never formed out of range. For
            // example, x = max and y = 1 fail, since max > max - 1.
            if ((y > 0 && x > std::numeric_limits<qint64>::max() - y) || (y < 0 && x < std::numeric_limits<qint64>::min() - y))
                return resultError(context, QStringLiteral("Arithmetic overflow error converting expression to data type bigint."));
            r = x + y;
            break;
        case '-':
            // The mirror test for subtraction: x = max and y = -1 fail, since max > max + (-1).
            if ((y < 0 && x > std::numeric_limits<qint64>::max() + y) || (y > 0 && x < std::numeric_limits<qint64>::min() + y))
                return resultError(context, QStringLiteral("Arithmetic overflow error converting expression to data type bigint."));
            r = x - y;
            break;
        case '*':
            r = x * y;
            break;
        case '/':
        case '%':
            if (y == 0)
                return resultError(context, QStringLiteral("Divide by zero error encountered."));
            // C++ division truncates toward zero and % takes the dividend's sign, so -7 / 2 gives
            // -3 and -7 % 2 gives -1.
            r = op == '/' ? x / y : x % y;
            break;
        }
        sqlite3_result_int64(context, r);
        return;
    }
    // Any Real operand makes both sides doubles.
    const double x = a.asReal(), y = b.asReal();
    switch (op) {
    case '+': sqlite3_result_double(context, x + y); return;
    case '-': sqlite3_result_double(context, x - y); return;
    case '*': sqlite3_result_double(context, x * y); return;
    default:
        // Covers both / and %, which refuse a zero divisor.
        if (y == 0)
            return resultError(context, QStringLiteral("Divide by zero error encountered."));
        sqlite3_result_double(context, op == '/' ? x / y : std::fmod(x, y));
    }
}

// Turns a day count back into a date and returns it as text in the stored form.
void dateResult(sqlite3_context* context, double days) { resultText(context, tsql::datetext::format(tsql::datetext::fromDays(days))); }

void apply(sqlite3_context* context, char op, sqlite3_value** argv)
{
    Operand a = classify(argv[0]);
    Operand b = classify(argv[1]);
    // NULL is checked before any type test, so NULL + a blob gives NULL rather than an error.
    if (a.kind == Kind::Null || b.kind == Kind::Null) {
        sqlite3_result_null(context);
        return;
    }
    if (a.kind == Kind::Blob || b.kind == Kind::Blob)
        return resultError(context, invalidOperand("varbinary", op));

    const bool aText = a.kind == Kind::Text || a.kind == Kind::Date;
    const bool bText = b.kind == Kind::Text || b.kind == Kind::Date;
    if (a.kind == Kind::Date || b.kind == Kind::Date) {
        // Dates count as days from 1900 in sums and differences.
        const bool otherIsText = (a.kind == Kind::Text) || (b.kind == Kind::Text);
        // Date + text joins the two texts, with the date in its stored form. Any other operator
        // with a text fails, as do *, / and % between dates and numbers.
        if (op == '+' && otherIsText) {
            resultText(context, a.text + b.text);
            return;
        }
        if ((op != '+' && op != '-') || otherIsText)
            return resultError(context, invalidOperand(otherIsText ? "nvarchar" : "datetime", op));
        // Each side becomes a day count, so date + 1 gives the next day, and date - date also
        // comes back as a date text built from the day difference.
        const double x = a.kind == Kind::Date ? tsql::datetext::toDays(a.date) : a.asReal();
        const double y = b.kind == Kind::Date ? tsql::datetext::toDays(b.date) : b.asReal();
        dateResult(context, op == '+' ? x + y : x - y);
        return;
    }
    // Dates were handled above, so both sides are plain texts here, and only + joins them.
    if (aText && bText) {
        if (op == '+') {
            resultText(context, a.text + b.text);
            return;
        }
        return resultError(context, invalidOperand("nvarchar", op));
    }
    QString error;
    // At most one side is Text here, and it takes the other side's number kind. After a converts,
    // b is a number, so the second test is skipped.
    if (a.kind == Kind::Text && !convertText(a, b.kind, error))
        return resultError(context, error);
    if (b.kind == Kind::Text && !convertText(b, a.kind, error))
        return resultError(context, error);
    numeric(context, op, a, b);
}

// One callback per operator, with the operator fixed at compile time.
template <char Op>
void operatorFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    apply(context, Op, argv);
}

} // namespace

void registerArithmeticFunctions(sqlite3* db)
{
    // Deterministic, because the result depends only on the two arguments, so SQLite may evaluate
    // a call once for constant arguments.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tsql_add", 2, flags, nullptr, &operatorFunction<'+'>, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_subtract", 2, flags, nullptr, &operatorFunction<'-'>, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_multiply", 2, flags, nullptr, &operatorFunction<'*'>, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_divide", 2, flags, nullptr, &operatorFunction<'/'>, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_modulo", 2, flags, nullptr, &operatorFunction<'%'>, nullptr, nullptr);
}

} // namespace kb::db::embedded
