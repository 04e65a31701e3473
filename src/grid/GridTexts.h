#pragma once

#include <QString>

namespace kb::grid {

// The texts a grid view shows of its own. The list and filter-row texts are
// those of the standard form's list; the others are the component's built-in
// English texts, which a form replaces when it translates itself.
struct GridTexts {
    QString filterRowInfo = QStringLiteral("Filtrelemek için burayi kullaniniz");
    QString noRecords = QStringLiteral("<Listelenecek Kayit Yok>");
    QString groupByBox = QStringLiteral("Drag a column header here to group by that column");
    QString filterEmpty = QStringLiteral("<Filter is Empty>");
    QString applyFilter = QStringLiteral("Apply Filter");
    QString clearFilter = QStringLiteral("Clear Filter");

    QString all = QStringLiteral("(All)");
    QString custom = QStringLiteral("(Custom...)");
    QString blanks = QStringLiteral("(Blanks)");
    QString nonBlanks = QStringLiteral("(NonBlanks)");
    QString customFilterCaption = QStringLiteral("Custom Filter");
    QString showRowsWhere = QStringLiteral("Show rows where:");
    QString andWord = QStringLiteral("And");
    QString orWord = QStringLiteral("Or");
    QString invalidValue = QStringLiteral("The value does not suit this column.");

    QString sortAscending = QStringLiteral("Sort Ascending");
    QString sortDescending = QStringLiteral("Sort Descending");
    QString clearSorting = QStringLiteral("Clear Sorting");
    QString filterColumn = QStringLiteral("Filter...");
    QString groupByColumn = QStringLiteral("Group By This Field");
    QString removeGrouping = QStringLiteral("Remove from Grouping");
    QString showGroupByBox = QStringLiteral("Group By Box");
    QString showFooter = QStringLiteral("Footer");
    QString showGroupFooters = QStringLiteral("Group Footers");
    QString hideColumn = QStringLiteral("Remove This Column");
    QString columns = QStringLiteral("Columns");
    QString bestFit = QStringLiteral("Best Fit");
    QString bestFitAll = QStringLiteral("Best Fit (all columns)");
    QString fitToScreen = QStringLiteral("Fit To Screen");
    QString expandAll = QStringLiteral("Full Expand");
    QString collapseAll = QStringLiteral("Full Collapse");
};

} // namespace kb::grid
