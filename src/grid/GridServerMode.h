#pragma once

#include <QString>

namespace kb::data {
class TDDSet;
}

namespace kb::grid {

// The list dataset follows the grid's filter and sort on the server (the grid
// never filters or sorts in memory). Both reopen the dataset only when its
// properties change and return whether they did. When the reopen fails, the
// dataset gets its previous properties back and is reopened with them; then
// the error is raised again for the caller to show.

// The condition becomes the dataset's user filter; an unfiltered list is cut
// at DefaultTop rows, a filtered one never.
bool ApplyGridFilter(data::TDDSet& dataSet, const QString& condition, const QString& defaultTop);

// The ORDER BY list becomes the dataset's order.
bool ApplyGridOrder(data::TDDSet& dataSet, const QString& order);

} // namespace kb::grid
