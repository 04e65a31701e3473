/*
 * Presents a dataset's records as a flat or grouped item model for the grid view. Without group
 * fields, each record is a root row in dataset order. With them, buildGroups stable-sorts record
 * numbers by the group fields into order_. It then splits runs of equal values into a tree of
 * Group nodes, each covering a range of sorted positions. Every index stores as its internal
 * pointer the Group that is its parent, and index, parent, rowKind and data decide from that group
 * and the row whether it is a record, subgroup or footer. rebuild resets everything when data or
 * grouping change, while recordChanged refreshes one row and drops cached summaries.
 */
#include "grid/GridModel.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/FieldValues.h"
#include "grid/GridSummary.h"
#include "grid/GridValueOrder.h"

#include <QChar>
#include <algorithm>
#include <numeric>

namespace kb::grid {

using data::DataSet;
using data::Field;

// A group of records with equal values in the grouping columns down to its
// level; the root (level -1) holds everything. A group covers the positions
// [first, last) of the grouped order.
struct GridModel::Group {
    Group* parent = nullptr;
    // Place among the parent's groups, which parent() uses to rebuild this group's index.
    int row = 0;
    int level = -1;
    // The grouping field's value shared by all records in the group.
    QVariant value;
    int first = 0;
    int last = 0;
    std::vector<std::unique_ptr<Group>> groups;
    // One text per column, computed by groupSummary on first use; mutable so const drawing code
    // can fill the cache.
    mutable std::vector<QString> summaries;  // filled when first drawn

