#pragma once

#include <QString>

namespace kb {

// One row of LOG for a special operation: USER is the first 5 characters of the
// user code and, in brackets, the first 8 of the computer name; Operation is
// cut to 25 characters; Change loses every quote character and is cut to 100.
// A failure is shown with the provider's text and stops nothing.
void WriteLog(const QString& table, const QString& recordNo, const QString& operation, const QString& change);

// The log listing the log viewer reads, made at start-up by schema maintenance.
inline const QString LogListViewName = QStringLiteral("LOGLISTESI");
inline const QString LogListViewVersion = QStringLiteral("2");
inline const QString LogListViewSql = QStringLiteral(
    " SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,ICERIK1,KAYITNO,DEGISIKLIK FROM [LOG] ");

} // namespace kb
