/*
 * Builds the SQL for the branch choice and converts between a comma list such as ",A,B," and the
 * check states of the dialog rows. ChooseBranches runs the SQL and reads column 0 of each row. It
 * derives the codes and pre-checks those in the current list. It then shows FSDM->showCheckList
 * and turns the returned states back into a list.
 */
#include "data/BranchChooser.h"

#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "session/TFSDM.h"

namespace kb {

QString BranchChoiceSql()
{
    if (FSDM->UserBranchCodes.isEmpty())
        return QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER ");
    const QString comma = QuotedSql(QStringLiteral(","));
    // CHARINDEX(','+SUBEKODU+',', list)>0 matches whole codes only: code "1" is not found in
    // ",12,". The user's list needs commas at both ends for its first and last code to match.
    return QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER WHERE CHARINDEX(") + comma
         + QStringLiteral("+SUBEKODU+") + comma + QLatin1Char(',') + QuotedSql(FSDM->UserBranchCodes)
         + QStringLiteral(")>0");
}

QStringList BranchCodes(const QStringList& rows)
{
    QStringList codes;
    for (const QString& row : rows)
        codes.append(row.section(QLatin1Char(' '), 0, 0));
    return codes;
}

QList<bool> CheckedBranches(const QStringList& codes, const QString& currentList)
{
    QList<bool> checked;
    for (const QString& code : codes)
        checked.append(currentList.contains(QLatin1Char(',') + code + QLatin1Char(',')));
    return checked;
}

QString BranchList(const QStringList& codes, const QList<bool>& checked)
{
    QString list;
    // Stops at the shorter of the two lists.
    for (qsizetype at = 0; at < codes.size() && at < checked.size(); ++at) {
        if (checked.at(at))
            list += QLatin1Char(',') + codes.at(at);
    }
    // Codes A, B, C checked true, false, true give ",A,C,"; no checked code gives a null QString.
    return list.isEmpty() ? QString() : list + QLatin1Char(',');
}

QString ChooseBranches(const QString& currentList, const QString& sourceSql)
{
    // Without the branches (the failure has been reported) the list stays as it is.
    if (!RunSqlWide(sourceSql) || !FSDM->q.active() || !FSDM->showCheckList)
        return currentList;
    QStringList rows;
    for (FSDM->q.first(); !FSDM->q.eof(); FSDM->q.next())
        rows.append(FSDM->q.field(0).asString());
    const QStringList codes = BranchCodes(rows);
    const std::optional<QList<bool>> checked = FSDM->showCheckList(rows, CheckedBranches(codes, currentList));
    return checked ? BranchList(codes, *checked) : currentList;
}

} // namespace kb
