/*
 * Builds a grid widget from a group-by box, a row tree with its header, a footer and a filter box
 * stacked top to bottom, all working on one GridModel. Column widths and visibility are kept per
 * model column in columnState_, and the left-to-right order by field name in columnOrder_; user
 * changes are copied from the header and pushed back after every model reset. Filter and sort
 * changes are turned into SQL and emitted, and a listener may reject them during the emit, which
 * brings back the last accepted state. The current row and the dataset's record follow each other,
 * with followingDataSet_ stopping the echo.
 */
#include "grid/GridTableView.h"

#include "core/IniFile.h"
#include "core/UserInterface.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "grid/GridFilterBox.h"
#include "grid/GridFilterInput.h"
#include "grid/GridFilterSql.h"
#include "grid/GridFooter.h"
#include "grid/GridGroupByBox.h"
#include "grid/GridHeader.h"
#include "grid/GridRowsView.h"
#include "grid/GridValueOrder.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace kb::grid {

namespace {

// Width used for a column that has no stored width.
constexpr int kDefaultWidth = 100;
// Floor for widths set by code, read from a layout or computed by fitToScreen.
constexpr int kMinimumWidth = 24;
// Caption padding, sort arrow and filter button.
constexpr int kHeaderExtras = 40;

// Filter row texts are keyed by the upper-cased field name, so lookups ignore the case of the
// name.
QString key(const QString& fieldName) { return fieldName.toUpper(); }

} // namespace

// The footer is built over *rows_, and members are initialised in declaration order, so rows_ has
// to be declared before footer_.
GridTableView::GridTableView(QWidget* parent)
    : QWidget(parent), model_(new GridModel(nullptr, this)), rows_(new GridRowsView(this)),
      groupBox_(new GridGroupByBox(this)), footer_(new GridFooter(*rows_, this)), filterBox_(new GridFilterBox(this))
{
    rows_->setObjectName(QStringLiteral("Rows"));
    rows_->setModel(model_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupBox_);
    layout->addWidget(rows_, 1);
    layout->addWidget(footer_);
    layout->addWidget(filterBox_);
    // Both start hidden; setGroupByBoxVisible and setFooterVisible show them.
    groupBox_->hide();
    footer_->hide();
    // Giving the grid widget the focus puts it on the rows.
    setFocusProxy(rows_);
    // Pushes the default texts into every part and refreshes the filter box.
    setTexts(texts_);

    GridHeader& head = header();
    // The header pulls each column's sort, filter and look state through headerState instead of
    // holding its own copy.
    head.setColumnState([this](int logical) { return headerState(logical); });
    connect(&head, &GridHeader::sortClicked, this, &GridTableView::onSortClicked);
    connect(&head, &GridHeader::filterTextCommitted, this, &GridTableView::onFilterTextCommitted);
    connect(&head, &GridHeader::filterRowLeft, this, [this] { rows_->setFocus(Qt::OtherFocusReason); });
    connect(&head, &GridHeader::filterButtonClicked, this, &GridTableView::showFilterMenu);
    connect(&head, &GridHeader::contextMenuWanted, this, &GridTableView::showContextMenu);
    // User resizes and moves are copied into the stored column state; applyColumnState's own
    // changes are ignored through applyingColumns_.
    connect(&head, &QHeaderView::sectionResized, this, [this] { captureColumnState(); });
    connect(&head, &QHeaderView::sectionMoved, this, [this] { captureColumnState(); });
    connect(rows_, &GridRowsView::filterRowWanted, this, &GridTableView::focusFilterRow);
    connect(rows_, &GridRowsView::enterPressed, this, &GridTableView::enterPressed);
    connect(rows_, &GridRowsView::contextMenuWanted, this, [this](const QPoint& at) {
        // The context menu gets the current cell's column, or -1 when there is no current cell.
        showContextMenu(rows_->currentIndex().isValid() ? rows_->currentIndex().column() : -1, at);
    });
    connect(rows_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // Only rows that map to a record emit; a recordAt below zero is skipped.
        const int record = model_->recordAt(index);
        if (record >= 0)
            emit recordDoubleClicked(record);
    });
    connect(rows_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // Collapsed groups are remembered by their group path, so restoreExpansion can keep them
        // collapsed after the model is rebuilt.
        collapsedGroups_.insert(model_->groupPath(index));
    });
    connect(rows_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        collapsedGroups_.remove(model_->groupPath(index));
    });
    // Moving the current row moves the dataset to the matching record.
    connect(rows_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { followCurrentRow(current); });
    connect(model_, &QAbstractItemModel::modelReset, this, &GridTableView::onModelReset);
    connect(model_, &GridModel::currentRecordChanged, this, &GridTableView::followDataSet);
    connect(model_, &GridModel::summariesChanged, footer_, qOverload<>(&QWidget::update));
    connect(groupBox_, &GridGroupByBox::groupRequested, this, &GridTableView::groupBy);
    connect(groupBox_, &GridGroupByBox::ungroupRequested, this, &GridTableView::ungroup);
    connect(filterBox_, &GridFilterBox::activeToggled, this, &GridTableView::setFilterActive);
    connect(filterBox_, &GridFilterBox::clearClicked, this, &GridTableView::clearFilter);
    // Lets eventFilter see viewport resizes and refit the columns when auto width is on.
    rows_->viewport()->installEventFilter(this);
    refreshFilterBox();
}

