#pragma once

// The ODBC C API: unixODBC on Linux, odbc32 on Windows (whose headers need windows.h first).
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <QString>

namespace kb::db::odbc {

// SQLWCHAR is a UTF-16 unit on both platforms, as QString's.
inline const SQLWCHAR* wide(const QString& text) { return reinterpret_cast<const SQLWCHAR*>(text.utf16()); }
inline SQLWCHAR* wide(QString& text) { return reinterpret_cast<SQLWCHAR*>(text.data()); }

inline bool succeeded(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

} // namespace kb::db::odbc
