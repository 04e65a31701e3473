#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace kb {

// Dates and times as the computer's regional settings write them, for the
// texts the program stores where people read them: log sections and keys, the
// SAAT column of LOG, Jet literals, file names of dated logs.

// The short date ("05.03.2026" on a Turkish computer).
QString ShortDateText(const QDate& date);
// The time of day with seconds, without a time zone.
QString TimeText(const QTime& time);
// The short date, a blank and the time.
QString DateTimeText(const QDateTime& moment);
// A text usable as part of a file name: path separators become ".".
QString FileNameSafe(const QString& text);

} // namespace kb
