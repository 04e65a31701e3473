#pragma once

#include <QString>
#include <functional>

namespace kb {

// True when the file had to be fetched because it was missing or its recorded
// version ("Rapor Versiyon" / FileName) differs from Version; never when the
// automatic update ("ftp" / "Raporlari Otomatik ftp sitesinden guncelle") is off.
// Folder is RprFolder for query reports, Fr3Folder for FastReport designs.
bool EnsureReportVersion(const QString& fileName, const QString& folder, const QString& version);

// Raises the refusal (reports::TextReportError) when reports are limited to
// the list right ("Raporlar" / "Menudeki Raporlar Liste Yetkisi Ile
// Sinirli") and the user's group lacks it for a form named like the file.
void CheckReportRight(const QString& fileName);

// The version refresh of a query report and its FastReport twin, then OpenQueryReport.
void RunQueryReport(const QString& fileName, const QString& version);

// Rights, the report password, the version and presence checks, then the
// filter dialog on the file with every command traced. A missing file raises
// its path + " Dosyası Bulunamadı" (reports::TextReportError).
void OpenQueryReport(const QString& fileName);

// The filter dialog on the query report file as it stands, with every command
// traced: how the report designer tries out its report.
void ShowQueryReportDialog(const QString& fileName);

// The filter dialog that completes and runs a query report, installed by the
// windowed program. Unset: the program says where query reports run.
using QueryReportDialog = std::function<void(const QString& fileName)>;
void setQueryReportDialog(QueryReportDialog dialog);

} // namespace kb
