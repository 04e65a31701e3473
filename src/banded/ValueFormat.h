#pragma once

#include "banded/DesignModel.h"

#include <QString>
#include <QVariant>

namespace kb::banded {

// The text of an expression's value in a memo with the display format:
// numbers by a C format ("%2.2f", "%2.0n" with thousands separators, "%d",
// "%g") or a picture ("#,##0.00"); dates and times by a format in the designs'
// letters ("dd.mm.yyyy", "hh:mm", "nn" for minutes). Without a format a date
// shows as the locale's short date (with the time when it has one) and a
// number as written. NULL shows as nothing.
QString FormatValue(const QVariant& value, const DisplayFormat& format);

// A date format of the designs ("dd.mm.yyyy hh:nn", "HH:MM") as Qt writes it.
QString QtDateFormat(const QString& designFormat);

} // namespace kb::banded