GridTableView::~GridTableView()
{
    // The parts outlive this object's members while QWidget takes them down;
    // a filter cell losing the focus then must not reach back here.
    for (QObject* part : std::initializer_list<QObject*>{rows_, &header(), rows_->selectionModel(), model_, groupBox_, filterBox_})
        part->disconnect(this);
}

GridHeader& GridTableView::header() const { return *rows_->gridHeader(); }

void GridTableView::setDataSource(data::DataSource* source) { model_->setDataSource(source); }

data::DataSource* GridTableView::dataSource() const { return model_->dataSource(); }

data::DataSet* GridTableView::dataSet() const { return model_->dataSet(); }

// Columns ------------------------------------------------------------------

int GridTableView::logicalOf(const QString& fieldName) const { return model_->columnOf(fieldName); }

// columnState_ is indexed by model column, so it must come from the same list given to the model;
// columnOrder_ starts in the given order.
void GridTableView::setColumns(const std::vector<GridColumn>& columns)
{
    columnState_ = columns;
    columnOrder_.clear();
    for (const GridColumn& column : columns)
        columnOrder_.append(column.fieldName);
    model_->setColumns(columns);
}

void GridTableView::ensureColumns()
{
    const data::DataSet* ds = dataSet();
    // Columns are made from the dataset only when none were set and the dataset is open; each
    // visible field becomes a column with default settings.
    if (!columnState_.empty() || !ds || !ds->active())
        return;
    std::vector<GridColumn> columns;
    for (int at = 0; at < ds->fieldCount(); ++at) {
        if (!ds->field(at).visible())
            continue;
        GridColumn column;
        column.fieldName = ds->field(at).fieldName();
        columns.push_back(column);
    }
    setColumns(columns);
}

std::vector<GridColumn> GridTableView::columns() const
{
    std::vector<GridColumn> ordered;
    // Names that no longer match a model column are dropped; the result follows the last captured
    // left-to-right order.
    for (const QString& name : columnOrder_) {
        const int logical = logicalOf(name);
        if (logical >= 0)
            ordered.push_back(columnState_[size_t(logical)]);
    }
    return ordered;
}

void GridTableView::captureColumnState()
{
    // Set while applyColumnState resizes and moves sections, so a half-applied state is not read
    // back.
    if (applyingColumns_)
        return;
    const GridHeader& head = header();
    for (int logical = 0; logical < int(columnState_.size()) && logical < head.count(); ++logical) {
        // Hidden sections keep their stored width, so a column shown again gets its old width
        // back.
        if (!head.isSectionHidden(logical))
            columnState_[size_t(logical)].width = head.sectionSize(logical);
    }
    QStringList order;
    for (int visual = 0; visual < head.count(); ++visual) {
        const int logical = head.logicalIndex(visual);
        if (logical >= 0 && logical < int(columnState_.size()))
            order.append(columnState_[size_t(logical)].fieldName);
    }
    columnOrder_ = order;
}