    bool isLeaf() const { return groups.empty(); }
    // A leaf's rows are its records and an inner group's rows are its subgroups; the footer row is
    // not counted here. For example, a leaf covering [3,7) has 4 rows.
    int childRows() const { return isLeaf() ? last - first : int(groups.size()); }
};

namespace {

// Joins the per-level values in groupPath.
const QChar kPathSeparator(0x1f);

// Clears the cache of a group and all groups below it, so groupSummary recomputes on the next
// draw.
void forgetSummariesOf(const auto& group)
{
    group.summaries.clear();
    for (const auto& child : group.groups)
        forgetSummariesOf(*child);
}

// Numbers are right-aligned, except Boolean fields, which count as numeric but are not.
bool isRightAligned(const Field& field)
{
    return db::isNumeric(field.dataType()) && field.dataType() != db::FieldType::Boolean;
}

} // namespace

GridModel::GridModel(data::DataSource* source, QObject* parent)
    : QAbstractItemModel(parent), root_(std::make_unique<Group>())
{
    setDataSource(source);
}

GridModel::~GridModel() = default;

void GridModel::setColumns(const std::vector<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    // Only field pointers are refreshed; the group tree depends on group fields, not columns, and
    // is kept.
    resolveFields();
    listSummariesValid_ = false;
    endResetModel();
}

int GridModel::columnOf(const QString& fieldName) const
{
    for (size_t at = 0; at < columns_.size(); ++at) {
        // Case-insensitive match; the first matching column wins.
        if (columns_[at].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(at);
    }
    return -1;
}

Field* GridModel::fieldAt(int column) const
{
    return column >= 0 && column < int(fields_.size()) ? fields_[size_t(column)] : nullptr;
}

QString GridModel::captionAt(int column) const
{
    if (column < 0 || column >= int(columns_.size()))
        return {};
    const GridColumn& definition = columns_[size_t(column)];
    // Caption precedence: the column's own caption, then the field's display label, then the raw
    // field name when the dataset lacks the field.
    if (!definition.caption.isEmpty())
        return definition.caption;
    const Field* field = fieldAt(column);
    return field ? field->displayLabel() : definition.fieldName;
}

void GridModel::setGroupFields(const QStringList& fieldNames)
{
    // An equal list returns early, avoiding a needless model reset.
    if (fieldNames == groupFields_)
        return;
    groupFields_ = fieldNames;
    rebuild();
}

void GridModel::setGroupFooters(bool on)
{
    if (on == groupFooters_)
        return;
    groupFooters_ = on;
    rebuild();
}

void GridModel::setRowColour(RowColour rule)
{
    rowColour_ = std::move(rule);
    // Repaints only the background role of the root-level rows; nothing is emitted when there are
    // no rows.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)), {Qt::BackgroundRole});
}

void GridModel::resolveFields()
{
    DataSet* ds = dataSet();
    // A closed dataset gives a null field for every column and no group fields.
    const bool open = ds && ds->active();
    fields_.clear();
    for (const GridColumn& column : columns_)
        fields_.push_back(open ? ds->findField(column.fieldName) : nullptr);
    groupFieldsResolved_.clear();
    for (const QString& name : groupFields_) {
        // A group field the dataset lacks is dropped, so grouping uses fewer levels instead of
        // failing.
        if (Field* field = open ? ds->findField(name) : nullptr)
            groupFieldsResolved_.push_back(field);
    }
}

void GridModel::rebuild()
{
    // A full reset, because the tree and every row number may change. The flag forces the list
    // footer to recompute.
    beginResetModel();
    resolveFields();
    buildGroups();
    listSummariesValid_ = false;
    endResetModel();
}

void GridModel::buildGroups()
{
    root_ = std::make_unique<Group>();
    order_.clear();
    leafOfPosition_.clear();
    positionOfRecord_.clear();
    const DataSet* ds = dataSet();
    const int records = ds && ds->active() ? ds->recordCount() : 0;
    root_->last = records;
    // Ungrouped, order_ stays empty and a position is the record number itself.
    if (groupFieldsResolved_.empty() || records == 0)
        return;

    order_.resize(size_t(records));
    leafOfPosition_.resize(size_t(records), nullptr);
    std::iota(order_.begin(), order_.end(), 0);
    // The stable sort keeps the dataset's own order within equal group values. For example, values
    // B, A, B give order 1, 0, 2.
    std::stable_sort(order_.begin(), order_.end(), [&](int left, int right) {
        for (const Field* field : groupFieldsResolved_) {
            const int c = compareFieldValues(ds->valueAt(left, *field), ds->valueAt(right, *field));
            if (c != 0)
                return c < 0;
        }
        return false;
    });

    // Splits a group's run into groups of the next level, down to the last.
    const int levels = int(groupFieldsResolved_.size());
    // An explicit stack replaces recursion; each group writes only its own range, so the
    // processing order does not matter.
    std::vector<Group*> pending{root_.get()};
    while (!pending.empty()) {
        Group* group = pending.back();
        pending.pop_back();
        const int level = group->level + 1;
        // A group at the last level is a leaf, and each of its positions points back to it for
        // indexOfRecord.
        if (level >= levels) {
            for (int position = group->first; position < group->last; ++position)
                leafOfPosition_[size_t(position)] = group;
            continue;
        }
        const Field& field = *groupFieldsResolved_[size_t(level)];
        // Cuts a new child whenever the value changes; the sort placed equal values together, so
        // each child is one contiguous run. For example, values A, A, B over [0,3) give children
        // [0,2) and [2,3).
        for (int position = group->first; position < group->last;) {
            auto child = std::make_unique<Group>();
            child->parent = group;
            child->row = int(group->groups.size());
            child->level = level;
            child->value = ds->valueAt(order_[size_t(position)], field);
            child->first = position;
            while (position < group->last
                   && compareFieldValues(ds->valueAt(order_[size_t(position)], field), child->value) == 0)
                ++position;
            child->last = position;
            pending.push_back(child.get());
            group->groups.push_back(std::move(child));
        }
    }
    // Inverts order_. For example, order 2, 0, 1 gives positionOfRecord_ 1, 2, 0.
    positionOfRecord_.resize(size_t(records));
    for (int position = 0; position < records; ++position)
        positionOfRecord_[size_t(order_[size_t(position)])] = position;
}

void GridModel::dataSetChanged() { rebuild(); }

void GridModel::recordChanged(Field* field)
{
    const DataSet* ds = dataSet();
    // recNo is 1-based; -1 means no active record.
    const int record = ds && ds->active() ? ds->recNo() - 1 : -1;
    // A field means a value changed, so all cached summaries are dropped and footers are told to
    // redraw. A null field means the current record moved, which is reported through
    // currentRecordChanged. Both cases repaint the record's row.
    if (field) {
        forgetSummariesOf(*root_);
        listSummariesValid_ = false;
        emit summariesChanged();
    }
    if (record >= 0 && !columns_.empty()) {
        const QModelIndex first = indexOfRecord(record, 0);
        emit dataChanged(first, first.siblingAtColumn(columnCount() - 1));
    }
    if (!field)
        emit currentRecordChanged(record);
}

GridModel::Group* GridModel::groupOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Group*>(index.internalPointer()) : nullptr;
}

int GridModel::recordAtPosition(int position) const
{
    // Ungrouped, a position equals its record number.
    return order_.empty() ? position : order_[size_t(position)];
}

GridModel::RowKind GridModel::rowKind(const QModelIndex& index) const
{
    const Group* parent = groupOf(index);
    // An invalid index counts as a record. Rows up to childRows are subgroups (inner group) or
    // records (leaf). The one row past them is the footer, which index() only allows when footers
    // are on.
    if (!parent || index.row() < parent->childRows())
        return parent && !parent->isLeaf() ? RowKind::Group : RowKind::Record;
    return RowKind::GroupFooter;
}

int GridModel::recordAt(const QModelIndex& index) const
{
    const Group* parent = groupOf(index);
    // Gives -1 for invalid indexes, group rows and footers.
    if (!parent || !parent->isLeaf() || index.row() >= parent->childRows())
        return -1;
    return recordAtPosition(parent->first + index.row());
}

QModelIndex GridModel::indexOfRecord(int record, int column) const
{
    // Checked against the record count of the last build, which root_->last holds.
    if (record < 0 || record >= root_->last)
        return {};
    if (order_.empty())
        return createIndex(record, column, root_.get());
    const int position = positionOfRecord_[size_t(record)];
    Group* leaf = leafOfPosition_[size_t(position)];
    // The row inside the leaf is the position minus the leaf's first; position 5 in leaf [3,7) is
    // row 2.
    return createIndex(position - leaf->first, column, leaf);
}

QString GridModel::groupPath(const QModelIndex& index) const
{
    if (rowKind(index) != RowKind::Group)
        return {};
    const Group* group = groupOf(index)->groups[size_t(index.row())].get();
    QStringList values;
    // Walks up to the root (level -1), prepending, so the path reads from the top level down. It
    // uses fieldText rather than display text, so the path does not depend on display formatting.
    for (; group && group->level >= 0; group = group->parent)
        values.prepend(data::fieldText(groupFieldsResolved_[size_t(group->level)]->dataType(), group->value));
    return values.join(kPathSeparator);
}

QModelIndex GridModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= columnCount())
        return {};
    const Group* group = root_.get();
    if (parent.isValid()) {
        if (rowKind(parent) != RowKind::Group)
            return {};
        group = groupOf(parent)->groups[size_t(parent.row())].get();
    }
    // The root never gets a footer row; the whole list's totals come from summaryText instead.
    const int footer = group != root_.get() && groupFooters_ ? 1 : 0;
    if (row >= group->childRows() + footer)
        return {};
    // createIndex takes a non-const pointer; the group is only read through it.
    return createIndex(row, column, const_cast<Group*>(group));
}

