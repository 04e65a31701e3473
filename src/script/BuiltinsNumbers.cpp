// Number routines of the script library.
#include "script/Builtins.h"
#include "script/Conversions.h"
#include "script/Execution.h"
#include "script/Formatting.h"
#include "script/HostError.h"
#include "script/Operators.h"

#include <cmath>
#include <limits>

namespace kb::script::detail {

namespace {

// Dates count as numbers here, as in Delphi: Trunc(Now) is today.
double number(const Value& value)
{
    // Only what isNumber accepts, plus DateTime values, pass; text, Boolean, Null and the rest
    // throw a type mismatch instead of being converted.
    if (!value.isNumber() && value.type() != Value::Type::DateTime)
        throw HostError(QStringLiteral("Type mismatch: a number expected but %1 found").arg(value.typeName()));
    return value.toFloat();
}

qint64 toInteger(double value)
{
    // 9.2e18 lies just below the qint64 maximum of about 9.22e18, so the cast below cannot
    // overflow; NaN and the infinities are refused as well. Trunc(1e19) therefore throws rather
    // than wrapping.
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        throw HostError(QStringLiteral("Invalid floating point operation: %1 is no integer").arg(value));
    return qint64(value);
}

Value floatToStr(Execution& exec, const Value* args)
{
    return floatText(number(args[0]), exec.formats());
}

Value strToFloat(Execution& exec, const Value* args)
{
    const QString& text = args[0].toStringRef();
    // parseFloat follows the script's decimal separator, so in a comma setting '1,5' parses and
    // '1.5' does not.
    if (const auto parsed = parseFloat(text, exec.formats()))
        return *parsed;
    throw HostError(QStringLiteral("'%1' is not a valid floating point value").arg(text), QStringLiteral("EConvertError"));
}

Value strToFloatDef(Execution& exec, const Value* args)
{
    const auto parsed = parseFloat(args[0].toStringRef(), exec.formats());
    // The default is checked only when the text fails to parse; a default that is neither a number
    // nor a date then raises a type mismatch.
    return parsed ? *parsed : number(args[1]);
}

Value formatFloatBuiltin(Execution& exec, const Value* args)
{
    return formatFloat(args[0].toStringRef(), number(args[1]), exec.formats());
}

// Banker's rounding, as Delphi's Round: 2.5 gives 2, 3.5 gives 4.
Value round(Execution&, const Value* args)
{
    // Integers return unchanged, so values beyond the 53-bit precision of a double are not altered
    // by a round trip through floating point.
    if (args[0].isInteger())
        return args[0];
    // std::nearbyint follows the current rounding mode, which by default rounds halves to even;
    // the result then goes through the same overflow check as Trunc.
    return toInteger(std::nearbyint(number(args[0])));
}

Value trunc(Execution&, const Value* args)
{
    if (args[0].isInteger())
        return args[0];
    return toInteger(std::trunc(number(args[0])));
}

Value abs(Execution&, const Value* args)
{
    if (args[0].isInteger()) {
        const qint64 value = args[0].toInteger();
        // The qint64 minimum has no positive counterpart, so negating it would overflow; it is
        // reported instead.
        if (value == std::numeric_limits<qint64>::min())
            throw HostError(QStringLiteral("Integer overflow"));
        return value < 0 ? -value : value;
    }
    return std::abs(number(args[0]));
}

Value intPart(Execution&, const Value* args)
{
    // Unlike Trunc the result stays a float, so huge values do not throw: Int(-2.7) gives -2.0.
    return std::trunc(number(args[0]));
}

Value frac(Execution&, const Value* args)
{
    const double value = number(args[0]);
    // The fraction keeps the sign of the value: Frac(-2.75) gives -0.75.
    return value - std::trunc(value);
}

Value sqrt(Execution&, const Value* args)
{
    const double value = number(args[0]);
    if (value < 0)
        throw HostError(QStringLiteral("Invalid floating point operation: square root of %1").arg(value));
    return std::sqrt(value);
}

Value sqr(Execution&, const Value* args)
{
    // Integer arguments go through the script's own multiplication, so the result stays an
    // integer.
    if (args[0].isInteger())
        return applyBinary(BinaryOp::Multiply, args[0], args[0]);
    const double value = number(args[0]);
    return value * value;
}

const Builtin kTable[] = {
    {"FloatToStr", 1, 1, true, floatToStr},
    {"StrToFloat", 1, 1, true, strToFloat},
    {"StrToFloatDef", 2, 2, true, strToFloatDef},
    {"FormatFloat", 2, 2, true, formatFloatBuiltin},
    {"Round", 1, 1, true, round},
    {"Trunc", 1, 1, true, trunc},
    {"Abs", 1, 1, true, abs},
    {"Int", 1, 1, true, intPart},
    {"Frac", 1, 1, true, frac},
    {"Sqrt", 1, 1, true, sqrt},
    {"Sqr", 1, 1, true, sqr},
};

} // namespace

BuiltinTable numberBuiltins()
{
    return {kTable, int(std::size(kTable))};
}

} // namespace kb::script::detail
