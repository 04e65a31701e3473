/*
 * Builds the two pop-up menus of a header section and runs them. The column context menu offers
 * sorting, filtering, grouping, hiding, fitting, a column chooser and switches for the view's
 * boxes and footers. The filter drop-down offers "all", a custom filter, blanks, non-blanks and
 * the column's distinct values. Every action only calls one of the view's public setters
 * (setSortOrder, setColumnFilter, groupBy, setColumnVisible and so on), so a choice made here
 * takes the same path, and sends the same signals, as a call from code. The two show methods run a
 * menu modally at a screen point and delete it afterwards.
 */
#include "grid/GridTableView.h"

#include "data/dataset/DataSet.h"
#include "grid/GridCustomFilterDialog.h"
#include "grid/GridHeader.h"
#include "grid/GridRowsView.h"

#include <QMenu>

namespace kb::grid {

namespace {

// Enough values to pick from; a longer list is searched through the filter row.
constexpr int kMostDistinctValues = 500;

} // namespace

// Items for one column are added only when the section has a field name. The fitting items, the
// column chooser and the box switches come in every case. The view is the menu's parent, so the
// menu also goes when the view does.
QMenu* GridTableView::contextMenuFor(int logical)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ColumnMenu"));
    const QString field = header().fieldNameAt(logical);
    if (!field.isEmpty()) {
        // Each item replaces the whole sort order with this one field. The flag is false for the
        // ascending item and true for the descending one.
        menu->addAction(texts_.sortAscending, this, [this, field] { setSortOrder({{field, false}}); });
        menu->addAction(texts_.sortDescending, this, [this, field] { setSortOrder({{field, true}}); });
        // The item is disabled when sortPosition gives a negative position, that is, when the list
        // is not sorted by this field.
        menu->addAction(texts_.clearSorting, this, [this, field] { clickColumnHeader(field, SortClick::Remove); })
            ->setEnabled(sortPosition(sort_, field) >= 0);
        menu->addSeparator();
        menu->addAction(texts_.filterColumn, this, [this, logical] {
            // Opens the drop-down under the section's lower-left corner. Example: a section at
            // viewport x 120, 80 wide, in a header 24 high gives QRect bottomLeft (120, 23), which
            // is then mapped to the screen.
            const QRect cell(header().sectionViewportPosition(logical), 0, header().sectionSize(logical), header().height());
            showFilterMenu(logical, header().viewport()->mapToGlobal(cell.bottomLeft()));
        });
        menu->addSeparator();
        // One item toggles grouping: it removes a field that already groups and groups by any
        // other field.
        if (groupFields().contains(field))
            menu->addAction(texts_.removeGrouping, this, [this, field] { ungroup(field); });
        else
            menu->addAction(texts_.groupByColumn, this, [this, field] { groupBy(field); });
        menu->addAction(texts_.hideColumn, this, [this, field] { setColumnVisible(field, false); });
        menu->addAction(texts_.bestFit, this, [this, field] { bestFit(field); });
    }
    menu->addAction(texts_.bestFitAll, this, &GridTableView::bestFitAll);
    menu->addAction(texts_.fitToScreen, this, &GridTableView::fitToScreen);
    QMenu* chooser = menu->addMenu(texts_.columns);
    chooser->setObjectName(QStringLiteral("ColumnChooser"));
    // Lists every column in its current order, hidden ones included, with a tick for each visible
    // one. The field name is captured by value, so each lambda keeps its own name after the loop
    // ends.
    for (const GridColumn& column : columns()) {
        const QString name = column.fieldName;
        QAction* shown = chooser->addAction(model_->captionAt(model_->columnOf(name)));
        shown->setCheckable(true);
        shown->setChecked(column.visible);
        connect(shown, &QAction::toggled, this, [this, name](bool on) { setColumnVisible(name, on); });
    }
    menu->addSeparator();
    // These switches are connected through addAction to setters that take a bool. A checkable
    // action's triggered signal carries the new check state, so unticking an item switches its
    // part off.
    QAction* box = menu->addAction(texts_.showGroupByBox, this, &GridTableView::setGroupByBoxVisible);
    box->setCheckable(true);
    box->setChecked(groupByBoxVisible());
    QAction* footer = menu->addAction(texts_.showFooter, this, &GridTableView::setFooterVisible);
    footer->setCheckable(true);
    footer->setChecked(footerVisible());
    QAction* groupFooters = menu->addAction(texts_.showGroupFooters, this, &GridTableView::setGroupFootersVisible);
    groupFooters->setCheckable(true);
    groupFooters->setChecked(groupFootersVisible());
    // Expanding and collapsing only mean something while the list is grouped.
    if (!groupFields().isEmpty()) {
        menu->addAction(texts_.expandAll, this, &GridTableView::expandAll);
        menu->addAction(texts_.collapseAll, this, &GridTableView::collapseAll);
    }
    return menu;
}

// Returns an empty menu when the section has no field name or the model has no Field for it. A
// masked column gets only the four fixed items and no value list.
QMenu* GridTableView::filterMenuFor(int logical)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("FilterDropDown"));
    const QString field = header().fieldNameAt(logical);
    const data::Field* column = model_->fieldAt(logical);
    if (field.isEmpty() || !column)
        return menu;
    menu->addAction(texts_.all, this, [this, field] { clearColumnFilter(field); });
    menu->addAction(texts_.custom, this, [this, logical] { editCustomFilter(logical); });
    // Blanks and non-blanks each replace the column's whole filter with a single null test, using
    // Equal and NotEqual.
    menu->addAction(texts_.blanks, this,
                    [this, field] { setColumnFilter(field, {FilterItem::null(field, FilterOperator::Equal)}); });
    menu->addAction(texts_.nonBlanks, this,
                    [this, field] { setColumnFilter(field, {FilterItem::null(field, FilterOperator::NotEqual)}); });
    if (model_->columns()[size_t(logical)].masked)
        return menu;
    menu->addSeparator();
    // Values come from the rows read and are capped at kMostDistinctValues. For example, 730
    // values give the first 500 as items. Each item shows the field's display text but filters on
    // the raw stored value.
    const QVariantList values = distinctValues(field);
    for (qsizetype at = 0; at < values.size() && at < kMostDistinctValues; ++at) {
        const QVariant value = values[at];
        menu->addAction(column->displayTextOf(value), this, [this, field, value] {
            setColumnFilter(field, {FilterItem::single(field, FilterOperator::Equal, value)});
        });
    }
    return menu;
}

// exec blocks until the menu closes and any chosen action has run. deleteLater then removes the
// menu once control returns to the event loop.
void GridTableView::showContextMenu(int logical, const QPoint& globalPosition)
{
    QMenu* menu = contextMenuFor(logical);
    menu->exec(globalPosition);
    menu->deleteLater();
}

void GridTableView::showFilterMenu(int logical, const QPoint& globalPosition)
{
    QMenu* menu = filterMenuFor(logical);
    menu->exec(globalPosition);
    menu->deleteLater();
}

// Nothing happens when the section has no field. A cancelled dialog, or one that gives no
// criterion, leaves the filter as it was.
void GridTableView::editCustomFilter(int logical)
{
    const data::Field* column = model_->fieldAt(logical);
    if (!column)
        return;
    GridCustomFilterDialog dialog(*column, model_->captionAt(logical), texts_, this);
    if (dialog.exec() == QDialog::Accepted) {
        if (const std::optional<FilterCriterion> criterion = dialog.criterion())
            setColumnFilter(column->fieldName(), *criterion);
    }
}

} // namespace kb::grid
