/*
 * Presents the dataset behind a DataSource as a flat Qt table. columns_ maps each view column to
 * the index of a visible field, and view rows are record numbers minus one. The DataLink callbacks
 * keep the model current: a dataset change rebuilds the column map under a model reset, a record
 * change repaints one row, and a state change rebuilds only when the dataset is gone, closed or
 * still has no columns. Edits go through setData, which positions the dataset, starts editing and
 * hands the value to the field, showing any refusal to the user.
 */
#include "data/dataset/DataSetModel.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/FieldValues.h"

namespace kb::data {

DataSetModel::DataSetModel(DataSource* source, QObject* parent) : QAbstractTableModel(parent)
{
    // When source is not null, binding calls dataSetChanged and stateChanged, so columns_ is
    // filled before any view asks for data.
    setDataSource(source);
}

void DataSetModel::rebuild()
{
    beginResetModel();
    columns_.clear();
    // Hidden fields get no column, so column 2 may show field 5. A missing or inactive dataset
    // leaves no columns at all.
    if (DataSet* ds = dataSet(); ds && ds->active()) {
        for (int i = 0; i < ds->fieldCount(); ++i) {
            if (ds->field(i).visible())
                columns_.push_back(i);
        }
    }
    endResetModel();
}

void DataSetModel::dataSetChanged() { rebuild(); }

void DataSetModel::stateChanged()
{
    const DataSet* ds = dataSet();
    // Entering or leaving edit does not change the columns. So only a dataset that is gone, closed
    // or still without columns triggers a full reset.
    if (!ds || !ds->active() || columns_.empty())
        rebuild();
}

void DataSetModel::recordChanged(Field*)
{
    const DataSet* ds = dataSet();
    // recNo is 1-based and is 0 while inserting or when there is no current record. In those cases
    // row becomes -1 and nothing is repainted.
    const int row = ds ? ds->recNo() - 1 : -1;
    if (row >= 0 && !columns_.empty())
        emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

Field* DataSetModel::fieldAt(int column) const
{
    DataSet* ds = dataSet();
    if (!ds || !ds->active() || column < 0 || column >= int(columns_.size()))
        return nullptr;
    return &ds->field(columns_[size_t(column)]);
}

int DataSetModel::rowCount(const QModelIndex& parent) const
{
    const DataSet* ds = dataSet();
    return parent.isValid() || !ds || !ds->active() ? 0 : ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    const Field* field = fieldAt(index.column());
    if (!field || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // valueAt serves the edit buffer for the row being edited, so the grid shows the unsaved
    // value.
    const QVariant value = dataSet()->valueAt(index.row(), *field);
    // The display role applies the field's display format. The edit role gives plain canonical
    // text, for example a double with up to 15 significant digits.
    return role == Qt::DisplayRole ? QVariant(field->displayTextOf(value))
                                   : QVariant(fieldText(field->dataType(), value));
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    Field* field = fieldAt(index.column());
    if (!field || role != Qt::EditRole)
        return false;
    DataSet& ds = *dataSet();
    try {
        // The move happens only when the row is not already current, so the current record's state
        // is kept; setRecNo checks for browse mode.
        if (ds.recNo() != index.row() + 1)
            ds.setRecNo(index.row() + 1);
        ds.edit();
        field->setValue(value);
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception& error) {
        ui().showError(errorText(error));
        return false;
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const Field* field = fieldAt(section);
    return field ? QVariant(field->displayLabel()) : QVariant();
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const Field* field = fieldAt(index.column());
    // AutoInc fields start read-only, so they are not editable here. Calculated and lookup fields
    // are never editable.
    if (field && field->kind() == FieldKind::Data && !field->readOnly() && !dataSet()->readOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace kb::data
