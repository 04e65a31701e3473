#pragma once

#include <QString>

namespace kb {

namespace data {
class TZenvaroDB;
}

// Runs a SQL script file batch by batch (a batch ends at a line beginning with
// "GO"; lines after the last GO line are not run) on the connection, DB when
// null. A failing batch shows the provider's text when ShowErrors is set and
// the script goes on. A file that cannot be read runs nothing.
void RunScriptFile(const QString& fileName, data::TZenvaroDB* connection, bool showErrors);

// A script file's text (UTF-8, or Windows-1254 as older files are); empty
// when it cannot be read.
QString ReadScriptFile(const QString& fileName);

} // namespace kb
