/*
 * Builds WHERE fragments from comma-separated branch code lists, passing every code through
 * QuotedSql.
 */
#include "data/SqlFilters.h"

#include "data/SqlLiterals.h"

#include <QStringList>

namespace kb {

QString SubeFilterSql(const QString& branchCodes)
{
    QString codes = branchCodes;
    // Only one leading and one trailing comma are removed: ",01,02," becomes "01,02", while ",,01"
    // keeps an empty code that is written as ''.
    if (codes.startsWith(QLatin1Char(',')))
        codes.remove(0, 1);
    if (codes.endsWith(QLatin1Char(',')))
        codes.chop(1);
    // A list of "," alone also ends here.
    if (codes.isEmpty())
        return QStringLiteral(" 1=1 ");
    QStringList quoted;
    for (const QString& code : codes.split(QLatin1Char(',')))
        quoted.append(QuotedSql(code));
    return QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (") + quoted.join(QLatin1Char(','))
         + QStringLiteral(") )) ");
}

QString LikeFilterSql(const QString& branchCodes, const QString& fieldName)
{
    if (branchCodes.isEmpty())
        return {};
    QString list = branchCodes;
    if (!list.startsWith(QLatin1Char(',')))
        list.prepend(QLatin1Char(','));
    if (!list.endsWith(QLatin1Char(',')))
        list.append(QLatin1Char(','));
    // The codes are the texts between consecutive commas.
    const QStringList parts = list.split(QLatin1Char(','));
    QStringList conditions;
    // ",01,02," splits into "", "01", "02", "", so indexes 1 to size minus 2 hold the codes.
    for (qsizetype at = 1; at + 1 < parts.size(); ++at)
        conditions.append(QLatin1Char('(') + fieldName + QStringLiteral(" LIKE ")
                          + QuotedSql(QStringLiteral("%,") + parts.at(at) + QStringLiteral(",%")) + QLatin1Char(')'));
    QString filter = conditions.join(QStringLiteral(" OR "));
    // With no codes, as for the list ",", only the ISNULL test remains.
    if (!filter.isEmpty())
        filter += QStringLiteral(" OR ");
    return filter + QStringLiteral(" ISNULL(") + fieldName + QStringLiteral(",'')=''");
}

} // namespace kb
