#pragma once

#include <QDateTime>
#include <QString>

namespace kb {

// A date-time written with a format in the framework's own notation, the one
// callers pass to TimeSql and stored reports use (letters in any case):
//   d dd / ddd dddd   day / short and long day name
//   m mm / mmm mmmm   month / short and long month name; m or mm right after an
//                     hour (h, hh) means minutes, so "HH:MM:SS" is a time
//   yy yyyy           year in two or four digits
//   h hh  n nn  s ss  hours, minutes, seconds
//   z zzz             milliseconds
//   '...' "..."       text written as it stands
// Every other character is written as it stands.
QString FormatDateTime(const QString& format, const QDateTime& moment);

} // namespace kb
