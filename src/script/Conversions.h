#pragma once

#include "script/FormatSettings.h"
#include "script/Value.h"

#include <optional>

namespace kb::script::detail {

// The type a variable is declared with; what it holds after an assignment.
enum class VarType { Variant, Integer, Float, String, Boolean, DateTime };

QString typeName(VarType type);
// What an undeclared-yet variable of the type holds: 0, 0.0, '', False, 0 days, Null.
Value defaultValue(VarType type);
// The value converted for a variable of the type, the way a variant converts
// (a text of digits becomes an integer, a whole float an integer); throws
// HostError when it cannot.
Value coerce(Value value, VarType type, const FormatSettings& formats);

// VarToStr: Null is '', booleans True/False, numbers and dates by the settings.
QString textOf(const Value& value, const FormatSettings& formats);
// FloatToStr: up to 15 significant digits, exponent form for very large or small numbers.
QString floatText(double value, const FormatSettings& formats);
QString dateText(DateTime value, const FormatSettings& formats);
QString timeText(DateTime value, const FormatSettings& formats);
// DateTimeToStr: the date, and the time unless it is midnight.
QString dateTimeText(DateTime value, const FormatSettings& formats);

std::optional<qint64> parseInteger(const QString& text);
std::optional<double> parseFloat(const QString& text, const FormatSettings& formats);
// A date in the order of the short date format, with any separator; a
// two-digit year is in 1950..2049. With allowTime, "hh:nn[:ss]" may follow.
std::optional<DateTime> parseDate(const QString& text, const FormatSettings& formats, bool allowTime);

} // namespace kb::script::detail
