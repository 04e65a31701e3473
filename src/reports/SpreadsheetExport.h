#pragma once

#include <QString>
#include <functional>

namespace kb::data {
class DataSet;
}

namespace kb::reports {

// Rows written so far of all; false stops the export (nothing is left behind).
using ExportProgress = std::function<bool(int done, int total)>;

// The column letters of a 1-based column number as the export addresses the
// sheet header: "A".."Z", "AA".."ZZ", "A" below 1 and "ZZ" above 702.
QString ColumnLetter(int n);

// The sheet name of a title: without , \ / * [ ] ? ( ) : " ' and at most 30
// characters, without blanks around it; "Zenvaro" when nothing is left.
QString SheetName(const QString& title);

// Writes the rows from the dataset's current one to its end as a CSV file:
// the name upper-cased without ".XLS"/".RPR" plus ".csv", the field names as
// header, every item quoted and followed by ";", Windows-1254, CR LF. Returns
// the path written; throws UserError when the file cannot be written.
QString WriteCsv(const QString& fileName, data::DataSet& dataSet);

// The same CSV content written to exactly that path.
void WriteCsvFile(const QString& path, data::DataSet& dataSet);

// The export's workbook written to exactly that path: the sheet header above
// the fields (the visible ones, or all) with typed rows and fitted widths.
// False when cancelled (no file then); throws UserError on failure.
bool WriteExportWorkbook(data::DataSet& dataSet, const QString& title, const QString& sheetName, bool visibleOnly,
                         const QString& path, const ExportProgress& progress = {});

// The main export: the dataset's visible fields in a workbook with the sheet
// header (product, hotel, date, time, title), typed cells and fitted widths,
// saved as EXPORT/<sheet name>.xlsx below the program folder and opened with
// the desktop's program unless the station keeps it unopened; or a CSV file
// there when the station asks for CSV. Returns the path written, empty when
// cancelled; throws UserError on failure.
QString ExportDataSet(data::DataSet& dataSet, const QString& title, const ExportProgress& progress = {});

// The simpler export of every field on a sheet named "Zenvaro". Same file
// rules as ExportDataSet.
QString ExportDetailDataSet(data::DataSet& dataSet, const QString& title, const ExportProgress& progress = {});

} // namespace kb::reports
