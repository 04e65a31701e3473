/*
 * Converts raw engine values to QVariant, with date-times held as a wall clock in ms since
 * 1970-01-01 plus either a fixed offset or kZoneRule.
 */
#include "db/RawValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace kb::db {
namespace {

constexpr qint64 kMsPerDay = 86400000;
constexpr qint64 kJulianDayOf1970 = 2440588;

} // namespace

qint64 wallClockMs(QDate date, QTime time)
{
    // For example, 1970-01-02 00:00:01 gives 1 * 86400000 + 1000 = 86401000.
    return (date.toJulianDay() - kJulianDayOf1970) * kMsPerDay + time.msecsSinceStartOfDay();
}

QDateTime dateTimeOfWallClock(qint64 wallClockMs, qint32 utcOffset)
{
    if (utcOffset != RawValue::kZoneRule)
        return QDateTime::fromMSecsSinceEpoch(wallClockMs - qint64(utcOffset) * 1000, Qt::OffsetFromUTC, utcOffset);
    qint64 days = wallClockMs / kMsPerDay;
    qint64 ms = wallClockMs % kMsPerDay;
    // Integer division truncates toward zero, so before 1970 the day is moved back one. For
    // example, -1 ms gives day -1 and 86399999 ms, which is 1969-12-31 23:59:59.999.
    if (ms < 0) {
        --days;
        ms += kMsPerDay;
    }
    // Built from a date and time alone, the result is in local time, which settles the offset.
    return QDateTime(QDate::fromJulianDay(days + kJulianDayOf1970), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QVariant variantOf(const RawValue& raw)
{
    switch (raw.kind) {
    case RawValue::Kind::Null:
        return {};
    case RawValue::Kind::Integer:
        return QVariant(qlonglong(raw.integer));
    case RawValue::Kind::Float:
        return QVariant(raw.real);
    case RawValue::Kind::Boolean:
        return QVariant(raw.integer != 0);
    case RawValue::Kind::Text:
        return QString::fromUtf8(raw.data, raw.size);
    case RawValue::Kind::Blob:
        return QByteArray(raw.data, raw.size);
    case RawValue::Kind::DateTime:
        return dateTimeOfWallClock(raw.integer, raw.utcOffset);
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace kb::db
