#pragma once

#include "grid/GridColumn.h"

#include <QList>
#include <QString>

namespace kb::data {
class DataSet;
}

namespace kb {

// The list print of a window's list: the output kind dialog ("&Kapat" ends
// it), a template made from the grid's columns when the list has none yet,
// then the list report. Refusals and failures are shown.
void RunListPrint(const QString& caption, const QString& componentName, data::DataSet& list,
                  const QList<grid::GridColumn>& columns);

} // namespace kb
