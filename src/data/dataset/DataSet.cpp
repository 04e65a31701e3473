/*
 * Opens a dataset by running its command text with parameters, binding fields to the result's
 * columns, reading every row into rows_, and filling the computed fields of each row. Closing
 * clears the rows and returns the dataset to Inactive. Fields read values through currentValue,
 * which looks first at the row being calculated, then at the edit buffer, then at the stored
 * current row. A detail dataset is refreshed through MasterLink::follow, which re-reads it only
 * when the master values its parameters came from change. State changes reach the attached data
 * sources through snapshot lists, and the public event callbacks run through the virtual do*
 * methods.
 */
#include "data/dataset/DataSet.h"

#include "data/dataset/Connection.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/MasterLink.h"
#include "data/dataset/SqlParameters.h"

namespace kb::data {

DataSet::DataSet(QObject* parent) : QObject(parent) {}

DataSet::~DataSet()
{
    // setDataSet(nullptr) removes the source from sources_, so the loop walks a copy rather than
    // the live list.
    const QList<DataSource*> sources = attachedSources();  // each one detaches itself
    for (DataSource* source : sources)
        source->setDataSet(nullptr);
}

void DataSet::setConnection(Connection* connection) { connection_ = connection; }

Connection& DataSet::requireConnection() const
{
    // connection_ is a QPointer, so a connection deleted elsewhere also reaches this error, not a
    // dangling reference.
    if (!connection_)
        throw DataSetError(QStringLiteral("The dataset %1 has no connection").arg(objectName()).simplified());
    return *connection_;
}

// Names are upper-cased here and in paramValue, so "id" and "ID" refer to the same parameter.
void DataSet::setParamValue(const QString& name, const QVariant& value) { params_[name.toUpper()] = value; }

QVariant DataSet::paramValue(const QString& name) const { return params_.value(name.toUpper()); }

DataSource* DataSet::masterSource() const { return masterLink_ ? masterLink_->dataSource() : nullptr; }

void DataSet::setMasterSource(DataSource* source)
{
    if (!source) {
        // A null source drops the link entirely; otherwise one MasterLink is created on first use
        // and then pointed at each new source.
        masterLink_.reset();
        return;
    }
    if (source->dataSet() == this)
        throw DataSetError(QStringLiteral("A dataset cannot be its own master"));
    if (!masterLink_)
        masterLink_ = std::make_unique<MasterLink>(*this);
    masterLink_->setDataSource(source);
}

QString DataSet::updateTable() const
{
    if (!updateTable_.isEmpty())
        return updateTable_;
    // Origins are filled by bindFields, so before the first open this finds nothing unless an
    // update table was set explicitly.
    for (const auto& f : fields_) {
        if (f->kind() == FieldKind::Data && !f->originTable().isEmpty())
            return f->originTable();
    }
    return {};
}

Field& DataSet::addField(const QString& name, db::FieldType type, int size, FieldKind kind)
{
    if (active())
        throw DataSetError(QStringLiteral("Cannot add field '%1' to an open dataset").arg(name));
    // findField compares names without regard to case, so "Name" and "NAME" count as duplicates.
    if (findField(name))
        throw DataSetError(QStringLiteral("The dataset already has a field '%1'").arg(name));
    fields_.push_back(std::make_unique<Field>(*this, name, type, size, kind));
    // index_ is the field's slot in every stored row and in the edit buffer, so it must match the
    // field's position in fields_.
    fields_.back()->index_ = int(fields_.size()) - 1;
    // Look-up and calculated fields alone leave the data fields to the query.
    if (kind == FieldKind::Data)
        persistentFields_ = true;
    return *fields_.back();
}

Field* DataSet::findField(const QString& name) const
{
    for (const auto& f : fields_) {
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    }
    return nullptr;
}

Field& DataSet::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw DataSetError(QStringLiteral("Field '%1' not found").arg(name));
}

