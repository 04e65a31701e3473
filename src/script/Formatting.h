#pragma once

#include "script/FormatSettings.h"
#include "script/Value.h"

namespace kb::script::detail {

// FormatFloat: "0" a digit always written, "#" a digit written when needed,
// "." the decimal separator, "," thousands grouping, quoted text kept; up to
// three sections "positive;negative;zero". Text around the digits is kept.
QString formatFloat(const QString& pattern, double value, const FormatSettings& formats);

// FormatDateTime with Delphi's letters: d dd ddd dddd ddddd, m mm mmm mmmm
// (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, am/pm,
// c, t, tt, "/" and ":" as the separators, quoted text kept.
QString formatDateTime(const QString& pattern, DateTime value, const FormatSettings& formats);

// Format: %[index:][-][width][.precision]type with d u x s f n e g and %%.
// Throws HostError naming the directive when an argument does not fit.
QString formatText(const QString& pattern, const ValueList& args, const FormatSettings& formats);

} // namespace kb::script::detail
