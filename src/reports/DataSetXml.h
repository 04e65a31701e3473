#pragma once

#include <QString>

namespace kb::data {
class DataSet;
}

namespace kb::reports {

// Saves every row of the dataset in the XML persistence format of ADO
// recordsets (a rowset schema of the fields, then one z:row per record with
// a field per attribute, NULLs left out), which the sites' spreadsheet and
// exchange tools read. Throws UserError when the file cannot be written.
void SaveDataSetXml(data::DataSet& dataSet, const QString& path);

} // namespace kb::reports
