#pragma once

#include "db/Engine.h"

#include <QTextStream>

namespace kb::cli {

// A value as scripts read it: NULL as nothing, dates as "yyyy-MM-dd HH:mm:ss",
// numbers with a "." and no grouping, booleans as 1 and 0. Tabs and line ends
// inside a text become blanks so that a row stays one line. Money and decimal
// columns show their scale, as SQL Server's tools do ("26.6666", "80.00").
QString formatValue(const QVariant& value, const db::ColumnInfo& column = {});

// Prints a header line of column names, then one line per row, values separated
// by tabs; returns the number of rows printed.
long long printRows(db::Cursor& cursor, QTextStream& out);

} // namespace kb::cli