void GridTableView::applyColumnState()
{
    // Each resize or move below emits a header signal; without the flag, captureColumnState would
    // overwrite columnOrder_ with a partly moved order.
    applyingColumns_ = true;
    GridHeader& head = header();
    for (int logical = 0; logical < int(columnState_.size()) && logical < head.count(); ++logical) {
        const GridColumn& column = columnState_[size_t(logical)];
        head.resizeSection(logical, column.width > 0 ? column.width : kDefaultWidth);
        head.setSectionHidden(logical, !column.visible);
    }
    // Moving one section shifts the others, so positions are settled from the left. Example: order
    // [C, A, B] with the header at [A, B, C] moves C from 2 to 0, after which A and B are already
    // in place.
    for (int visual = 0; visual < columnOrder_.size(); ++visual) {
        const int logical = logicalOf(columnOrder_[visual]);
        if (logical >= 0 && head.visualIndex(logical) != visual)
            head.moveSection(head.visualIndex(logical), visual);
    }
    applyingColumns_ = false;
    if (autoWidth_)
        fitToScreen();
}

void GridTableView::setColumnVisible(const QString& fieldName, bool visible)
{
    const int logical = logicalOf(fieldName);
    if (logical < 0)
        return;
    // Both the stored state and the header change here, since captureColumnState does not record
    // visibility.
    columnState_[size_t(logical)].visible = visible;
    header().setSectionHidden(logical, !visible);
    if (autoWidth_)
        fitToScreen();
}

bool GridTableView::isColumnVisible(const QString& fieldName) const
{
    const int logical = logicalOf(fieldName);
    return logical >= 0 && columnState_[size_t(logical)].visible;
}

void GridTableView::moveColumn(const QString& fieldName, int position)
{
    const int logical = logicalOf(fieldName);
    if (logical < 0)
        return;
    GridHeader& head = header();
    // The position is clamped to the header's range: 99 with five columns goes to 4. The move
    // emits sectionMoved, which updates columnOrder_.
    head.moveSection(head.visualIndex(logical), std::clamp(position, 0, head.count() - 1));
}

int GridTableView::columnWidth(const QString& fieldName) const
{
    const int logical = logicalOf(fieldName);
    return logical < 0 ? 0 : header().sectionSize(logical);
}

void GridTableView::setColumnWidth(const QString& fieldName, int width)
{
    const int logical = logicalOf(fieldName);
    // Widths below the floor are raised: 10 becomes 24.
    if (logical >= 0)
        header().resizeSection(logical, std::max(width, kMinimumWidth));
}

// Takes the widest of the caption plus header extras, the filter row text plus 12 pixels, and each
// record's shown text plus 12 pixels; it reads every record, so its cost grows with the record
// count.
int GridTableView::bestFitWidth(int logical) const
{
    const QFontMetrics metrics = rows_->fontMetrics();
    int width = header().fontMetrics().horizontalAdvance(model_->captionAt(logical)) + kHeaderExtras;
    width = std::max(width, metrics.horizontalAdvance(headerState(logical).filterRowText) + 12);
    const data::DataSet* ds = dataSet();
    const int records = ds && ds->active() ? ds->recordCount() : 0;
    for (int record = 0; record < records; ++record) {
        const QString text = model_->data(model_->indexOfRecord(record, logical)).toString();
        width = std::max(width, metrics.horizontalAdvance(text) + 12);
    }
    // The leftmost column also holds the group indentation: two group levels with an indentation
    // of 20 add 40.
    if (logical == header().logicalIndex(0))
        width += rows_->indentation() * int(groupFields().size());
    return width;
}

void GridTableView::bestFit(const QString& fieldName)
{
    const int logical = logicalOf(fieldName);
    if (logical >= 0)
        header().resizeSection(logical, bestFitWidth(logical));
}

void GridTableView::bestFitAll()
{
    // Hidden columns keep their width.
    for (int logical = 0; logical < int(columnState_.size()); ++logical) {
        if (!header().isSectionHidden(logical))
            header().resizeSection(logical, bestFitWidth(logical));
    }
}

// Scales the visible columns in proportion so their total matches the viewport width; the last one
// takes what is left, so rounding leaves no gap. Example: widths 100 and 300 in a 200-pixel
// viewport give 100*200/400 = 50 and then 200-50 = 150.
void GridTableView::fitToScreen()
{
    GridHeader& head = header();
    QList<int> visible;
    int total = 0;
    for (int visual = 0; visual < head.count(); ++visual) {
        const int logical = head.logicalIndex(visual);
        if (!head.isSectionHidden(logical)) {
            visible.append(logical);
            total += head.sectionSize(logical);
        }
    }
    const int available = rows_->viewport()->width();
    if (visible.isEmpty() || total <= 0 || available <= 0)
        return;
    int used = 0;
    for (int at = 0; at < visible.size(); ++at) {
        const int logical = visible[at];
        const int width = at + 1 == visible.size()
                              ? available - used
                              : std::max(kMinimumWidth, int(qint64(head.sectionSize(logical)) * available / total));
        head.resizeSection(logical, std::max(kMinimumWidth, width));
        used += width;
    }
}

