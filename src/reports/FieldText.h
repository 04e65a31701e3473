#pragma once

#include "db/FieldType.h"

#include <QString>
#include <optional>

namespace kb::data {
class DataSet;
class Field;
} // namespace kb::data

namespace kb::reports {

// What a template field span and its value have in common in plain and
// detail lines.

enum class Alignment { Left, Right, Centre };

// A field span "[...]" of a template line: the positions of its brackets.
struct FieldSpan {
    qsizetype open = 0;
    qsizetype close = 0;
    qsizetype width() const { return close - open + 1; }
};

// The next span starting at or after From; nullopt when there is none. A "["
// without a "]" after it throws TextReportError naming the line.
std::optional<FieldSpan> NextFieldSpan(const QString& line, qsizetype from);

// The value fitted to the span's width: a long value loses its end; right
// alignment pads on the left, centring pads half the room (rounded up) on the
// left; blanks then fill the width. "[" and "]" in the value become blanks.
QString FitToWidth(const QString& value, qsizetype width, Alignment alignment);

// A number with thousands separators and the decimals, in the regional format.
QString FormatReportNumber(double number, int decimals);

// " (B)" for a positive value (debit), " (-)" for zero, " (A)" for a negative one (credit).
QString DebitCreditMark(double value);

// "*M" multiplies by a million, "/M" divides by it. Takes them out of the
// field text (blanked in place).
struct Scaling {
    bool multiply = false;
    bool divide = false;
    static Scaling takeFrom(QString& fieldText);
    double apply(double value) const;
};

// The field a template name addresses: by name, or by its zero-based number
// for a name ".n"; null when there is none.
data::Field* FindReportField(const data::DataSet* dataSet, const QString& name);

// Numeric in plain lines: a floating-point or currency field (decimal
// columns count as floating point). In detail lines whole numbers count as well.
bool IsPlainNumeric(db::FieldType type);
bool IsDetailNumeric(db::FieldType type);

// A name holding "SAAT" or "TIME" prints hours and minutes only.
bool IsTimeName(const QString& name);
// "HH:MM" of a time field: its date-time value, else the five characters of
// its text that start two before the first ":".
QString HourMinuteText(const data::Field& field);

} // namespace kb::reports
