#pragma once

#include "grid/GridColumn.h"
#include "grid/GridFilter.h"
#include "grid/GridLayout.h"
#include "grid/GridModel.h"
#include "grid/GridSort.h"
#include "grid/GridLocalizer.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <memory>
#include <optional>

class QMenu;

namespace kb {
class IniFile;
}

namespace kb::data {
class DataSource;
}

namespace kb::grid {

class GridFilterBox;
class GridFooter;
class GridGroupByBox;
class GridHeader;
class GridRowsView;
struct HeaderColumnState;

// When the filter box under the rows is shown.
enum class FilterBoxMode { Never, WhenNotEmpty, Always };

// A grid's table view over a data source, in grid mode: the rows are the
// dataset's rows in the dataset's order; the filter the user builds (filter
// row, column drop-downs, custom filters) and the sort order clicked in the
// headers are never applied here but handed on as an SQL condition and an
// ORDER BY list (filterChanged, sortChanged) for the dataset to be read again
// on the server. Around the rows: a group-by box, group rows with footers, a
// list footer with sums, a filter box, column moving, hiding, best fit, fit
// to the width, in-place editing when switched on, and layouts kept per view
// (the view's object name) in a layout file.
class GridTableView : public QWidget {
    Q_OBJECT

public:
    explicit GridTableView(QWidget* parent = nullptr);
    ~GridTableView() override;

    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const;
    GridModel& model() const { return *model_; }
    GridRowsView& rows() const { return *rows_; }
    GridHeader& header() const;

    // Columns. Without any, the view makes one per visible field of the
    // dataset when it opens.
    void setColumns(const std::vector<GridColumn>& columns);
    // The columns in their current order (left to right) with their widths and visibility.
    std::vector<GridColumn> columns() const;
    void setColumnVisible(const QString& fieldName, bool visible);
    bool isColumnVisible(const QString& fieldName) const;
    void moveColumn(const QString& fieldName, int position);
    int columnWidth(const QString& fieldName) const;
    void setColumnWidth(const QString& fieldName, int width);
    void bestFit(const QString& fieldName);
    void bestFitAll();
    // Shares the visible width among the visible columns by their widths.
    void fitToScreen();
    // Keeps the columns fitted to the width as the view resizes.
    void setColumnAutoWidth(bool on);
    bool columnAutoWidth() const { return autoWidth_; }

    // Filter.
    const FilterList& filter() const { return filter_; }
    void setFilter(const FilterList& filter);
    void setColumnFilter(const QString& fieldName, const FilterCriterion& criterion);
    void clearColumnFilter(const QString& fieldName);
    void clearFilter();
    // A filter switched off keeps its criteria but filters nothing.
    void setFilterActive(bool active);
    bool filterActive() const { return filterActive_; }
    // As if Text were typed into the column's filter-row cell.
    void setFilterRowText(const QString& fieldName, const QString& text);
    QString filterRowText(const QString& fieldName) const;
    void setFilterRowVisible(bool visible);
    void focusFilterRow();
    void setFilterBoxMode(FilterBoxMode mode);
    FilterBoxMode filterBoxMode() const { return filterBoxMode_; }
    QString filterDescription() const;
    // The condition last handed on; empty without a filter.
    QString filterSql() const { return filterSql_; }
    // The distinct values of a column among the rows read, in order, for its drop-down.
    QVariantList distinctValues(const QString& fieldName) const;

    // Sort order.
    const SortOrder& sortOrder() const { return sort_; }
    void setSortOrder(const SortOrder& order);
    void clickColumnHeader(const QString& fieldName, SortClick click);
    QString orderSql() const { return orderSql_; }

    // The server refused the change just handed on (from a slot of
    // filterChanged or sortChanged): the view shows again the filter or order
    // of the list it still shows, without another signal.
    void rejectFilterChange();
    void rejectSortChange();