void GridTableView::setColumnAutoWidth(bool on)
{
    autoWidth_ = on;
    // With auto width the columns always fit, so no horizontal scroll bar is shown.
    rows_->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (on)
        fitToScreen();
}

bool GridTableView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rows_->viewport() && event->type() == QEvent::Resize && autoWidth_)
        fitToScreen();
    return QWidget::eventFilter(watched, event);
}

// Rows following the dataset ---------------------------------------------

void GridTableView::onModelReset()
{
    // Columns must exist before their state is applied; spans and expansion are set again on the
    // rebuilt rows, and then the current row moves to the dataset's record, whose recNo counts
    // from 1.
    ensureColumns();
    applyColumnState();
    spanGroupRows({});
    restoreExpansion({});
    const data::DataSet* ds = dataSet();
    if (ds && ds->active())
        followDataSet(ds->recNo() - 1);
    footer_->update();
    header().viewport()->update();
}

void GridTableView::spanGroupRows(const QModelIndex& parent)
{
    // Without grouping there are no group rows to span.
    if (groupFields().isEmpty())
        return;
    for (int row = 0; row < model_->rowCount(parent); ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        if (model_->rowKind(index) != GridModel::RowKind::Group)
            continue;
        rows_->setFirstColumnSpanned(row, parent, true);
        // Recurses so group rows at every nesting level span the row.
        spanGroupRows(index);
    }
}

void GridTableView::restoreExpansion(const QModelIndex& parent)
{
    for (int row = 0; row < model_->rowCount(parent); ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        if (model_->rowKind(index) != GridModel::RowKind::Group)
            continue;
        // Groups not remembered as collapsed are expanded, so new groups start open.
        if (!collapsedGroups_.contains(model_->groupPath(index)))
            rows_->expand(index);
        restoreExpansion(index);
    }
}

void GridTableView::followDataSet(int record)
{
    // setCurrentIndex below fires currentChanged; followCurrentRow sees the flag and does not move
    // the dataset back.
    if (followingDataSet_)
        return;
    // Keeps the current column, or column 0 when there is no current cell.
    const QModelIndex index = model_->indexOfRecord(record, std::max(0, rows_->currentIndex().column()));
    if (!index.isValid() || index == rows_->currentIndex())
        return;
    followingDataSet_ = true;
    rows_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    rows_->scrollTo(index);
    followingDataSet_ = false;
}

void GridTableView::followCurrentRow(const QModelIndex& current)
{
    data::DataSet* ds = dataSet();
    const int record = model_->recordAt(current);
    // Also skips when the dataset is already on that record; record 4 is recNo 5.
    if (followingDataSet_ || !ds || !ds->active() || record < 0 || ds->recNo() == record + 1)
        return;
    followingDataSet_ = true;
    try {
        // A failed move is reported unless it is a SilentAbort; either way the flag is cleared
        // after.
        ds->setRecNo(record + 1);
    } catch (const data::SilentAbort&) {
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
    }
    followingDataSet_ = false;
}

// Filter ------------------------------------------------------------------

HeaderColumnState GridTableView::headerState(int logical) const
{
    HeaderColumnState state;
    // A column outside the model gets a default state.
    if (logical < 0 || logical >= int(model_->columns().size()))
        return state;
    const QString field = model_->columns()[size_t(logical)].fieldName;
    state.sortPosition = sortPosition(sort_, field);
    state.descending = state.sortPosition >= 0 && sort_[size_t(state.sortPosition)].descending;
    state.multiSort = sort_.size() > 1;
    state.filtered = columnCriterion(filter_, field) != nullptr;
    state.filterRowText = filterRowTexts_.value(key(field));
    const data::Field* column = model_->fieldAt(logical);
    // Marked invalid when typed text cannot be turned into a filter item for the column's field.
    state.filterRowTextInvalid = !state.filterRowText.isEmpty() && column && !filterRowItem(*column, state.filterRowText);
    state.look = model_->lookAt(logical);
    // The sorted-title colour replaces the column's title background only when it is set and the
    // column sorts.
    if (state.sortPosition >= 0 && sortedTitleColour_.isValid())
        state.look.titleBackground = sortedTitleColour_;
    return state;
}