void DataSet::open()
{
    if (active())
        return;
    // The BeforeOpen event runs before the connection is checked, so a handler can still assign
    // one.
    doBeforeOpen();
    Connection& connection = requireConnection();
    const ParameterizedSql statement = parameterizeSql(commandText_);
    try {
        // openedParamNames_ must be stored before masterValues() runs, because that method reads
        // it to pick the master fields.
        openedParamNames_ = statement.names;
        openedMasterValues_ = masterValues();
        db::ExecResult result =
            connection.execute(statement.sql, parameterValues(statement.names), commandTimeout_);
        if (!result.cursor)
            throw DataSetError(QStringLiteral("The command text does not return a result set"));
        bindFields(result.cursor->columns());
        readRows(*result.cursor);
        calculateAllRows();
    } catch (...) {
        // Any failure, including a missing persistent field or a statement without a cursor,
        // leaves the dataset closed with its dynamic fields dropped.
        resetToInactive();
        throw;
    }
    // The primary key is cached per open, so it is fetched again in case the update table or
    // command changed.
    primaryKey_.reset();
    state_ = DataSetState::Browse;
    // The first row becomes current with BOF set; an empty result leaves no current record and
    // sets EOF too.
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    notifyStateChanged();
    notifyDataSetChanged();
    doAfterOpen();
    // AfterScroll fires only when a record actually became current.
    if (!rows_.empty())
        doAfterScroll();
}

void DataSet::close()
{
    if (!active())
        return;
    doBeforeClose();
    resetToInactive();
    notifyStateChanged();
    notifyDataSetChanged();
    doAfterClose();
}

void DataSet::resetToInactive()
{
    // Zero columns: the store is emptied until readRows sizes it to the fields again.
    rows_.reset(0);
    editBuffer_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    state_ = DataSetState::Inactive;
    dropDynamicFields();
}

void DataSet::dropDynamicFields()
{
    if (persistentFields_)
        return;
    // The look-up and calculated fields stay; the query's fields go with the query.
    std::erase_if(fields_, [](const std::unique_ptr<Field>& f) { return f->kind() == FieldKind::Data; });
}

void DataSet::bindFields(const QList<db::ColumnInfo>& columns)
{
    auto bind = [this, &columns](Field& field, int column) {
        columnOfField_[size_t(field.index())] = column;
        field.originTable_ = columns[column].baseTable;
        field.originColumn_ = columns[column].baseColumn;
        // One column that reports a base table is enough for belongsToUpdateTable to start
        // filtering by origin.
        originsKnown_ = originsKnown_ || !columns[column].baseTable.isEmpty();
    };
    originsKnown_ = false;
    if (!persistentFields_) {
        // The query's fields first, in its order; the look-up and calculated fields after them.
        std::vector<std::unique_ptr<Field>> extra = std::move(fields_);
        fields_.clear();
        // One slot per field; the computed fields appended after the columns keep -1, so readRows
        // skips them.
        columnOfField_.assign(size_t(columns.size() + qsizetype(extra.size())), -1);
        for (int c = 0; c < columns.size(); ++c) {
            // A repeated column name (a join's two IDs) gets a suffix, as ADO gives it.
            QString name = columns[c].name;
            // Example: a join returning "ID" twice yields fields "ID" and "ID_1"; if "ID_1" is
            // already taken the second becomes "ID_2".
            for (int n = 1; findField(name); ++n)
                name = columns[c].name + QLatin1Char('_') + QString::number(n);
            fields_.push_back(std::make_unique<Field>(*this, name, columns[c].type, columns[c].size, FieldKind::Data));
            fields_.back()->index_ = c;
            bind(*fields_.back(), c);
        }
        for (auto& f : extra) {
            // Computed fields are renumbered to follow the columns, so their row slots move with
            // each open.
            f->index_ = int(fields_.size());
            fields_.push_back(std::move(f));
        }
        return;
    }
    columnOfField_.assign(fields_.size(), -1);
    for (auto& f : fields_) {
        if (f->kind() != FieldKind::Data)
            continue;
        int column = -1;
        // The first column whose name matches without regard to case wins.
        for (int c = 0; c < columns.size() && column < 0; ++c) {
            if (columns[c].name.compare(f->fieldName(), Qt::CaseInsensitive) == 0)
                column = c;
        }
        if (column < 0)
            throw DataSetError(QStringLiteral("Field '%1' not found").arg(f->fieldName()));
        bind(*f, column);
    }
}

