#include "data/RegionalFormats.h"

#include <QLocale>
#include <QRegularExpression>

namespace kb {
namespace {

// The long time format names the time zone ("t"), which a log line does not need
// and which would not fit the ten-odd characters the tables keep for a time.
QString timeFormat()
{
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    static const QRegularExpression timeZone(QStringLiteral("\\s*\\bt+\\b"));
    format.remove(timeZone);
    return format.trimmed();
}

} // namespace

QString ShortDateText(const QDate& date) { return QLocale::system().toString(date, QLocale::ShortFormat); }

QString TimeText(const QTime& time) { return QLocale::system().toString(time, timeFormat()); }

QString DateTimeText(const QDateTime& moment)
{
    return ShortDateText(moment.date()) + QLatin1Char(' ') + TimeText(moment.time());
}

QString FileNameSafe(const QString& text)
{
    QString safe = text;
    safe.replace(QLatin1Char('/'), QLatin1Char('.'));
    safe.replace(QLatin1Char('\\'), QLatin1Char('.'));
    return safe;
}

} // namespace kb
