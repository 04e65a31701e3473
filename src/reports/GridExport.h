#pragma once

#include <QString>

namespace kb::grid {
class GridTableView;
}

namespace kb::reports {

enum class GridExportFormat { Spreadsheet, Html, Xml, Text };

// The extension, with its point, of an export format (".xlsx", ".html", ".xml", ".txt").
QString GridExportExtension(GridExportFormat format);

// Writes what the grid shows — its visible columns in their order, every row
// with every group expanded — to BasePath plus the format's extension.
// Returns the path written; throws UserError when it cannot be written.
QString ExportGrid(const grid::GridTableView& view, GridExportFormat format, const QString& basePath);

} // namespace kb::reports