void DataSet::readRows(db::Cursor& cursor)
{
    // The pairs are built once, so the per-row loop does no lookups and never touches computed
    // slots.
    std::vector<std::pair<size_t, int>> reads;  // field slot, result column
    for (size_t i = 0; i < columnOfField_.size(); ++i) {
        if (columnOfField_[i] >= 0)
            reads.emplace_back(i, columnOfField_[i]);
    }
    // Each row gets one slot per field; computed slots stay empty until calculateAllRows fills
    // them.
    rows_.reset(int(fields_.size()));
    db::RawValue raw;
    while (cursor.next()) {
        const int row = rows_.appendRow();
        for (const auto& [slot, column] : reads) {
            // The raw path is tried first; when the cursor cannot supply a raw value, the
            // converted QVariant is stored instead.
            if (cursor.rawValue(column, raw))
                rows_.setRaw(row, int(slot), raw);
            else
                rows_.setValue(row, int(slot), cursor.value(column));
        }
    }
}

QVariantList DataSet::parameterValues(const QStringList& names) const
{
    QVariantList values;
    values.reserve(names.size());
    const DataSet* master = masterSource() ? masterSource()->dataSet() : nullptr;
    for (const QString& name : names) {
        Field* masterField = master && master->active() ? master->findField(name) : nullptr;
        // A master field takes precedence over a value set with setParamValue. Example: with an
        // active master that has a CUSTID field, ":CUSTID" takes the master's current CUSTID, and
        // any assigned parameter value is ignored.
        values << (masterField ? masterField->value() : paramValue(name));
    }
    return values;
}

QVariantList DataSet::masterValues() const
{
    const DataSet* master = masterSource() ? masterSource()->dataSet() : nullptr;
    QVariantList values;
    if (!master || !master->active())
        return values;
    // Parameters the master has no field for are skipped, so the list holds only values that can
    // change when the master moves.
    for (const QString& name : openedParamNames_) {
        if (Field* f = master->findField(name))
            values << f->value();
    }
    return values;
}

// A detail follows its master: closed with it, and read again when the values
// of the master fields it takes its parameters from change.
void DataSet::followMaster()
{
    if (!active())
        return;
    const DataSet* master = masterSource() ? masterSource()->dataSet() : nullptr;
    if (!master || !master->active()) {
        close();
        return;
    }
    // Example: if the master moves to another row with the same key value, the lists compare equal
    // and the detail keeps its rows and position.
    if (masterValues() == openedMasterValues_)
        return;
    close();
    open();
}

void MasterLink::follow() { detail_.followMaster(); }

bool DataSet::hasComputedFields() const
{
    for (const auto& f : fields_) {
        if (f->kind() != FieldKind::Data)
            return true;
    }
    return false;
}

void DataSet::calculateFields(QVariant* row)
{
    if (!hasComputedFields())
        return;
    // Field reads and writes are routed through calcRow_ while it is set; the destructor clears it
    // even when a look-up or OnCalcFields throws.
    struct CalcScope {
        DataSet& ds;
        CalcScope(DataSet& d, QVariant* r) : ds(d) { ds.calcRow_ = r; }
        ~CalcScope() { ds.calcRow_ = nullptr; }
    } scope(*this, row);
    for (const auto& f : fields_) {
        if (f->kind() == FieldKind::Data)
            continue;
        // Every computed field is reset to null first, so a calculated field OnCalcFields does not
        // assign stays null rather than keeping a stale value.
        QVariant value;
        if (f->kind() == FieldKind::Lookup && f->lookupDataSet && f->lookupDataSet->active()) {
            const Field& key = fieldByName(f->keyField);
            // The key is read from the row being calculated by slot, so look-ups work for stored
            // rows and the edit buffer alike.
            value = f->lookupDataSet->lookup(f->lookupKeyField, row[size_t(key.index())], f->lookupResultField);
        }
        row[size_t(f->index())] = value;
    }
    if (onCalcFields)
        onCalcFields(*this);
}

