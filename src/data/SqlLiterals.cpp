/*
 * Turns dates, times, numbers and texts into SQL literal text for the dialect in use;
 * CurrentSqlDialect reads that dialect from the system data module on each call. SQL Server
 * literals use fixed formats, while Jet literals wrap the regional formats in DATEVALUE or
 * TIMEVALUE.
 */
#include "data/SqlLiterals.h"

#include "data/FormatDateTime.h"
#include "data/ProgramDate.h"
#include "data/RegionalFormats.h"
#include "session/TFSDM.h"

#include <QLocale>
#include <cmath>

namespace kb {

SqlDialect CurrentSqlDialect() { return !FSDM || FSDM->IsSqlServer ? SqlDialect::SqlServer : SqlDialect::Jet; }

QString QuotedSql(const QString& text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

QString DateSql(const QDate& date, SqlDialect dialect)
{
    // QDate::toString with a fixed pattern ignores the locale, so the SQL Server literal is the
    // same on every computer.
    if (dialect == SqlDialect::SqlServer)
        return QLatin1Char('\'') + date.toString(QStringLiteral("MM.dd.yyyy")) + QLatin1Char('\'');
    return QStringLiteral("DATEVALUE('") + ShortDateText(date) + QStringLiteral("')");
}

QString DateSql(const QDateTime& moment, SqlDialect dialect) { return DateSql(moment.date(), dialect); }

QString ProgDateSql() { return DateSql(ProgramDate()); }

QString TimeSql(const QString& format, const QDateTime& moment, SqlDialect dialect)
{
    if (dialect == SqlDialect::SqlServer)
        return QLatin1Char('\'') + FormatDateTime(format, moment) + QLatin1Char('\'');
    // Format is not used on Jet.
    return QStringLiteral("TIMEVALUE('") + TimeText(moment.time()) + QStringLiteral("')");
}

QString FloatSql(double number)
{
    // Up to 15 significant digits and never an exponent, which SQL Server would
    // read as a float; QString::number never groups thousands and writes ".".
    if (number == 0 || !std::isfinite(number))
        return QStringLiteral("0");
    // Decimals are chosen so the digits total 15. 1234.5 has exponent 3 and gets 11 decimals,
    // "1234.50000000000", which is trimmed to "1234.5". 0.001 has exponent -3 and gets 17
    // decimals; 1e20 gets none.
    const int exponent = int(std::floor(std::log10(std::fabs(number))));
    QString text = QString::number(number, 'f', std::max(0, 14 - exponent));
    // Zeros are trimmed only after a decimal point, so "100" keeps its zeros.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString FoldTurkishChars(const QString& text)
{
    // The two strings pair by position: the index of a character in the first picks its
    // replacement in the second.
    static const QString turkish = QStringLiteral("çÇşŞıİğĞüÜöÖ");
    static const QString plain = QStringLiteral("cCsSiIgGuUoO");
    QString folded = text;
    for (QChar& c : folded) {
        const qsizetype at = turkish.indexOf(c);
        if (at >= 0)
            c = plain.at(at);
    }
    return folded;
}

QDate MonthStart(const QDate& date) { return QDate(date.year(), date.month(), 1); }

QDate MonthEnd(const QDate& date) { return QDate(date.year(), date.month(), date.daysInMonth()); }

QDate YearStart(const QDate& date) { return QDate(date.year(), 1, 1); }

QDate YearEnd(const QDate& date) { return QDate(date.year(), 12, 31); }

} // namespace kb
