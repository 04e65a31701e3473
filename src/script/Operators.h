#pragma once

#include <limits>

#include "script/Value.h"

namespace kb::script::detail {

// The longest text a script may build (a doubling loop would otherwise take
// all memory long before its step budget ran out).
constexpr qsizetype kMaxTextLength = 64 * 1024 * 1024;

enum class BinaryOp {
    Add, Subtract, Multiply, Divide, IntDiv, Mod, And, Or, Xor, Shl, Shr,
    Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
};

enum class UnaryOp { Negate, Plus, Not };

// The operators of the language on variant values: integers stay integers
// (an overflow is an error, not a wrap), "/" always gives a float, texts join
// with "+", a date plus days is a date, and/or/xor/not are logical on booleans
// and bitwise on integers; arithmetic with Null gives Null. Mixing texts and
// numbers is a type error. Failures throw HostError.
Value applyBinary(BinaryOp op, const Value& left, const Value& right);
Value applyUnary(UnaryOp op, const Value& operand);

// "=" as case labels and set membership use it: Null equals only Null.
bool valuesEqual(const Value& left, const Value& right);
// Negative, zero or positive; Null sorts before everything.
int compareValues(const Value& left, const Value& right);

// The integer operators without any failure: false when the operator gives no
// integer (/, comparisons, ...) or the operation fails (overflow, division by
// zero), which the general operators then report.
inline bool integerResult(BinaryOp op, qint64 x, qint64 y, qint64& result)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    switch (op) {
    case BinaryOp::Add:
        if ((y > 0 && x > kMax - y) || (y < 0 && x < kMin - y))
            return false;
        result = x + y;
        return true;
    case BinaryOp::Subtract:
        if ((y < 0 && x > kMax + y) || (y > 0 && x < kMin + y))
            return false;
        result = x - y;
        return true;
    case BinaryOp::Multiply:
        if (x > -3037000499 && x < 3037000499 && y > -3037000499 && y < 3037000499) {
            result = x * y;
            return true;
        }
        return false;
    case BinaryOp::IntDiv:
        if (y == 0 || y == -1)
            return false;
        result = x / y;
        return true;
    case BinaryOp::Mod:
        if (y == 0 || y == -1)
            return false;
        result = x % y;
        return true;
    default:
        return false;
    }
}

// Comparisons of two integers; false when op is no comparison.
inline bool integerComparison(BinaryOp op, qint64 x, qint64 y, bool& result)
{
    switch (op) {
    case BinaryOp::Equal:
        result = x == y;
        return true;
    case BinaryOp::NotEqual:
        result = x != y;
        return true;
    case BinaryOp::Less:
        result = x < y;
        return true;
    case BinaryOp::Greater:
        result = x > y;
        return true;
    case BinaryOp::LessEqual:
        result = x <= y;
        return true;
    case BinaryOp::GreaterEqual:
        result = x >= y;
        return true;
    default:
        return false;
    }
}

QString operatorText(BinaryOp op);

} // namespace kb::script::detail
