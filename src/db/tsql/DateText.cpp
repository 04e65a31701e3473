/*
 * Converts SQL Server date texts and day counts to QDateTime values labelled UTC, and back. parse
 * tries a fixed order of forms: empty text, the stored form and its variants, a time alone,
 * 'yyyyMMdd', then numbers joined by one separator, read in the order the style gives. format
 * writes the stored form, and formatStyle writes CONVERT's styles. fromDays and toDays count
 * milliseconds from 1900-01-01.
 */
#include "db/tsql/DateText.h"

#include <QRegularExpression>
#include <cmath>

namespace kb::db::tsql::datetext {
namespace {

const QDateTime& epoch()
{
    static const QDateTime value(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    return value;
}

// Returns -1 as soon as one of the count characters is not a digit; the caller must keep from +
// count inside the text.
int digits(const QString& text, qsizetype from, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(from + i);
        if (!c.isDigit())
            return -1;
        value = value * 10 + c.digitValue();
    }
    return value;
}

// Out-of-range parts, such as month 13 or hour 24, give nullopt rather than an invalid QDateTime.
std::optional<QDateTime> make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, ms);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// Reads " hh:mm[:ss[.fff]]" (or "Thh:mm...") at the end of a date part.
bool parseTime(const QString& rest, int& hour, int& minute, int& second, int& ms)
{
    // The time needs a leading blank or "T", 1 or 2 hour digits, 2 minute digits, and optionally
    // seconds, 1 to 3 fraction digits and AM/PM.
    static const QRegularExpression pattern(
        QStringLiteral("^[ T](\\d{1,2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3}))?)?\\s*(AM|PM)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // A blank rest means a date without a time; the outputs keep the values the caller set.
    if (rest.trimmed().isEmpty())
        return true;
    const auto m = pattern.match(rest);
    if (!m.hasMatch())
        return false;
    hour = m.captured(1).toInt();
    minute = m.captured(2).toInt();
    second = m.captured(3).toInt();
    const QString fraction = m.captured(4);
    // The fraction is padded on the right to milliseconds: ".5" gives "500" and 500 ms, ".05"
    // gives "050" and 50 ms.
    ms = fraction.isEmpty() ? 0 : QString(fraction + QStringLiteral("00")).left(3).toInt();
    const QString half = m.captured(5).toUpper();
    // Twelve-hour reading: "1:30 PM" gives 13, "12:15 AM" gives 0 and "12:00 PM" stays 12; an hour
    // out of range is left for make to reject.
    if (half == QLatin1String("PM") && hour < 12)
        hour += 12;
    else if (half == QLatin1String("AM") && hour == 12)
        hour = 0;
    return true;
}

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
QString three(int v) { return QStringLiteral("%1").arg(v, 3, 10, QLatin1Char('0')); }
QString four(int v) { return QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0')); }

} // namespace

// Always writes all 23 characters, for example 1900-01-01 00:00:00.000 for the epoch.
QString format(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    return four(d.year()) + u'-' + two(d.month()) + u'-' + two(d.day()) + u' ' + two(t.hour()) + u':'
           + two(t.minute()) + u':' + two(t.second()) + u'.' + three(t.msec());
}

bool isStoredForm(const QString& text)
{
    // Only the shape is checked here; the digit ranges are checked later by make.
    if (text.size() != 23)
        return false;
    static const char shape[] = "dddd-dd-dd dd:dd:dd.ddd";
    for (int i = 0; i < 23; ++i) {
        const QChar c = text.at(i);
        if (shape[i] == 'd' ? !c.isDigit() : c != QLatin1Char(shape[i]))
            return false;
    }
    return true;
}

std::optional<QDateTime> parseStored(const QString& text)
{
    // The stored form itself, read by position: dates in every row of a list.
    if (isStoredForm(text))
        return make(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2), digits(text, 11, 2), digits(text, 14, 2),
                    digits(text, 17, 2), digits(text, 20, 3));
    // The variants need at least 'yyyy-MM-dd', with dashes at positions 4 and 7.
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    int hour = 0, minute = 0, second = 0, ms = 0;
    // The rest after the date, such as " 14:30" or "T14:30:05.5", goes to parseTime, which needs
    // the blank or "T" it starts with.
    if (!parseTime(text.mid(10), hour, minute, second, ms))
        return std::nullopt;
    return make(year, month, day, hour, minute, second, ms);
}

std::optional<QDateTime> parse(const QString& input, int style)
{
    const QString text = input.trimmed();
    // An empty text is the first day SQL Server counts from.
    if (text.isEmpty())
        return make(1900, 1, 1);
    if (auto stored = parseStored(text))
        return stored;
    // A time alone is on the first day SQL Server counts from.
    if (text.size() >= 4 && text.at(0).isDigit() && (text.at(1) == u':' || text.at(2) == u':')) {
        int hour = 0, minute = 0, second = 0, ms = 0;
        // A blank is put in front so that the time pattern's leading separator matches; "9:30" has
        // its colon at index 1 and "09:30" at index 2.
        if (!parseTime(u' ' + text, hour, minute, second, ms))
            return std::nullopt;
        return make(1900, 1, 1, hour, minute, second, ms);
    }
    // Eight digits not followed by a ninth: "19000101 10:00" gives year 1900, month 1, day 1 at
    // 10:00.
    if (text.size() >= 8 && digits(text, 0, 8) >= 0 && (text.size() == 8 || !text.at(8).isDigit())) {
        int hour = 0, minute = 0, second = 0, ms = 0;
        if (!parseTime(text.mid(8), hour, minute, second, ms))
            return std::nullopt;
        return make(digits(text, 0, 4), digits(text, 4, 2), digits(text, 6, 2), hour, minute, second, ms);
    }
    // The second separator must repeat the first (\2), so "01/02-1900" does not match.
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,4})([./-])(\\d{1,2})\\2(\\d{2,4})(.*)$"));
    const auto m = numeric.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // With a four-digit first part the date is read year-month-day, and the last group must have
    // at most two digits to be the day: "1900.01.01" gives the epoch, while "1900.01.0101" gives
    // nullopt.
    int a = m.captured(1).toInt(), b = m.captured(3).toInt(), year = m.captured(4).toInt();
    // Two-digit years pivot at 50: "49" becomes 2049 and "50" becomes 1950.
    if (m.captured(4).size() == 2)
        year += year < 50 ? 2000 : 1900;
    int hour = 0, minute = 0, second = 0, ms = 0;
    if (!parseTime(m.captured(5), hour, minute, second, ms))
        return std::nullopt;
    // A four-digit first part is a year, whatever the date format.
    if (m.captured(1).size() == 4)
        return m.captured(4).size() <= 2 ? make(a, b, m.captured(4).toInt(), hour, minute, second, ms) : std::nullopt;
    // Styles 3, 4, 5 and 103 to 105 put the day first. For "01/02/1900", style 103 gives day 1 of
    // month 2, while style 0 gives month 1, day 2.
    const bool dayFirst = style == 3 || style == 4 || style == 5 || style == 103 || style == 104 || style == 105;
    return dayFirst ? make(year, b, a, hour, minute, second, ms) : make(year, a, b, hour, minute, second, ms);
}

