#pragma once

#include "grid/GridColumn.h"

#include <QList>
#include <QString>

namespace kb::data {
class DataSet;
}

namespace kb {

// Writes "Tsr/" + FileName for a grid that has no list template yet: the
// heading with the program, hotel, date, time and user, the title, a line of
// column titles, dashes and the detail line with a field per visible column
// (numeric fields right-aligned). An existing template is left alone. The
// dataset tells which fields are numeric. False when the file cannot be written.
bool WriteDefaultListTemplate(const QList<grid::GridColumn>& columns, const data::DataSet* dataSet,
                              const QString& fileName, const QString& title);

} // namespace kb
