#pragma once

#include "db/odbc/OdbcApi.h"

#include <QString>

namespace kb::db::odbc {

// The driver's messages of the last call on a handle, one per line.
QString diagnosticText(SQLSMALLINT handleType, SQLHANDLE handle);
// Throws SqlError with the diagnostics of the handle.
[[noreturn]] void throwDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// Owns one ODBC handle and frees it; a connection handle is disconnected first.
class Handle {
public:
    Handle(SQLSMALLINT type, SQLHANDLE parent);   // throws SqlError
    ~Handle();
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    SQLHANDLE get() const { return handle_; }
    SQLSMALLINT type() const { return type_; }
    void markConnected() { connected_ = true; }

    QString diagnostics() const { return diagnosticText(type_, handle_); }
    // Throws SqlError with the diagnostics unless rc reports success.
    void check(SQLRETURN rc) const;

private:
    SQLSMALLINT type_;
    SQLHANDLE handle_ = SQL_NULL_HANDLE;
    bool connected_ = false;
};

} // namespace kb::db::odbc
