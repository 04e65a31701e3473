#pragma once

#include <QString>

namespace kb::reports {

// Whether a report designer window is open, for the whole process.
bool ReportDesignerOpen();
void setReportDesignerOpen(bool open);

// Opens the report designer modally with a line added to its memo (a form's
// current SQL, a logged statement); the designer already open takes the line
// instead. The callers ask the design password first.
void OpenReportDesignerWithLine(const QString& line);

// Opens the report designer modally on a query report file (the filter
// dialog's extra conditions): its memo holds the file. A file that cannot be
// read is said and nothing opens.
void OpenReportDesignerOnFile(const QString& reportFileName);

// Hands the designer to the data forms and the log viewer.
void InstallReportDesigner();

} // namespace kb::reports
