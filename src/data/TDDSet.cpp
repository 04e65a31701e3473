/*
 * Implements the dataset's hooks. Open takes the default connection and, when the command text is
 * empty, builds the SELECT from the properties; close clears that text unless eNotClrCT is set.
 * Edit, insert and delete throw SilentAbort unless eAllowedUpdateKinds allows them. New rows may
 * get a counter key and the branch. Post and delete each prepare a LOG INSERT in pendingAudit_,
 * which the matching after-hook executes.
 */
#include "data/TDDSet.h"

#include "core/UserInterface.h"
#include "data/TDDSetAudit.h"
#include "data/TZenvaroDB.h"
#include "data/dataset/DataSetError.h"

namespace kb::data {

namespace {

// A table name of up to 30 characters is bracketed; a longer value is a whole FROM clause.
constexpr int kLongestBracketedTableName = 30;

} // namespace

TDDSet::TDDSet(QObject* parent) : DataSet(parent) {}

TDDSet::~TDDSet() = default;

QString TDDSet::buildSelect() const
{
    // "STOK" becomes "[STOK]"; a text longer than 30 characters, such as "STOK S JOIN CARI C ON
    // ...", is used as written.
    const QString table = eTableName.size() <= kLongestBracketedTableName
                              ? QLatin1Char('[') + eTableName + QLatin1Char(']')
                              : eTableName;
    QString text = eDistinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    if (!eTop.isEmpty())
        text += QStringLiteral("TOP ") + eTop + QLatin1Char(' ');
    if (!eColumns.isEmpty())
        text += eColumns + QStringLiteral(" FROM ") + table;
    else
        text += QStringLiteral(" * FROM ") + table;

    QString conditions;
    // Skips blank conditions and those whose option flag is set; each remaining one is wrapped in
    // parentheses and joined with AND. For example, eFilter "A=1" and eFilterSube "SUBEID=2" give
    // " WHERE ( (A=1)  AND  (SUBEID=2) )".
    auto addCondition = [&](const QString& condition, FilterOption switchedOffBy) {
        if (condition.trimmed().isEmpty() || eFilterOptions.testFlag(switchedOffBy))
            return;
        if (!conditions.isEmpty())
            conditions += QStringLiteral(" AND ");
        conditions += QStringLiteral(" (") + condition + QStringLiteral(") ");
    };
    addCondition(eFilter, foNotUseFilter);
    addCondition(eFilterUser, foNotUseUserFilter);
    addCondition(eFilterSube, foNotUseSubeFilter);
    if (!conditions.isEmpty())
        text += QStringLiteral(" WHERE (") + conditions + QLatin1Char(')');
    if (!eOrder.isEmpty())
        text += QStringLiteral(" ORDER BY ") + eOrder + QLatin1Char(' ');
    return text;
}

QString TDDSet::TableNameFind() const
{
    if (!eTableName.isEmpty())
        return eTableName;
    // Only the first 1000 characters are searched and the first "FROM " wins. The name runs up to
    // the next blank, so "select a from  STOK s" gives "STOK".
    const QString text = commandText().left(1000);
    const qsizetype from = text.indexOf(QLatin1String("FROM "), 0, Qt::CaseInsensitive);
    if (from < 0)
        return {};
    qsizetype start = from + 5;
    while (start < text.size() && text[start].isSpace())
        ++start;
    qsizetype end = start;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    return text.mid(start, end - start);
}

QString TDDSet::updateTable() const
{
    // Only a short, bracketable name is used as the update table; a whole FROM clause leaves the
    // choice to the base class.
    if (!eTableName.isEmpty() && eTableName.size() <= kLongestBracketedTableName)
        return eTableName;
    return DataSet::updateTable();
}

TZenvaroDB* TDDSet::zenvaroConnection() const { return qobject_cast<TZenvaroDB*>(connection()); }

void TDDSet::takeDefaultConnection()
{
    // An existing connection is kept; the default may itself be null when none has been set.
    if (!connection())
        setConnection(TZenvaroDB::defaultConnection());
}

void TDDSet::requireAllowed(UpdateKind kind) const
{
    // SilentAbort cancels the operation without a message.
    if (!eAllowedUpdateKinds.testFlag(kind))
        throw SilentAbort();
}

void TDDSet::doBeforeOpen()
{
    DataSet::doBeforeOpen();
    takeDefaultConnection();
    // A command text set by the caller wins. Because doAfterClose clears the text, the next open
    // rebuilds the SELECT from the current properties.
    if (commandText().isEmpty())
        setCommandText(buildSelect());
}

void TDDSet::doAfterClose()
{
    if (!eNotClrCT)
        setCommandText(QString());
    DataSet::doAfterClose();
}

void TDDSet::doBeforeEdit()
{
    requireAllowed(ukModify);
    DataSet::doBeforeEdit();
}

void TDDSet::doBeforeInsert()
{
    requireAllowed(ukInsert);
    DataSet::doBeforeInsert();
}

// The key is counted only for a first field like ANAHTARLOGID: an integer, not
// an identity, whose name has its first "ID" at the very end.
bool TDDSet::firstFieldTakesCounter() const
{
    if (fieldCount() == 0)
        return false;
    const Field& first = field(0);
    if (first.kind() != FieldKind::Data)
        return false;
    if (first.dataType() != db::FieldType::Integer && first.dataType() != db::FieldType::Smallint)
        return false;
    const QString name = first.fieldName().toUpper();
    const qsizetype id = name.indexOf(QLatin1String("ID"));
    // "ANAHTARLOGID": the first "ID" is at 10 and the size is 12, so it qualifies. "IDNO" (0 vs 2)
    // and "KIDID" (1 vs 3) do not.
    return id >= 0 && id == name.size() - 2;
}

void TDDSet::doOnNewRecord()
{
    DataSet::doOnNewRecord();
    // NextId returns 0 after showing its error, so the key becomes 0 in that case.
    if (firstFieldTakesCounter())
        field(0).setValue(NextId());
    stampBranch(false);
}

void TDDSet::stampBranch(bool onlyWhenZero)
{
    TZenvaroDB* db = zenvaroConnection();
    Field* branch = findField(QStringLiteral("SUBEID"));
    // The branch is stamped only when required, when a SUBEID field exists, and when the
    // connection is a TZenvaroDB carrying a branch id.
    if (!eSubeZorunlu || !branch || !db || db->eSUBEID.isEmpty())
        return;
    // At post (onlyWhenZero) a branch already chosen is kept; only 0 is replaced.
    if (!onlyWhenZero || branch->asInteger() == 0)
        branch->setValue(db->eSUBEID);
}

void TDDSet::setEmptyNumbersToZero()
{
    try {
        for (int i = 0; i < fieldCount(); ++i) {
            Field& f = field(i);
            const db::FieldType type = f.dataType();
            const bool number = db::isNumeric(type) && type != db::FieldType::AutoInc;
            // The name test is case-sensitive, so SUBEID or a key such as STOKID stays null while
            // "Kid" would be zeroed.
            if (number && f.kind() == FieldKind::Data && !f.readOnly() && f.isNull()
                && !f.fieldName().contains(QLatin1String("ID"), Qt::CaseSensitive))
                f.setValue(0);
        }
    } catch (const std::exception& error) {
        // A failure is only shown; the post continues.
        ui().showMessage(QStringLiteral("Null to Zero ") + errorText(error));
    }
}

QString TDDSet::auditUser() const
{
    const TZenvaroDB* db = zenvaroConnection();
    return db ? db->eUserCode : QString();
}

void TDDSet::doBeforePost()
{
    // Clears any row left by an earlier post that failed, so it is never written for this one.
    pendingAudit_.reset();
    if (!eNotSetNumFZero)
        setEmptyNumbersToZero();
    // The connection must be taken before stampBranch and the audit, since both read it.
    takeDefaultConnection();
    stampBranch(true);
    DataSet::doBeforePost();
    const QString user = auditUser();
    if (user.isEmpty())
        return;
    if (std::optional<AuditRow> row = postAuditRow(*this, TableNameFind(), user)) {
        // The date literal depends on the provider: the SQL Server form or the Jet DATEVALUE form.
        row->date = auditDateLiteral(requireConnection().connectionString(), QDate::currentDate());
        pendingAudit_ = auditInsertSql(*row);
    }
}

void TDDSet::doAfterPost()
{
    writePendingAudit();
    DataSet::doAfterPost();
}

void TDDSet::doBeforeDelete()
{
    // Cleared before the permission check, so a refused delete leaves no row to write.
    pendingAudit_.reset();
    requireAllowed(ukDelete);
    DataSet::doBeforeDelete();
    takeDefaultConnection();
    const QString user = auditUser();
    if (user.isEmpty())
        return;
    // The row is built before the delete, while the record's values are still readable.
    AuditRow row = deleteAuditRow(*this, TableNameFind(), user);
    row.date = auditDateLiteral(requireConnection().connectionString(), QDate::currentDate());
    pendingAudit_ = auditInsertSql(row);
}

void TDDSet::doAfterDelete()
{
    writePendingAudit();
    DataSet::doAfterDelete();
}

// The audit row goes in only after the change itself succeeded, so that LOG
// never reports a change that was refused. Its failure does not undo the change.
void TDDSet::writePendingAudit()
{
    if (!pendingAudit_)
        return;
    // Copied and reset before executing, so a failing INSERT is not repeated by a later hook.
    const QString sql = *pendingAudit_;
    pendingAudit_.reset();
    try {
        requireConnection().execute(sql);
    } catch (const std::exception& error) {
        ui().showMessage(QStringLiteral("Log Kaydedilemedi; ") + errorText(error));
    }
}

} // namespace kb::data