    // Grouping and footers.
    void setGroupByBoxVisible(bool visible);
    bool groupByBoxVisible() const;
    // Groups by a column (hidden while it groups) at Position among the grouping columns.
    void groupBy(const QString& fieldName, int position = -1);
    void ungroup(const QString& fieldName);
    // Ends all grouping and shows the grouping columns again.
    void clearGrouping();
    QStringList groupFields() const { return model_->groupFields(); }
    void setGroupFootersVisible(bool visible);
    bool groupFootersVisible() const { return model_->groupFooters(); }
    void setFooterVisible(bool visible);
    bool footerVisible() const;
    void expandAll();
    void collapseAll();

    // Editing, selection, look.
    void setEditingEnabled(bool on);
    bool editingEnabled() const { return model_->editable(); }
    // Typing in a cell starts editing it (with editing on).
    void setAutoEdit(bool on);
    // The dataset rows (0-based) of the selected records, in order.
    QList<int> selectedRecords() const;
    void selectAll();
    void clearSelection();
    void setRowColour(GridModel::RowColour rule);
    void setRowStyles(const QColor& even, const QColor& odd);
    // A column's own colours, weight and edit mask (kept over column changes).
    void setColumnLook(const QString& fieldName, const ColumnLook& look);
    ColumnLook columnLook(const QString& fieldName) const;
    // The caption of a column the list is sorted by is painted in this colour.
    void setSortedTitleColour(const QColor& colour);
    const GridTexts& texts() const { return texts_; }
    void setTexts(const GridTexts& texts);

    // Layouts.
    ViewLayout layout() const;
    // Columns the layout does not know keep their settings; columns it names
    // that the view lacks are passed over.
    void applyLayout(const ViewLayout& layout);
    void saveLayout(IniFile& file) const;
    void restoreLayout(const IniFile& file);

    // The menus of a column (its header's context menu and its filter
    // drop-down); the caller runs and deletes them.
    QMenu* contextMenuFor(int logical);
    QMenu* filterMenuFor(int logical);
    // Runs the custom filter dialog of a column.
    void editCustomFilter(int logical);

signals:
    void filterChanged(const QString& condition);
    void sortChanged(const QString& order);
    void recordDoubleClicked(int record);
    void enterPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int logicalOf(const QString& fieldName) const;
    data::DataSet* dataSet() const;
    HeaderColumnState headerState(int logical) const;
    QString captionOf(const QString& fieldName) const;
    void filterEdited();
    void translateFilter();
    void restoreAcceptedFilter();
    void onFilterTextCommitted(int logical, const QString& text);
    void onSortClicked(int logical, SortClick click);
    void onModelReset();
    void ensureColumns();
    void captureColumnState();
    void applyColumnState();
    void restoreExpansion(const QModelIndex& parent);
    void spanGroupRows(const QModelIndex& parent);
    void followDataSet(int record);
    void followCurrentRow(const QModelIndex& current);
    void refreshGroupBox();
    void refreshFilterBox();
    void showContextMenu(int logical, const QPoint& globalPosition);
    void showFilterMenu(int logical, const QPoint& globalPosition);
    int bestFitWidth(int logical) const;

    GridModel* model_;
    GridRowsView* rows_;
    GridGroupByBox* groupBox_;
    GridFooter* footer_;
    GridFilterBox* filterBox_;
    GridTexts texts_ = StartingGridTexts();

    QColor sortedTitleColour_;
    std::vector<GridColumn> columnState_;   // per model column: width and visibility kept over resets
    QStringList columnOrder_;               // field names left to right
    bool applyingColumns_ = false;
    bool autoWidth_ = false;
    bool autoEdit_ = false;

    struct FilterState {
        FilterList filter;
        bool active = true;
        QHash<QString, QString> rowTexts;   // by upper-cased field name
        QString sql;
    };
    FilterList filter_;
    bool filterActive_ = true;
    QHash<QString, QString> filterRowTexts_;   // by upper-cased field name
    QString filterSql_;
    FilterState acceptedFilter_;   // what the list shows
    bool filterRejected_ = false;
    FilterBoxMode filterBoxMode_ = FilterBoxMode::WhenNotEmpty;
    SortOrder sort_;
    QString orderSql_;
    SortOrder acceptedSort_;
    QString acceptedOrderSql_;
    bool sortRejected_ = false;
    QSet<QString> collapsedGroups_;
    bool followingDataSet_ = false;
};

} // namespace kb::grid
