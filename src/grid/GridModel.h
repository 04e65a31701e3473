#pragma once

#include "data/dataset/DataLink.h"
#include "grid/ColumnLook.h"
#include "grid/GridColumn.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QColor>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace kb::data {
class DataSet;
}

namespace kb::grid {

// The rows of a grid view over a data source's dataset, in the dataset's own
// order (the server sorts): one row per record, or, with grouping columns,
// group rows holding their records (groups ordered by value), each group
// ended by a footer row when group footers are on.
class GridModel : public QAbstractItemModel, public data::DataLink {
    Q_OBJECT

public:
    enum Role { RecordRole = Qt::UserRole + 1, RowKindRole, GroupLevelRole, EditMaskRole };
    enum class RowKind { Record, Group, GroupFooter };
    // The cell colour rule: an invalid colour leaves the view's own.
    using RowColour = std::function<QColor(const data::DataSet&, int record)>;

    explicit GridModel(data::DataSource* source, QObject* parent = nullptr);
    ~GridModel() override;

    const std::vector<GridColumn>& columns() const { return columns_; }
    void setColumns(const std::vector<GridColumn>& columns);
    // A column's own look, by field name; it stays when the columns change.
    void setColumnLook(const QString& fieldName, const ColumnLook& look);
    ColumnLook lookAt(int column) const;
    // The column of a field, -1 when none shows it.
    int columnOf(const QString& fieldName) const;
    // The field a column shows; null when the dataset is closed or lacks it.
    data::Field* fieldAt(int column) const;
    QString captionAt(int column) const;

    QStringList groupFields() const { return groupFields_; }
    void setGroupFields(const QStringList& fieldNames);
    bool groupFooters() const { return groupFooters_; }
    void setGroupFooters(bool on);
    void setRowColour(RowColour rule);
    void setEditable(bool editable) { editable_ = editable; }
    bool editable() const { return editable_; }

    RowKind rowKind(const QModelIndex& index) const;
    // The dataset row (0-based) of a record row; -1 for group and footer rows.
    int recordAt(const QModelIndex& index) const;
    QModelIndex indexOfRecord(int record, int column = 0) const;
    // Names a group row so that it is found again after the rows are read anew.
    QString groupPath(const QModelIndex& index) const;
    // The list footer's text of a column over all records.
    QString summaryText(int column) const;
    bool hasSummaries() const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // The dataset moved to another record (0-based; -1 for none).
    void currentRecordChanged(int record);
    // Values changed, so footers are to be drawn again.
    void summariesChanged();

protected:
    void dataSetChanged() override;
    void recordChanged(data::Field* field) override;

private:
    struct Group;

    void rebuild();
    void buildGroups();
    void resolveFields();
    Group* groupOf(const QModelIndex& index) const;
    int recordAtPosition(int position) const;
    QVariant recordData(int record, int column, int role) const;
    QVariant groupData(const Group& group, int column, int role) const;
    QString groupSummary(const Group& group, int column) const;

    std::vector<GridColumn> columns_;
    QHash<QString, ColumnLook> looks_;
    std::vector<data::Field*> fields_;      // per column, null when missing
    QStringList groupFields_;
    std::vector<data::Field*> groupFieldsResolved_;
    bool groupFooters_ = false;
    bool editable_ = false;
    RowColour rowColour_;

    std::unique_ptr<Group> root_;
    std::vector<int> order_;                // records in group order; empty when not grouped
    std::vector<Group*> leafOfPosition_;    // grouped only
    std::vector<int> positionOfRecord_;     // grouped only
    mutable std::vector<QString> listSummaries_;
    mutable bool listSummariesValid_ = false;
};

} // namespace kb::grid
