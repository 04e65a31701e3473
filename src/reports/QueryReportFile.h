#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kb::reports {

// A query report (".RPR"): the statement on line 1, the preferred output kind
// on line 2 (blanks inside ignored; a line that is no number stays as the
// first template line), the text template after them.
struct QueryReportFile {
    QString sql;
    std::optional<int> preferredKind;
    QStringList templateLines;

    static QueryReportFile parse(const QStringList& lines);
};

// The file of a query report: a name holding "\\" is a full path; otherwise
// the one in RprFolder, or the one of that name in "RprSS" when the SQL Server
// dialect is spoken and it has one.
QString QueryReportPath(const QString& fileName);

// Opens a query report as the filter dialog does: makes sure RprFolder exists,
// reads the file ("Rapor Dosyasi Bulunamadi" shown and nullopt when it
// cannot), keeps a copy in "Rprs", writes the template part to "Tsr" under the
// report's name and sets ListOutputKind to the preferred kind (7 becomes 2
// when the FastReport design of the same base name is missing).
std::optional<QueryReportFile> OpenQueryReportFile(const QString& fileName);

// The file name up to ".RPR" (found in upper case).
QString QueryReportBaseName(const QString& fileName);

} // namespace kb::reports