QDateTime fromDays(double days)
{
    // Days are turned into whole milliseconds, rounded: fromDays(1.5) adds 129600000 ms and gives
    // 1900-01-02 12:00:00.000; a negative count falls before the epoch.
    const qint64 ms = qint64(std::llround(days * 86400000.0));
    return epoch().addMSecs(ms);
}

// This is the inverse of fromDays, with the time as a fraction: noon on the epoch day gives 0.5.
double toDays(const QDateTime& value) { return double(epoch().msecsTo(value)) / 86400000.0; }

QString formatStyle(const QDateTime& value, int style)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const QString yy = two(d.year() % 100), yyyy = four(d.year()), mm = two(d.month()), dd = two(d.day());
    const QString hms = two(t.hour()) + u':' + two(t.minute()) + u':' + two(t.second());
    // Styles from 100 up write four-digit years: style 3 gives dd/mm/yy and style 103 gives
    // dd/mm/yyyy.
    const bool century = style >= 100;
    const QString y = century ? yyyy : yy;
    // The case is chosen by style % 100. The cases that exist only in one form then check the
    // whole style, so 8 and 108 give a time but 208 gives an empty text.
    switch (style % 100) {
    case 0: {
        static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        if (style != 0 && style != 100)
            break;
        // A twelve-hour clock: hour 0 shows as 12 and hour 13 as 1.
        const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        // The day and hour are padded with blanks, so the epoch gives "Jan  1 1900 12:00AM".
        return QLatin1String(months[d.month() - 1]) + QStringLiteral(" %1 ").arg(d.day(), 2) + yyyy
               + QStringLiteral(" %1:").arg(hour12, 2) + two(t.minute()) + (t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    case 1: return mm + u'/' + dd + u'/' + y;
    case 3: return dd + u'/' + mm + u'/' + y;
    case 4: return dd + u'.' + mm + u'.' + y;
    case 5: return dd + u'-' + mm + u'-' + y;
    case 8: return (style == 8 || style == 108) ? hms : QString();
    case 10: return mm + u'-' + dd + u'-' + y;
    case 11: return y + u'/' + mm + u'/' + dd;
    // Style 12 gives yymmdd and style 112 gives yyyymmdd, with no separators.
    case 12: return y + mm + dd;
    case 20: return (style == 20 || style == 120) ? yyyy + u'-' + mm + u'-' + dd + u' ' + hms : QString();
    // Styles 21 and 121 are the stored form itself, milliseconds included.
    case 21: return (style == 21 || style == 121) ? format(value) : QString();
    case 26:
        if (style != 126)
            break;
        // Style 126 leaves out milliseconds that are zero.
        return yyyy + u'-' + mm + u'-' + dd + u'T' + hms + (t.msec() ? u'.' + three(t.msec()) : QString());
    default:
        break;
    }
    // Any style not handled above, such as 2 or 102, gives an empty text.
    return {};
}

QDateTime now()
{
    const QDateTime local = QDateTime::currentDateTime();
    // The local wall-clock reading is relabelled as UTC without shifting it, so format writes the
    // local digits; nowUtc gives the true UTC instant.
    return QDateTime(local.date(), local.time(), Qt::UTC);
}

QDateTime nowUtc() { return QDateTime::currentDateTimeUtc(); }

} // namespace kb::db::tsql::datetext
