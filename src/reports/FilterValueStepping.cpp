/*
 * Supports stepping filter values with the arrow keys. Dates get day names and one-day steps.
 * Other fields get a TOP 1 query over the report's own statement that finds the nearest value
 * below or above the current one, with an optional caption column.
 */
#include "reports/FilterValueStepping.h"

#include "data/SqlLiterals.h"
#include "data/TDDSet.h"
#include "reports/QueryReportFilter.h"
#include "reports/QueryReportRun.h"
#include "session/TFSDM.h"

namespace kb::reports {

QString DayName(const QDate& date)
{
    static const QStringList names = {QStringLiteral("Pazar"),   QStringLiteral("Pazartesi"), QStringLiteral("Salı"),
                                      QStringLiteral("Çarşamba"), QStringLiteral("Perşembe"), QStringLiteral("Cuma"),
                                      QStringLiteral("Cumartesi")};
    // dayOfWeek runs from Monday 1 to Sunday 7, so "% 7" maps Sunday to 0, the list's first name.
    return names.value(date.dayOfWeek() % 7);
}

QDate SteppedDate(const QString& boxText, bool up, const QDate& today)
{
    const std::optional<QDate> date = ReadFilterDate(boxText);
    if (!date)
        return today;
    return date->addDays(up ? -1 : 1);
}

QString NeighbourValueSql(const QString& reportSql, const QStringList& templateLines, const QString& field,
                          const QString& value, bool previous, bool jet)
{
    QString inner = reportSql;
    // Only the last ORDER BY is cut; the outer query supplies its own order.
    const qsizetype orderBy = inner.lastIndexOf(QLatin1String(" ORDER BY"), -1, Qt::CaseInsensitive);
    if (orderBy >= 0)
        inner.truncate(orderBy);
    bool isNumber = false;
    // A comma decimal is read as a point, so "12,5" becomes 12.5 and, for a number field, is
    // written by FloatSql; anything else is quoted.
    const double number = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&isNumber);
    const QString literal = IsNumberField(templateLines, field) && isNumber ? FloatSql(number) : QuotedSql(value);
    return QStringLiteral("SELECT TOP 1 ") + field + QStringLiteral(" AS XYZALANI, * FROM (") + PrepareQueryReportSql(inner, jet)
           + QStringLiteral(") AS TBL1 WHERE ") + field + (previous ? QStringLiteral(" < ") : QStringLiteral(" > ")) + literal
           + QStringLiteral(" ORDER BY ") + field + (previous ? QStringLiteral(" DESC") : QString());
}

std::optional<NeighbourValue> FindNeighbourValue(const QString& reportSql, const QStringList& templateLines,
                                                 const QString& field, const QString& value, bool previous)
{
    // The field name is written into the statement as it stands, so only names IsColumnName
    // accepts go on.
    if (!FSDM || !IsColumnName(field))
        return std::nullopt;
    try {
        data::TDDSet query;
        query.setConnection(&FSDM->DB);
        query.setCommandText(NeighbourValueSql(reportSql, templateLines, field, value, previous, !FSDM->IsSqlServer));
        query.open();
        if (query.eof())
            return std::nullopt;
        // Column 0 is the field's value under its alias, placed ahead of the row's own columns.
        NeighbourValue found{query.field(0).asString(), {}};
        for (const char* name : {"ADI", "NAME"})
            if (const data::Field* caption = query.findField(QString::fromLatin1(name))) {
                found.caption = caption->asString();
                break;
            }
        return found;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace kb::reports
