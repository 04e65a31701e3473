/*
 * Writes a date-time by walking the format once. Quoted text is copied, each run of one letter
 * (any case) is handled as a unit by its length, and anything else is copied. afterHour carries
 * over from an hour run, so that a following m or mm gives minutes.
 */
#include "data/FormatDateTime.h"

#include <QLocale>

namespace kb {
namespace {

QString padded(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

int runLength(const QString& format, int from)
{
    // Letters are compared without case, so "Dd" is one run of length 2.
    const QChar letter = format.at(from).toLower();
    int end = from;
    while (end < format.size() && format.at(end).toLower() == letter)
        ++end;
    return end - from;
}

QString dayText(const QDate& date, int length)
{
    const QLocale locale = QLocale::system();
    switch (length) {
    case 1: return QString::number(date.day());
    case 2: return padded(date.day(), 2);
    case 3: return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
    default: return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
    }
}

QString monthText(const QDate& date, int length)
{
    const QLocale locale = QLocale::system();
    switch (length) {
    case 1: return QString::number(date.month());
    case 2: return padded(date.month(), 2);
    case 3: return locale.monthName(date.month(), QLocale::ShortFormat);
    default: return locale.monthName(date.month(), QLocale::LongFormat);
    }
}

QString yearText(const QDate& date, int length)
{
    // y and yy give the last two digits (2024 gives 24); three or more y give four digits.
    return length <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4);
}

QString twoOrOne(int value, int length) { return length >= 2 ? padded(value, 2) : QString::number(value); }

} // namespace

QString FormatDateTime(const QString& format, const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString text;
    bool afterHour = false;
    int at = 0;
    while (at < format.size()) {
        const QChar c = format.at(at);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int close = format.indexOf(c, at + 1);
            // An unclosed quote takes the rest of the format as text.
            const int end = close < 0 ? int(format.size()) : close;
            text += format.mid(at + 1, end - at - 1);
            at = end + 1;
            continue;
        }
        const int length = runLength(format, at);
        switch (c.toLower().unicode()) {
        case 'd': text += dayText(date, length); afterHour = false; break;
        case 'm':
            // Literal characters leave afterHour unchanged, so in "HH:MM" the colon does not break
            // it and MM gives minutes. mmm after an hour is still a month name.
            text += afterHour && length <= 2 ? twoOrOne(time.minute(), length) : monthText(date, length);
            afterHour = false;
            break;
        case 'y': text += yearText(date, length); afterHour = false; break;
        case 'h': text += twoOrOne(time.hour(), length); afterHour = true; break;
        case 'n': text += twoOrOne(time.minute(), length); afterHour = false; break;
        case 's': text += twoOrOne(time.second(), length); afterHour = false; break;
        case 'z': text += length >= 3 ? padded(time.msec(), 3) : QString::number(time.msec()); afterHour = false; break;
        // Other characters are copied as one run and leave afterHour as it was.
        default: text += format.mid(at, length); break;
        }
        at += length;
    }
    return text;
}

} // namespace kb
