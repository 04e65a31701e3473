/*
 * Evaluates the script language's binary and unary operators on Value operands and supplies the
 * equality and ordering used by comparisons. applyBinary sorts each operator into a family
 * (arithmetic, logical, shift, comparison) and hands it to a helper in the anonymous namespace.
 * arithmetic tries an exact 64-bit integer path first and falls back to float, text and date rules
 * only when an operand is not an integer. Every failure leaves through one of the throwing helpers
 * as a HostError, so callers get either a Value or an exception.
 */
#include "script/Operators.h"

#include "script/HostError.h"

#include <limits>

namespace kb::script::detail {

namespace {

using T = Value::Type;
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

[[noreturn]] void notApplicable(BinaryOp op, const Value& left, const Value& right)
{
    // The operator's spelling comes from operatorText, so the wording follows the enum-ordered
    // table at the end of the file.
    throw HostError(QStringLiteral("Type mismatch: operator '%1' cannot be applied to %2 and %3")
                        .arg(operatorText(op), left.typeName(), right.typeName()));
}

[[noreturn]] void incomparable(const Value& left, const Value& right)
{
    throw HostError(QStringLiteral("Type mismatch: %1 and %2 cannot be compared").arg(left.typeName(), right.typeName()));
}

[[noreturn]] void overflow()
{
    throw HostError(QStringLiteral("Integer overflow"));
}

[[noreturn]] void divisionByZero()
{
    // Only this failure passes the extra code EDivByZero alongside its message.
    throw HostError(QStringLiteral("Division by zero"), QStringLiteral("EDivByZero"));
}

bool isNumeric(const Value& value)
{
    // DateTime counts as a number for equality and ordering, so a date compares with an integer or
    // float through toFloat.
    return value.isNumber() || value.type() == T::DateTime;
}

qint64 checkedAdd(qint64 a, qint64 b)
{
    // The limit is tested before adding because signed overflow is undefined in C++. With a = kMax
    // and b = 1, a > kMax - 1 holds and the call throws instead of wrapping.
    if ((b > 0 && a > kMax - b) || (b < 0 && a < kMin - b))
        overflow();
    return a + b;
}

qint64 checkedSubtract(qint64 a, qint64 b)
{
    // This mirrors the addition check: subtracting a negative b moves upward, so a must not exceed
    // kMax + b. With a = kMin and b = 1, a < kMin + 1 holds and the call throws.
    if ((b < 0 && a > kMax + b) || (b > 0 && a < kMin + b))
        overflow();
    return a - b;
}

qint64 checkedMultiply(qint64 a, qint64 b)
{
    // Returning early on a zero factor also keeps the divisions below from dividing by zero.
    if (a == 0 || b == 0)
        return 0;
    // Each sign pairing is checked by dividing a limit by one factor. Positive times positive must
    // keep a <= kMax / b, and a positive a with a negative b must keep b >= kMin / a. Example: a =
    // 2^62 and b = 2 give kMax / 2 = 2^62 - 1, so a does not fit and overflow() throws.
    const bool fits = a > 0 ? (b > 0 ? a <= kMax / b : b >= kMin / a) : (b > 0 ? a >= kMin / b : a >= kMax / b);
    if (!fits)
        overflow();
    return a * b;
}

Value add(const Value& a, const Value& b)
{
    if (a.type() == T::String && b.type() == T::String) {
        // The combined length is checked before joining, so an oversized text is never built.
        if (a.toStringRef().size() + b.toStringRef().size() > kMaxTextLength)
            throw HostError(QStringLiteral("Text longer than %1 characters").arg(kMaxTextLength));
        return a.toStringRef() + b.toStringRef();
    }
    // Adding days to a date keeps the DateTime type in either operand order, and the day count may
    // be fractional.
    if (a.type() == T::DateTime && b.isNumber())
        return DateTime{a.toFloat() + b.toFloat()};
    if (a.isNumber() && b.type() == T::DateTime)
        return DateTime{a.toFloat() + b.toFloat()};
    // This is reached only when at least one side is a float, since arithmetic already handled two
    // integers.
    if (a.isNumber() && b.isNumber())
        return a.toFloat() + b.toFloat();
    notApplicable(BinaryOp::Add, a, b);
}

Value subtract(const Value& a, const Value& b)
{
    // The difference of two dates is a plain float number of days, while date minus number stays a
    // date. A number minus a date matches none of these cases and is rejected.
    if (a.type() == T::DateTime && b.type() == T::DateTime)
        return a.toFloat() - b.toFloat();
    if (a.type() == T::DateTime && b.isNumber())
        return DateTime{a.toFloat() - b.toFloat()};
    if (a.isNumber() && b.isNumber())
        return a.toFloat() - b.toFloat();
    notApplicable(BinaryOp::Subtract, a, b);
}

Value arithmetic(BinaryOp op, const Value& a, const Value& b)
{
    // Two integers stay exact: add, subtract and multiply throw on overflow rather than wrap.
    if (a.isInteger() && b.isInteger()) {
        const qint64 x = a.integerUnchecked();
        const qint64 y = b.integerUnchecked();
        switch (op) {
        case BinaryOp::Add:
            return checkedAdd(x, y);
        case BinaryOp::Subtract:
            return checkedSubtract(x, y);
        case BinaryOp::Multiply:
            return checkedMultiply(x, y);
        case BinaryOp::Divide:
            if (y == 0)
                divisionByZero();
            // Dividing two integers always yields a float: 7 / 2 gives 3.5.
            return double(x) / double(y);
        case BinaryOp::IntDiv:
            if (y == 0)
                divisionByZero();
            // kMin div -1 would be kMax + 1, which has no 64-bit value.
            if (x == kMin && y == -1)
                overflow();
            return x / y;
        case BinaryOp::Mod:
            if (y == 0)
                divisionByZero();
            // Any integer mod -1 is 0, and answering directly avoids kMin % -1, which is undefined
            // in C++.
            return y == -1 ? qint64(0) : x % y;
        default:
            break;
        }
    }
    // Null is checked only after the integer path, and any Null operand then makes the result
    // Null, even for div and mod. Non-integer div and mod otherwise fall to the default error.
    if (a.isNull() || b.isNull())
        return Value();
    switch (op) {
    case BinaryOp::Add:
        return add(a, b);
    case BinaryOp::Subtract:
        return subtract(a, b);
    case BinaryOp::Multiply:
        if (!a.isNumber() || !b.isNumber())
            notApplicable(op, a, b);
        return a.toFloat() * b.toFloat();
    case BinaryOp::Divide:
        if (!a.isNumber() || !b.isNumber())
            notApplicable(op, a, b);
        // A float zero divisor is rejected too, so 1.5 / 0.0 throws instead of giving infinity.
        if (b.toFloat() == 0)
            divisionByZero();
        return a.toFloat() / b.toFloat();
    default:
        notApplicable(op, a, b);
    }
}

Value logical(BinaryOp op, const Value& a, const Value& b)
{
    // Booleans combine logically and integers bitwise. Any other pairing, including one boolean
    // with one integer, is a type error.
    if (a.isBoolean() && b.isBoolean()) {
        const bool x = a.toBoolean();
        const bool y = b.toBoolean();
        // Any op other than And or Or is taken as Xor, which for booleans is inequality.
        return op == BinaryOp::And ? (x && y) : op == BinaryOp::Or ? (x || y) : (x != y);
    }
    if (a.isInteger() && b.isInteger()) {
        const qint64 x = a.toInteger();
        const qint64 y = b.toInteger();
        return op == BinaryOp::And ? (x & y) : op == BinaryOp::Or ? (x | y) : (x ^ y);
    }
    notApplicable(op, a, b);
}

Value shift(BinaryOp op, const Value& a, const Value& b)
{
    if (!a.isInteger() || !b.isInteger())
        notApplicable(op, a, b);
    const qint64 count = b.toInteger();
    // Counts outside 0..63 give 0, which avoids C++'s undefined shift. A negative count does not
    // shift the other way.
    if (count < 0 || count >= 64)
        return qint64(0);
    // Shifting the unsigned bit pattern makes shr fill with zeros: -8 shr 1 gives
    // 0x7FFFFFFFFFFFFFFC, not -4.
    const auto bits = quint64(a.toInteger());
    return qint64(op == BinaryOp::Shl ? bits << count : bits >> count);
}

} // namespace

Value applyBinary(BinaryOp op, const Value& left, const Value& right)
{
    switch (op) {
    case BinaryOp::Add:
    case BinaryOp::Subtract:
    case BinaryOp::Multiply:
    case BinaryOp::Divide:
    case BinaryOp::IntDiv:
    case BinaryOp::Mod:
        return arithmetic(op, left, right);
    case BinaryOp::And:
    case BinaryOp::Or:
    case BinaryOp::Xor:
        return logical(op, left, right);
    case BinaryOp::Shl:
    case BinaryOp::Shr:
        return shift(op, left, right);
    // Mismatched kinds make valuesEqual and compareValues throw, so "=" between a text and a
    // number raises an error instead of giving false.
    case BinaryOp::Equal:
        return valuesEqual(left, right);
    case BinaryOp::NotEqual:
        return !valuesEqual(left, right);
    case BinaryOp::Less:
        return compareValues(left, right) < 0;
    case BinaryOp::Greater:
        return compareValues(left, right) > 0;
    case BinaryOp::LessEqual:
        return compareValues(left, right) <= 0;
    case BinaryOp::GreaterEqual:
        return compareValues(left, right) >= 0;
    }
    return {};
}

Value applyUnary(UnaryOp op, const Value& operand)
{
    // On booleans 'not' is logical, and on integers it is the bitwise complement: not 5 gives -6.
    if (op == UnaryOp::Not) {
        if (operand.isBoolean())
            return !operand.toBoolean();
        if (operand.isInteger())
            return ~operand.toInteger();
        throw HostError(QStringLiteral("Type mismatch: operator 'not' cannot be applied to %1").arg(operand.typeName()));
    }
    // Null passes through + and - unchanged, matching arithmetic with Null.
    if (operand.isNull())
        return operand;
    if (operand.isInteger()) {
        if (op == UnaryOp::Plus)
            return operand;
        // -kMin has no 64-bit value.
        if (operand.toInteger() == kMin)
            overflow();
        return -operand.toInteger();
    }
    // Only Float and Integer accept unary + and -, so a DateTime falls through to the error.
    if (operand.type() == T::Float)
        return op == UnaryOp::Plus ? operand : Value(-operand.toFloat());
    throw HostError(QStringLiteral("Type mismatch: operator '%1' cannot be applied to %2")
                        .arg(op == UnaryOp::Plus ? QStringLiteral("+") : QStringLiteral("-"), operand.typeName()));
}

bool valuesEqual(const Value& left, const Value& right)
{
    // Null equals only Null, and a single Null side gives false rather than an error.
    if (left.isNull() || right.isNull())
        return left.isNull() && right.isNull();
    if (left.isInteger() && right.isInteger())
        return left.integerUnchecked() == right.integerUnchecked();
    // Mixed integer, float and date operands compare as doubles, so 1 = 1.0 is true.
    if (isNumeric(left) && isNumeric(right))
        return left.toFloat() == right.toFloat();
    // Values of different kinds, and any arrays, throw instead of comparing unequal.
    if (left.type() != right.type() || left.type() == T::Array)
        incomparable(left, right);
    return left == right;
}

int compareValues(const Value& left, const Value& right)
{
    if (left.isNull() || right.isNull())
        return left.isNull() == right.isNull() ? 0 : (left.isNull() ? -1 : 1);
    if (left.isInteger() && right.isInteger()) {
        const qint64 x = left.integerUnchecked();
        const qint64 y = right.integerUnchecked();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (isNumeric(left) && isNumeric(right)) {
        const double x = left.toFloat();
        const double y = right.toFloat();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (left.type() == T::String && right.type() == T::String)
        return left.toStringRef().compare(right.toStringRef());
    if (left.isBoolean() && right.isBoolean())
        return int(left.toBoolean()) - int(right.toBoolean());
    incomparable(left, right);
}

QString operatorText(BinaryOp op)
{
    // The table is indexed by the enum's integer value, so its entries must keep BinaryOp's
    // declaration order.
    static const char* const texts[] = {"+", "-", "*", "/", "div", "mod", "and", "or", "xor", "shl", "shr",
                                        "=", "<>", "<", ">", "<=", ">="};
    return QString::fromLatin1(texts[int(op)]);
}

} // namespace kb::script::detail
