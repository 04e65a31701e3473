#pragma once

#include <QVariant>
#include <QtGlobal>
#include <limits>

namespace kb::db {

// A value of a cursor's current row as the engine holds it, for readers that
// keep rows themselves: nothing is allocated to read it, and texts and blobs
// point into the engine's buffers, valid until the cursor moves.
struct RawValue {
    enum class Kind : quint8 { Null, Integer, Float, Boolean, Text, Blob, DateTime };
    // A date-time on a day when the clocks change: the time zone places it.
    static constexpr qint32 kZoneRule = std::numeric_limits<qint32>::min();

    Kind kind = Kind::Null;
    qint64 integer = 0;           // Integer, Boolean (0 or 1); DateTime: the wall clock in ms since 1970-01-01
    double real = 0;              // Float
    const char* data = nullptr;   // Text (UTF-8) and Blob bytes
    qint32 size = 0;              // bytes of data
    qint32 utcOffset = 0;         // DateTime: seconds east of UTC, or kZoneRule
};

// The value as Cursor::value gives it.
QVariant variantOf(const RawValue& raw);

// The wall clock of a date and time in ms since 1970-01-01, and back.
qint64 wallClockMs(QDate date, QTime time);
QDateTime dateTimeOfWallClock(qint64 wallClockMs, qint32 utcOffset);

} // namespace kb::db