void DataSet::calculateAllRows()
{
    if (!hasComputedFields())
        return;
    for (int r = 0; r < rows_.count(); ++r) {
        // Calculation works on a copy, and only the non-Data slots are written back, so a stored
        // data value is never altered here.
        Row row = rows_.copyRow(r);
        calculateFields(row.data());
        for (const auto& f : fields_) {
            if (f->kind() != FieldKind::Data)
                rows_.setValue(r, f->index(), row[size_t(f->index())]);
        }
    }
}

QVariant DataSet::storedValue(int index) const
{
    return current_ >= 0 && current_ < rows_.count() ? rows_.value(current_, index) : QVariant();
}

int DataSet::browsedRow() const
{
    // While calculating or editing, the fields read a buffer rather than a stored row, so no row
    // index applies.
    if (calcRow_ || state_ != DataSetState::Browse)
        return -1;
    return current_ >= 0 && current_ < rows_.count() ? current_ : -1;
}

QVariant DataSet::currentValue(int index) const
{
    if (calcRow_)
        return calcRow_[index];
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return editBuffer_[size_t(index)];
    return storedValue(index);
}

void DataSet::checkActive() const
{
    if (!active())
        throw DataSetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::attachSource(DataSource* source)
{
    if (!sources_.contains(source))
        sources_.push_back(source);
}

void DataSet::detachSource(DataSource* source) { sources_.removeAll(source); }

QList<DataSource*> DataSet::attachedSources() const
{
    QList<DataSource*> attached;
    // Sources that were deleted or moved to another dataset are filtered out, since sources_ may
    // still hold them.
    for (const QPointer<DataSource>& source : sources_) {
        if (source && source->dataSet() == this)
            attached << source.data();
    }
    return attached;
}

void DataSet::notifyStateChanged()
{
    // The notify methods iterate a snapshot, so a handler that detaches a source does not disturb
    // the loop.
    const QList<DataSource*> sources = attachedSources();
    for (DataSource* source : sources)
        source->notifyStateChanged();
}

void DataSet::notifyDataSetChanged()
{
    const QList<DataSource*> sources = attachedSources();
    for (DataSource* source : sources)
        source->notifyDataSetChanged();
}

void DataSet::notifyRecordChanged(Field* field)
{
    const QList<DataSource*> sources = attachedSources();
    for (DataSource* source : sources)
        source->notifyRecordChanged(field);
}

void DataSet::notifyUpdateRecord()
{
    const QList<DataSource*> sources = attachedSources();
    for (DataSource* source : sources)
        source->notifyUpdateRecord();
}

void DataSet::doBeforeOpen() { if (beforeOpen) beforeOpen(*this); }
void DataSet::doAfterOpen() { if (afterOpen) afterOpen(*this); }
void DataSet::doBeforeClose() { if (beforeClose) beforeClose(*this); }
void DataSet::doAfterClose() { if (afterClose) afterClose(*this); }
void DataSet::doBeforeEdit() { if (beforeEdit) beforeEdit(*this); }
void DataSet::doBeforeInsert() { if (beforeInsert) beforeInsert(*this); }
void DataSet::doOnNewRecord() { if (onNewRecord) onNewRecord(*this); }
void DataSet::doBeforePost() { if (beforePost) beforePost(*this); }
void DataSet::doAfterPost() { if (afterPost) afterPost(*this); }
void DataSet::doBeforeCancel() { if (beforeCancel) beforeCancel(*this); }
void DataSet::doAfterCancel() { if (afterCancel) afterCancel(*this); }
void DataSet::doBeforeDelete() { if (beforeDelete) beforeDelete(*this); }
void DataSet::doAfterDelete() { if (afterDelete) afterDelete(*this); }
void DataSet::doAfterScroll() { if (afterScroll) afterScroll(*this); }

} // namespace kb::data