// Falls back to the dataset field's label and then to the raw name, so groups and filter parts on
// fields that are not columns still get a caption.
QString GridTableView::captionOf(const QString& fieldName) const
{
    const int logical = logicalOf(fieldName);
    if (logical >= 0)
        return model_->captionAt(logical);
    const data::DataSet* ds = dataSet();
    const data::Field* field = ds ? ds->findField(fieldName) : nullptr;
    return field ? field->displayLabel() : fieldName;
}

void GridTableView::setFilter(const FilterList& filter)
{
    filter_ = filter;
    // Typed filter row texts are dropped because the new filter replaces the criteria they made.
    filterRowTexts_.clear();
    translateFilter();
}

void GridTableView::setColumnFilter(const QString& fieldName, const FilterCriterion& criterion)
{
    setColumnCriterion(filter_, fieldName, criterion);
    // The typed text goes too, since the criterion no longer comes from the filter row.
    filterRowTexts_.remove(key(fieldName));
    translateFilter();
}

void GridTableView::clearColumnFilter(const QString& fieldName)
{
    removeColumnCriterion(filter_, fieldName);
    filterRowTexts_.remove(key(fieldName));
    translateFilter();
}

void GridTableView::clearFilter() { setFilter({}); }

void GridTableView::setFilterActive(bool active)
{
    if (active == filterActive_)
        return;
    filterActive_ = active;
    translateFilter();
}

void GridTableView::setFilterRowText(const QString& fieldName, const QString& text)
{
    const int logical = logicalOf(fieldName);
    const data::Field* field = model_->fieldAt(logical);
    if (!field)
        return;
    // Text that parses becomes the column's criterion; text that does not removes the criterion
    // but is still kept, so the cell shows it and headerState marks it invalid.
    const std::optional<FilterItem> item = filterRowItem(*field, text);
    if (item)
        setColumnCriterion(filter_, fieldName, FilterCriterion{*item});
    else
        removeColumnCriterion(filter_, fieldName);
    if (text.isEmpty())
        filterRowTexts_.remove(key(fieldName));
    else
        filterRowTexts_.insert(key(fieldName), text);
    translateFilter();
}

QString GridTableView::filterRowText(const QString& fieldName) const { return filterRowTexts_.value(key(fieldName)); }

void GridTableView::onFilterTextCommitted(int logical, const QString& text)
{
    const QString field = header().fieldNameAt(logical);
    // An unchanged commit is ignored, so leaving a cell without edits does not rerun the filter.
    if (!field.isEmpty() && text != filterRowText(field))
        setFilterRowText(field, text);
}

void GridTableView::setFilterRowVisible(bool visible)
{
    header().setFilterRowVisible(visible);
    rows_->doItemsLayout();
}

void GridTableView::focusFilterRow()
{
    const QModelIndex current = rows_->currentIndex();
    int logical = current.isValid() ? current.column() : -1;
    // Falls back to the column at the header's left edge when there is no current cell or its
    // column is hidden.
    if (logical < 0 || header().isSectionHidden(logical))
        logical = header().logicalIndexAt(0);
    header().editFilterCell(logical);
}

void GridTableView::translateFilter()
{
    QString sql;
    // With no dataset or an inactive filter the SQL stays empty, which clears the server filter.
    if (const data::DataSet* ds = dataSet(); ds && filterActive_) {
        try {
            sql = GridFilterSql(filter_, *ds);
        } catch (const GridSqlError& error) {
            // A GridSqlError brings back the last accepted filter before anything is emitted.
            restoreAcceptedFilter();
            ui().showError(error.text());
            return;
        }
    }
    refreshFilterBox();
    header().viewport()->update();
    // The signal fires only when the SQL changes. A listener may call rejectFilterChange during
    // the emit, which sets filterRejected_ and restores the accepted state, so acceptedFilter_
    // must not be overwritten then.
    if (sql != filterSql_) {
        filterSql_ = sql;
        filterRejected_ = false;
        emit filterChanged(sql);
        if (filterRejected_)
            return;
    }
    // Also reached when the SQL did not change, such as after an invalid filter row text, so those
    // texts become part of the accepted state.
    acceptedFilter_ = {filter_, filterActive_, filterRowTexts_, filterSql_};
}

