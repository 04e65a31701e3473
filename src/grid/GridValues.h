#pragma once

#include "data/SqlLiterals.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace kb::data {
class Field;
}

namespace kb::grid {

// How a column's values are compared and written into SQL.
enum class ValueKind {
    Text,
    WholeNumber,  // integers: written quoted
    Decimal,      // BCD: a number, quoted
    Float,        // float and money: a plain number with a "." point
    Boolean,      // '0' false; true '-1' for Jet, '1' for SQL Server (which reads '-1' as 1 too)
    Date,
    TimeOfDay,    // a date-time column shown as "HH:MM": compared by hour and minute
    Binary,       // pictures: never compared
};

ValueKind valueKind(const data::Field& field);

// Values as people type them or the grid holds them, read for a kind of
// column; nothing when the value does not read as one.
std::optional<qlonglong> readWholeNumber(const QVariant& value);
// Accepts a decimal comma as well as a point.
std::optional<double> readNumber(const QVariant& value);
std::optional<bool> readBoolean(const QVariant& value);
// dd.MM.yyyy (with an optional time), yyyy-MM-dd, or the computer's short date.
std::optional<QDateTime> readDate(const QVariant& value);
// H:mm or HH:mm:ss, or the time part of a date-time.
std::optional<QTime> readTimeOfDay(const QVariant& value);

// The value read for its kind as an SQL literal; nothing when it does not read.
std::optional<QString> sqlLiteral(const QVariant& value, ValueKind kind, SqlDialect dialect);

// The value converted for a column of that kind (what the filter row stores
// for a typed text); nothing when it does not read.
std::optional<QVariant> typedValue(const QVariant& value, ValueKind kind);

} // namespace kb::grid
