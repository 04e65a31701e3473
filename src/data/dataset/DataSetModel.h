#pragma once

#include "data/dataset/DataLink.h"

#include <QAbstractTableModel>
#include <vector>

namespace kb::data {

// A table model over a data source's dataset for grids: one row per record,
// one column per visible field. Editing a cell moves to its record, starts
// editing and sets the field; a value that does not fit is reported to the
// user and refused.
class DataSetModel : public QAbstractTableModel, public DataLink {
    Q_OBJECT

public:
    explicit DataSetModel(DataSource* source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The field shown in a column; null when there is none.
    Field* fieldAt(int column) const;

protected:
    void dataSetChanged() override;
    void recordChanged(Field* field) override;
    void stateChanged() override;

private:
    void rebuild();

    std::vector<int> columns_;  // field index per visible column
};

} // namespace kb::data