void GridTableView::restoreAcceptedFilter()
{
    // Nothing is emitted, since the server still has the accepted filter.
    filter_ = acceptedFilter_.filter;
    filterActive_ = acceptedFilter_.active;
    filterRowTexts_ = acceptedFilter_.rowTexts;
    filterSql_ = acceptedFilter_.sql;
    refreshFilterBox();
    header().viewport()->update();
}

void GridTableView::rejectFilterChange()
{
    filterRejected_ = true;
    restoreAcceptedFilter();
}

void GridTableView::setFilterBoxMode(FilterBoxMode mode)
{
    filterBoxMode_ = mode;
    refreshFilterBox();
}

QString GridTableView::filterDescription() const
{
    return describeFilter(filter_, [this](const QString& field) { return captionOf(field); });
}

void GridTableView::refreshFilterBox()
{
    const QString description = filterDescription();
    filterBox_->setFilter(description, filterActive_, texts_.filterEmpty);
    // Always shows the box, WhenNotEmpty shows it only when there is a description, and any other
    // mode hides it.
    filterBox_->setVisible(filterBoxMode_ == FilterBoxMode::Always
                           || (filterBoxMode_ == FilterBoxMode::WhenNotEmpty && !description.isEmpty()));
}

QVariantList GridTableView::distinctValues(const QString& fieldName) const
{
    const data::DataSet* ds = dataSet();
    const data::Field* field = ds ? ds->findField(fieldName) : nullptr;
    if (!field || !ds->active())
        return {};
    // Collects the non-null values of the field over every record, sorts them with
    // compareFieldValues and drops equal neighbours; std::unique needs the sort first. Example: 3,
    // null, 1, 3 give 1, 3.
    QVariantList values;
    for (int record = 0; record < ds->recordCount(); ++record) {
        const QVariant value = ds->valueAt(record, *field);
        if (!value.isNull())
            values.append(value);
    }
    std::sort(values.begin(), values.end(),
              [](const QVariant& a, const QVariant& b) { return compareFieldValues(a, b) < 0; });
    values.erase(std::unique(values.begin(), values.end(),
                             [](const QVariant& a, const QVariant& b) { return compareFieldValues(a, b) == 0; }),
                 values.end());
    return values;
}

// Sort --------------------------------------------------------------------

void GridTableView::onSortClicked(int logical, SortClick click)
{
    const QString field = header().fieldNameAt(logical);
    if (!field.isEmpty())
        clickColumnHeader(field, click);
}

void GridTableView::clickColumnHeader(const QString& fieldName, SortClick click)
{
    // A server cannot sort memo, text and picture columns.
    if (const data::DataSet* ds = dataSet(); ds && click != SortClick::Remove)
        if (const data::Field* field = ds->findField(fieldName); field && field->isBlob())
            return;
    // A Remove click on a blob column still goes through, so such a column can be dropped from the
    // order.
    setSortOrder(clickSort(sort_, fieldName, click));
}

void GridTableView::setSortOrder(const SortOrder& order)
{
    QString sql;
    if (const data::DataSet* ds = dataSet()) {
        // The SQL is built first, so an unknown field shows an error and leaves sort_ unchanged;
        // without a dataset the SQL stays empty.
        try {
            sql = GridSortSql(order, *ds);
        } catch (const GridSqlError& error) {
            ui().showError(error.text());
            return;
        }
    }
    sort_ = order;
    header().viewport()->update();
    // Same pattern as the filter: rejectSortChange during the emit sets sortRejected_ and puts
    // back the accepted order, which must then stay as it is.
    if (sql != orderSql_) {
        orderSql_ = sql;
        sortRejected_ = false;
        emit sortChanged(sql);
        if (sortRejected_)
            return;
    }
    acceptedSort_ = sort_;
    acceptedOrderSql_ = orderSql_;
}

void GridTableView::rejectSortChange()
{
    sortRejected_ = true;
    sort_ = acceptedSort_;
    orderSql_ = acceptedOrderSql_;
    header().viewport()->update();
}

// Grouping and footers ----------------------------------------------------

void GridTableView::setGroupByBoxVisible(bool visible) { groupBox_->setVisible(visible); }

// isHidden reflects only this widget's own hide, so the answer does not depend on whether the grid
// itself is shown.
bool GridTableView::groupByBoxVisible() const { return !groupBox_->isHidden(); }

