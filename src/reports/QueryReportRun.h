#pragma once

#include <QString>

namespace kb {

// The statement of a query report as it is sent: "BUGUN" becomes the program
// date literal; on Jet "DATEDIFF(d" gets its quoted interval; double quotes
// become apostrophes and "*'" becomes "%'".
QString PrepareQueryReportSql(QString sql, bool jet);

// The filter dialog's report button, after it completed the statement: a
// query (SELECT within its first four characters, TRANSFORM within nine) is
// opened with the report time-out and routed by the chosen output item
// (which becomes ListOutputKind); any other statement runs as a command. A
// ".SBL" report is produced once per row. Title is the dialog's title box.
void RunQueryReportSql(const QString& fileName, const QString& sql, int outputItem, const QString& title);

} // namespace kb
