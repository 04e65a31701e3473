/*
 * Implements editing on top of the in-memory rows: edit and insert copy or create an edit buffer,
 * field assignments go into that buffer, and post writes it to the table before storing it in
 * rows_. Because the table is written first, a statement that throws leaves the rows, the buffer
 * and the Edit or Insert state as they were. Updates and deletes locate the table row through
 * locateCondition, by primary key when every key column has a field, otherwise by all the old
 * non-blob values. A statement that affects no rows is reported as a row changed or deleted by
 * another user.
 */
#include "data/dataset/DataSet.h"

#include "data/dataset/Connection.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/RecordSql.h"

namespace kb::data {

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    // A null value matches only another null, never an empty or zero value of the same type.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

QString cannotLocate(const char* action)
{
    return QStringLiteral("Row cannot be located for %1. It may have been changed or deleted by "
                          "another user since it was read.")
        .arg(QLatin1String(action));
}

} // namespace

struct DataSet::Condition {
    QList<ColumnValue> columns;
};

void DataSet::checkWritable() const
{
    if (readOnly_)
        throw DataSetError(QStringLiteral("Cannot modify a read-only dataset"));
}

void DataSet::checkBrowseMode()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    // An untouched record is cancelled rather than posted, so no statement is sent for it.
    if (modified_)
        post();
    else
        cancel();
}

void DataSet::storeFieldValue(Field& field, const QVariant& value)
{
    if (calcRow_) {
        // During a calculation only computed fields may be assigned, and the value goes into the
        // row being calculated rather than the edit buffer.
        if (field.kind() == FieldKind::Data)
            throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(field.fieldName()));
        calcRow_[field.index()] = field.converted(value);
        return;
    }
    if (field.kind() != FieldKind::Data || field.readOnly())
        throw DataSetError(QStringLiteral("Field '%1' cannot be modified").arg(field.fieldName()));
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw DataSetError(QStringLiteral("Dataset not in edit or insert mode"));
    QVariant& slot = editBuffer_[size_t(field.index())];
    const QVariant previous = slot;
    slot = field.converted(value);
    if (field.onValidate) {
        try {
            field.onValidate(field);
        } catch (...) {
            // A value rejected by OnValidate is undone, and modified_ is left as it was.
            editBuffer_[size_t(field.index())] = previous;
            throw;
        }
    }
    modified_ = true;
    if (field.onChange)
        field.onChange(field);
    // Computed fields of the edited record follow each assignment, and editors are told which
    // field changed.
    calculateFields(editBuffer_.data());
    notifyRecordChanged(&field);
}

void DataSet::edit()
{
    checkActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return;
    if (rows_.empty()) {
        // Editing an empty dataset starts an insert instead.
        insert();
        return;
    }
    checkWritable();
    doBeforeEdit();
    // The buffer starts as the stored row, so writeUpdate can compare it against rows_ to find the
    // changed columns.
    editBuffer_ = rows_.copyRow(current_);
    modified_ = false;
    state_ = DataSetState::Edit;
    notifyStateChanged();
}

void DataSet::insert() { startInsert(false); }

void DataSet::append() { startInsert(true); }

void DataSet::startInsert(bool atEnd)
{
    checkActive();
    checkBrowseMode();
    checkWritable();
    doBeforeInsert();
    editBuffer_.assign(fields_.size(), QVariant());
    // Example: with 5 rows and row 2 current, insert places the new row at 2 (before the current
    // one) and append at 5; with no current record both append.
    insertPosition_ = atEnd || current_ < 0 ? recordCount() : current_;
    // The state is Insert before OnNewRecord runs, because storeFieldValue refuses assignments in
    // any other state.
    state_ = DataSetState::Insert;
    try {
        doOnNewRecord();
        calculateFields(editBuffer_.data());
    } catch (...) {
        state_ = DataSetState::Browse;
        editBuffer_.clear();
        throw;
    }
    // Cleared after OnNewRecord, so default values alone do not make the record count as modified.
    modified_ = false;
    notifyStateChanged();
    notifyRecordChanged(nullptr);
}

void DataSet::checkRequiredFields() const
{
    for (const auto& f : fields_) {
        // Only data fields are checked; computed fields are never required.
        if (f->required() && f->kind() == FieldKind::Data && editBuffer_[size_t(f->index())].isNull())
            throw DataSetError(QStringLiteral("Field '%1' must have a value").arg(f->displayLabel()));
    }
}

void DataSet::post()
{
    checkActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    // Editors hand over pending text first, so the buffer checked and written holds what the user
    // typed.
    notifyUpdateRecord();
    doBeforePost();
    checkRequiredFields();
    const bool inserting = state_ == DataSetState::Insert;
    // The table is written before rows_ changes; if the statement throws, the dataset stays in its
    // edit state with the values entered.
    if (inserting)
        writeInsert();
    else
        writeUpdate();
    if (inserting) {
        // The new row lands at insertPosition_ and becomes current; an identity value read back by
        // writeInsert is already in the buffer.
        rows_.insertRow(insertPosition_, editBuffer_);
        current_ = insertPosition_;
        bof_ = eof_ = false;
    } else {
        rows_.assignRow(current_, editBuffer_);
    }
    editBuffer_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    notifyStateChanged();
    if (inserting)
        notifyDataSetChanged();
    else
        notifyRecordChanged(nullptr);
    doAfterPost();
}