QModelIndex GridModel::parent(const QModelIndex& child) const
{
    const Group* group = groupOf(child);
    // Root-level rows have no parent; any other row's parent is its group's own row in the level
    // above.
    if (!group || group == root_.get())
        return {};
    return createIndex(group->row, 0, group->parent);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return root_->childRows();
    // Only column 0 carries children, as tree views expect; records and footers have none.
    if (parent.column() != 0 || rowKind(parent) != RowKind::Group)
        return 0;
    const Group* group = groupOf(parent)->groups[size_t(parent.row())].get();
    return group->childRows() + (groupFooters_ ? 1 : 0);
}

int GridModel::columnCount(const QModelIndex&) const { return int(columns_.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Group* parent = groupOf(index);
    switch (rowKind(index)) {
    case RowKind::Record: return recordData(recordAtPosition(parent->first + index.row()), index.column(), role);
    case RowKind::Group: return groupData(*parent->groups[size_t(index.row())], index.column(), role);
    case RowKind::GroupFooter:
        if (role == RowKindRole)
            return int(RowKind::GroupFooter);
        if (role == GroupLevelRole)
            return parent->level;
        // A footer's parent is the group it ends, so it shows that group's totals.
        if (role == Qt::DisplayRole)
            return groupSummary(*parent, index.column());
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    return {};
}

QVariant GridModel::recordData(int record, int column, int role) const
{
    const Field* field = fieldAt(column);
    switch (role) {
    case RecordRole: return record;
    case RowKindRole: return int(RowKind::Record);
    case Qt::BackgroundRole: {
        // A row's own colour marks its state and wins over the column's.
        QColor colour = rowColour_ ? rowColour_(*dataSet(), record) : QColor();
        if (!colour.isValid())
            colour = lookAt(column).background;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case EditMaskRole:
        return lookAt(column).editMask;
    case Qt::TextAlignmentRole:
        return field && isRightAligned(*field) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::DisplayRole: {
        if (!field)
            return {};
        const QString text = field->displayTextOf(dataSet()->valueAt(record, *field));
        // Shows one '*' per character, hiding the value but not its length; flags() also never
        // lets such a column be edited.
        return columns_[size_t(column)].masked ? QString(text.size(), QLatin1Char('*')) : text;
    }
    case Qt::EditRole:
        // Editors get fieldText's form of the value rather than the display text.
        return field ? QVariant(data::fieldText(field->dataType(), dataSet()->valueAt(record, *field))) : QVariant();
    default: return {};
    }
}

QVariant GridModel::groupData(const Group& group, int column, int role) const
{
    switch (role) {
    case RowKindRole: return int(RowKind::Group);
    case GroupLevelRole: return group.level;
    case Qt::DisplayRole: {
        if (column != 0)
            return {};
        const Field& field = *groupFieldsResolved_[size_t(group.level)];
        const int at = columnOf(field.fieldName());
        const QString caption = at >= 0 ? captionAt(at) : field.displayLabel();
        // For example, "City : Berlin (12)". The count covers every record in the group's range,
        // subgroups included.
        return caption + QStringLiteral(" : ") + field.displayTextOf(group.value) + QStringLiteral(" (")
             + QString::number(group.last - group.first) + QLatin1Char(')');
    }
    default: return {};
    }
}

QString GridModel::groupSummary(const Group& group, int column) const
{
    // An empty cache means not yet computed; all columns are computed together. forgetSummariesOf
    // clears it, and rebuild discards it with the tree.
    if (group.summaries.empty()) {
        group.summaries.resize(columns_.size());
        for (size_t at = 0; at < columns_.size(); ++at) {
            const Field* field = fields_[at];
            if (!field || columns_[at].summary == SummaryKind::None)
                continue;
            SummaryAccumulator sum(columns_[at].summary);
            // Runs over every position in the group's range, so nested subgroups are included.
            for (int position = group.first; position < group.last; ++position)
                sum.add(dataSet()->valueAt(recordAtPosition(position), *field));
            group.summaries[at] = sum.text(*field);
        }
    }
    return column >= 0 && column < int(group.summaries.size()) ? group.summaries[size_t(column)] : QString();
}

QString GridModel::summaryText(int column) const
{
    if (!listSummariesValid_) {
        // The root's cache is dropped first, so the list totals come from current values and the
        // current column count.
        root_->summaries.clear();
        listSummaries_.assign(columns_.size(), QString());
        for (size_t at = 0; at < columns_.size(); ++at)
            listSummaries_[at] = groupSummary(*root_, int(at));
        listSummariesValid_ = true;
    }
    return column >= 0 && column < int(listSummaries_.size()) ? listSummaries_[size_t(column)] : QString();
}

bool GridModel::hasSummaries() const
{
    return std::any_of(columns_.begin(), columns_.end(),
                       [](const GridColumn& column) { return column.summary != SummaryKind::None; });
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int record = recordAt(index);
    Field* field = fieldAt(index.column());
    // Rejects group and footer rows, columns without a field, other roles, and cells that flags()
    // does not mark editable.
    if (record < 0 || !field || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    DataSet& ds = *dataSet();
    try {
        // edit and setValue act on the dataset's current record, so the dataset is moved to this
        // record (1-based) first.
        if (ds.recNo() != record + 1)
            ds.setRecNo(record + 1);
        ds.edit();
        field->setValue(value);
        return true;
    } catch (const data::SilentAbort&) {
        return false;
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
        return false;
    }
}

void GridModel::setColumnLook(const QString& fieldName, const ColumnLook& look)
{
    // Keyed by the upper-case field name, so lookups ignore case and looks survive setColumns.
    looks_.insert(fieldName.toUpper(), look);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)), {Qt::BackgroundRole});
}

ColumnLook GridModel::lookAt(int column) const
{
    if (column < 0 || column >= int(columns_.size()))
        return {};
    // A field with no look set gets a default-constructed ColumnLook.
    return looks_.value(columns_[size_t(column)].fieldName.toUpper());
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return captionAt(section);
    return QAbstractItemModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Group and footer rows can be selected but never edited.
    if (rowKind(index) != RowKind::Record)
        return flags;
    flags |= Qt::ItemNeverHasChildren;
    const Field* field = fieldAt(index.column());
    // Editable only when the model allows editing, the column has a data field, neither the field
    // nor the dataset is read-only, and the column is not masked.
    if (editable_ && field && field->kind() == data::FieldKind::Data && !field->readOnly() && !dataSet()->readOnly()
        && !columns_[size_t(index.column())].masked)
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace kb::grid