void GridTableView::groupBy(const QString& fieldName, int position)
{
    const int logical = logicalOf(fieldName);
    if (logical < 0)
        return;
    // The model's spelling of the name is used, whatever case the caller wrote.
    const QString name = model_->columns()[size_t(logical)].fieldName;
    QStringList groups = groupFields();
    groups.removeAll(name);
    // Removing the name first makes regrouping a move. A negative or too large position appends:
    // [A, B] grouped by C at 5 gives [A, B, C]; [A, B] grouped by A at 1 gives [B, A].
    groups.insert(position < 0 ? groups.size() : std::min<qsizetype>(position, groups.size()), name);
    // Only the stored state hides the grouped column; the header follows when applyColumnState
    // next runs.
    columnState_[size_t(logical)].visible = false;
    model_->setGroupFields(groups);
    rows_->setRootIsDecorated(true);
    refreshGroupBox();
}

void GridTableView::ungroup(const QString& fieldName)
{
    QStringList groups = groupFields();
    const int logical = logicalOf(fieldName);
    // A field that is not grouped leaves everything unchanged.
    if (logical < 0 || groups.removeAll(model_->columns()[size_t(logical)].fieldName) == 0)
        return;
    columnState_[size_t(logical)].visible = true;
    model_->setGroupFields(groups);
    rows_->setRootIsDecorated(!groups.isEmpty());
    refreshGroupBox();
}

void GridTableView::clearGrouping()
{
    // Every grouped column becomes visible again before grouping is removed.
    for (const QString& field : groupFields()) {
        const int logical = logicalOf(field);
        if (logical >= 0)
            columnState_[size_t(logical)].visible = true;
    }
    model_->setGroupFields({});
    rows_->setRootIsDecorated(false);
    refreshGroupBox();
}

void GridTableView::refreshGroupBox()
{
    QList<QPair<QString, QString>> groups;
    for (const QString& field : groupFields())
        groups.append({field, captionOf(field)});
    groupBox_->setGroups(groups);
}

void GridTableView::setGroupFootersVisible(bool visible) { model_->setGroupFooters(visible); }

void GridTableView::setFooterVisible(bool visible) { footer_->setVisible(visible); }

bool GridTableView::footerVisible() const { return !footer_->isHidden(); }

void GridTableView::expandAll()
{
    // Forgetting the collapsed groups keeps them open after the next rebuild.
    collapsedGroups_.clear();
    rows_->expandAll();
}

void GridTableView::collapseAll()
{
    rows_->collapseAll();
}

// Editing, selection, look ----------------------------------------------

void GridTableView::setEditingEnabled(bool on)
{
    model_->setEditable(on);
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    // The editing key always starts an edit; any key does too when autoEdit_ is on; when editing
    // is off nothing does.
    if (on)
        triggers = QAbstractItemView::EditKeyPressed | (autoEdit_ ? QAbstractItemView::AnyKeyPressed : QAbstractItemView::NoEditTriggers);
    rows_->setEditTriggers(triggers);
}

void GridTableView::setAutoEdit(bool on)
{
    autoEdit_ = on;
    // Reapplies the triggers with the current editing state, so the new auto-edit setting takes
    // effect at once.
    setEditingEnabled(editingEnabled());
}

QList<int> GridTableView::selectedRecords() const
{
    QList<int> records;
    // Only rows that map to records count; the result is sorted ascending, whatever order the rows
    // were selected in.
    for (const QModelIndex& index : rows_->selectionModel()->selectedRows()) {
        const int record = model_->recordAt(index);
        if (record >= 0)
            records.append(record);
    }
    std::sort(records.begin(), records.end());
    return records;
}

void GridTableView::selectAll() { rows_->selectAll(); }

void GridTableView::clearSelection() { rows_->clearSelection(); }

void GridTableView::setRowColour(GridModel::RowColour rule) { model_->setRowColour(std::move(rule)); }

void GridTableView::setColumnLook(const QString& fieldName, const ColumnLook& look)
{
    model_->setColumnLook(fieldName, look);
    header().viewport()->update();
}

ColumnLook GridTableView::columnLook(const QString& fieldName) const
{
    const int logical = logicalOf(fieldName);
    return logical >= 0 ? model_->lookAt(logical) : ColumnLook();
}

void GridTableView::setSortedTitleColour(const QColor& colour)
{
    sortedTitleColour_ = colour;
    header().viewport()->update();
}

void GridTableView::setRowStyles(const QColor& even, const QColor& odd)
{
    QPalette palette = rows_->palette();
    // Base paints even rows and AlternateBase odd rows.
    palette.setColor(QPalette::Base, even);
    palette.setColor(QPalette::AlternateBase, odd);
    rows_->setPalette(palette);
}

