#pragma once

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

QString operatorText(BinaryOp op);

} // namespace kb::script::detail
