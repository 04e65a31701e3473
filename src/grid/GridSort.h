#pragma once

#include <QString>
#include <vector>

namespace kb::data {
class DataSet;
}

namespace kb::grid {

// One column of the grid's sort order, by its dataset field name.
struct SortColumn {
    QString fieldName;
    bool descending = false;

    bool operator==(const SortColumn& other) const = default;
};

using SortOrder = std::vector<SortColumn>;

// How a column header was clicked: plainly, with Shift (one more sort column)
// or with Ctrl (stop sorting by it).
enum class SortClick { Plain, Add, Remove };

// The sort order after a header click. A plain click sorts by that column
// alone; clicking a column that already sorts turns its direction round, so
// the second click sorts descending. Add keeps the other columns.
SortOrder clickSort(const SortOrder& order, const QString& fieldName, SortClick click);

// The position of a field in the order, -1 when it does not sort.
int sortPosition(const SortOrder& order, const QString& fieldName);

// The ORDER BY list for the sort columns that are read from the table:
// calculated and lookup columns are left to the grid, memo, text and picture
// columns are never sorted. Throws GridSqlError for a
// name the dataset does not have.
QString GridSortSql(const SortOrder& order, const data::DataSet& dataSet);

} // namespace kb::grid