void GridTableView::setTexts(const GridTexts& texts)
{
    texts_ = texts;
    rows_->setNoRecordsText(texts_.noRecords);
    header().setFilterRowInfo(texts_.filterRowInfo);
    groupBox_->setEmptyText(texts_.groupByBox);
    filterBox_->setClearText(texts_.clearFilter);
    refreshFilterBox();
}

// Layouts -----------------------------------------------------------------

ViewLayout GridTableView::layout() const
{
    // One entry per column in left-to-right order with its width (the default when unset),
    // visibility, sort index and direction, and group index, which is -1 when the column is not
    // grouped.
    ViewLayout layout;
    const QStringList groups = groupFields();
    const std::vector<GridColumn> ordered = columns();
    for (int position = 0; position < int(ordered.size()); ++position) {
        const GridColumn& column = ordered[size_t(position)];
        const int sortIndex = sortPosition(sort_, column.fieldName);
        layout.push_back({column.fieldName, position, column.width > 0 ? column.width : kDefaultWidth, column.visible,
                          sortIndex, sortIndex >= 0 && sort_[size_t(sortIndex)].descending,
                          int(groups.indexOf(column.fieldName))});
    }
    return layout;
}

void GridTableView::applyLayout(const ViewLayout& layout)
{
    std::vector<const ColumnLayout*> known;
    for (const ColumnLayout& column : layout) {
        const int logical = logicalOf(column.fieldName);
        // Entries for fields that are not model columns are skipped, and widths are raised to the
        // floor.
        if (logical < 0)
            continue;
        known.push_back(&column);
        columnState_[size_t(logical)].width = std::max(column.width, kMinimumWidth);
        columnState_[size_t(logical)].visible = column.visible;
    }
    // Known columns in saved position order come first; columns the layout does not name keep
    // their earlier relative order after them. Example: order [A, B, C, D] with positions C:0 and
    // A:1 gives [C, A, B, D].
    std::stable_sort(known.begin(), known.end(),
                     [](const ColumnLayout* a, const ColumnLayout* b) { return a->position < b->position; });
    auto nameOf = [this](const ColumnLayout* column) {
        // Only known entries reach this, so logicalOf is never negative here; the model's spelling
        // of the name is used.
        return model_->columns()[size_t(logicalOf(column->fieldName))].fieldName;
    };
    QStringList leftToRight;
    for (const ColumnLayout* column : known)
        leftToRight.append(nameOf(column));
    for (const QString& name : columnOrder_) {
        if (!leftToRight.contains(name, Qt::CaseInsensitive))
            leftToRight.append(name);
    }
    columnOrder_ = leftToRight;

    // Keeps the entries with a rank of zero or more and sorts them by it, rebuilding the saved
    // group and sort order; ties keep position order.
    auto ranked = [&](auto rank) {
        std::vector<const ColumnLayout*> chosen;
        std::copy_if(known.begin(), known.end(), std::back_inserter(chosen), [&](const ColumnLayout* c) { return rank(*c) >= 0; });
        std::stable_sort(chosen.begin(), chosen.end(),
                         [&](const ColumnLayout* a, const ColumnLayout* b) { return rank(*a) < rank(*b); });
        return chosen;
    };
    QStringList groups;
    for (const ColumnLayout* column : ranked([](const ColumnLayout& c) { return c.groupIndex; }))
        groups.append(nameOf(column));
    SortOrder sortColumns;
    for (const ColumnLayout* column : ranked([](const ColumnLayout& c) { return c.sortIndex; }))
        sortColumns.push_back({nameOf(column), column->descending});

    // Column state first, then groups, then the sort through setSortOrder, which emits sortChanged
    // when its SQL differs.
    applyColumnState();
    model_->setGroupFields(groups);
    rows_->setRootIsDecorated(!groups.isEmpty());
    refreshGroupBox();
    setSortOrder(sortColumns);
}

void GridTableView::saveLayout(IniFile& file) const
{
    // Layouts are stored under objectName, so a grid without a name is neither saved nor restored.
    if (!objectName().isEmpty())
        writeViewLayout(file, objectName(), layout());
}

void GridTableView::restoreLayout(const IniFile& file)
{
    if (!objectName().isEmpty())
        applyLayout(readViewLayout(file, objectName()));
}

} // namespace kb::grid
