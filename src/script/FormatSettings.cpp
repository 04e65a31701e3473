#include "script/FormatSettings.h"

namespace kb::script {

namespace {

// Qt's date letters to Delphi's: months "M" become "m", minutes "m" become
// "n", 24-hour "H" becomes "h"; AM/PM markers become "ampm"; time zones go.
QString delphiFormat(const QString& qt)
{
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < qt.size(); ++i) {
        const QChar c = qt[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
        } else if (quoted) {
            result += c;
        } else if (c == QLatin1Char('M')) {
            result += QLatin1Char('m');
        } else if (c == QLatin1Char('m')) {
            result += QLatin1Char('n');
        } else if (c == QLatin1Char('H')) {
            result += QLatin1Char('h');
        } else if (c.toLower() == QLatin1Char('a') && i + 1 < qt.size() && qt[i + 1].toLower() == QLatin1Char('p')) {
            result += QStringLiteral("ampm");
            ++i;
        } else if (c != QLatin1Char('t')) {
            result += c;
        }
    }
    return result.trimmed();
}

// The first character of a format that is neither a letter nor a blank.
QChar separatorIn(const QString& format, QChar fallback)
{
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    return fallback;
}

} // namespace

FormatSettings FormatSettings::fromLocale(const QLocale& locale)
{
    FormatSettings settings;
    settings.decimalSeparator = locale.decimalPoint().front();
    const QString group = locale.groupSeparator();
    settings.thousandSeparator = group.isEmpty() ? QLatin1Char(' ') : group.front();
    settings.shortDateFormat = delphiFormat(locale.dateFormat(QLocale::ShortFormat));
    settings.longTimeFormat = delphiFormat(locale.timeFormat(QLocale::LongFormat));
    settings.shortTimeFormat = delphiFormat(locale.timeFormat(QLocale::ShortFormat));
    settings.dateSeparator = separatorIn(settings.shortDateFormat, QLatin1Char('/'));
    settings.timeSeparator = separatorIn(settings.longTimeFormat, QLatin1Char(':'));
    settings.names = locale;
    return settings;
}

} // namespace kb::script