void DataSet::cancel()
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        return;
    doBeforeCancel();
    editBuffer_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    notifyStateChanged();
    notifyRecordChanged(nullptr);
    doAfterCancel();
}

void DataSet::deleteRecord()
{
    checkActive();
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (rows_.empty())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkWritable();
    // Pending edits are discarded before the delete, so locateCondition sees only stored values.
    cancel();
    doBeforeDelete();
    writeDelete();
    rows_.removeRow(current_);
    // Example: deleting row 2 of 3 leaves 2 rows and row 1 current; deleting the only row leaves
    // -1.
    current_ = std::min(current_, recordCount() - 1);
    eof_ = bof_ = rows_.empty();
    notifyDataSetChanged();
    doAfterDelete();
    if (!rows_.empty())
        doAfterScroll();
}

// With column metadata from the engine, only columns of the update table are
// written; without it, every data field is taken to be one.
bool DataSet::belongsToUpdateTable(const Field& field) const
{
    if (field.kind() != FieldKind::Data)
        return false;
    if (!originsKnown_)
        return true;
    return bareTableName(field.originTable()).compare(bareTableName(updateTable()), Qt::CaseInsensitive) == 0;
}

QStringList DataSet::primaryKeyColumns()
{
    // The key is fetched once per open and reused for every later update and delete.
    if (!primaryKey_)
        primaryKey_ = requireConnection().primaryKey(bareTableName(updateTable()));
    return *primaryKey_;
}

// By the primary key when every key column is a field; otherwise by all the
// old non-blob values of the row.
DataSet::Condition DataSet::locateCondition()
{
    auto fieldForColumn = [&](const QString& column) -> const Field* {
        for (const auto& f : fields_) {
            if (belongsToUpdateTable(*f) && f->originColumn().compare(column, Qt::CaseInsensitive) == 0)
                return f.get();
        }
        return nullptr;
    };
    Condition condition;
    const QStringList key = primaryKeyColumns();
    for (const QString& column : key) {
        const Field* f = fieldForColumn(column);
        if (!f) {
            condition.columns.clear();
            break;
        }
        // The old stored values are used, not the edit buffer, so the row is found as it was read
        // even when its key is being changed.
        condition.columns << ColumnValue{f->originColumn(), rows_.value(current_, f->index())};
    }
    if (!condition.columns.isEmpty())
        return condition;
    // The fallback starts from an empty list; if no field belongs to the table, it stays empty and
    // the caller throws.
    for (const auto& f : fields_) {
        if (belongsToUpdateTable(*f) && !f->isBlob())
            condition.columns << ColumnValue{f->originColumn(), rows_.value(current_, f->index())};
    }
    return condition;
}

namespace {

QString requireTable(const QString& table)
{
    if (table.isEmpty())
        throw DataSetError(QStringLiteral("Changes cannot be saved: the table of the dataset is unknown"));
    return table;
}

} // namespace

void DataSet::writeInsert()
{
    const QString table = requireTable(updateTable());
    QList<ColumnValue> values;
    Field* identity = nullptr;
    for (const auto& f : fields_) {
        if (!belongsToUpdateTable(*f))
            continue;
        // The identity column is left out of the statement and filled from lastIdentity
        // afterwards.
        if (f->dataType() == db::FieldType::AutoInc) {
            identity = f.get();
            continue;
        }
        const QVariant& value = editBuffer_[size_t(f->index())];
        // Null values are omitted from the column list rather than passed as parameters.
        if (!value.isNull())
            values << ColumnValue{f->originColumn(), value};
    }
    const SqlStatement statement = insertStatement(table, values);
    Connection& connection = requireConnection();
    connection.execute(statement.sql, statement.params, commandTimeout_);
    if (identity)
        editBuffer_[size_t(identity->index())] = connection.lastIdentity();
}

void DataSet::writeUpdate()
{
    QList<ColumnValue> changes;
    for (const auto& f : fields_) {
        const size_t i = size_t(f->index());
        if (belongsToUpdateTable(*f) && f->dataType() != db::FieldType::AutoInc
            && !sameValue(rows_.value(current_, int(i)), editBuffer_[i]))
            changes << ColumnValue{f->originColumn(), editBuffer_[i]};
    }
    // With nothing changed, no statement runs, so posting an unchanged edit succeeds even when the
    // table is unknown.
    if (changes.isEmpty())
        return;
    const QString table = requireTable(updateTable());
    const Condition condition = locateCondition();
    if (condition.columns.isEmpty())
        throw DataSetError(cannotLocate("updating"));
    const SqlStatement statement = updateStatement(table, changes, condition.columns);
    const db::ExecResult result = requireConnection().execute(statement.sql, statement.params, commandTimeout_);
    // Only zero counts as a miss; a count the engine cannot report does not raise this error.
    if (result.rowsAffected == 0)
        throw DataSetError(cannotLocate("updating"));
}

void DataSet::writeDelete()
{
    const QString table = requireTable(updateTable());
    const Condition condition = locateCondition();
    if (condition.columns.isEmpty())
        throw DataSetError(cannotLocate("deleting"));
    const SqlStatement statement = deleteStatement(table, condition.columns);
    const db::ExecResult result = requireConnection().execute(statement.sql, statement.params, commandTimeout_);
    if (result.rowsAffected == 0)
        throw DataSetError(cannotLocate("deleting"));
}

} // namespace kb::data
