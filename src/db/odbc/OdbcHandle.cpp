/*
 * Wraps ODBC handles so each one is freed with its owner, and turns a failed call into an SqlError
 * that carries the driver's diagnostic records. Handle::check and throwDiagnostics both read those
 * records through diagnosticText, which walks every record left by the handle's last call.
 */
#include "db/odbc/OdbcHandle.h"

#include "db/Engine.h"

#include <QStringList>

namespace kb::db::odbc {

Handle::Handle(SQLSMALLINT type, SQLHANDLE parent) : type_(type)
{
    const SQLRETURN rc = SQLAllocHandle(type, parent, &handle_);
    if (!succeeded(rc)) {
        handle_ = SQL_NULL_HANDLE;
        throw SqlError(QStringLiteral("The ODBC driver manager could not allocate a handle"));
    }
}

Handle::~Handle()
{
    if (handle_ == SQL_NULL_HANDLE)
        return;
    // The connection is disconnected first, because ODBC does not free a connection handle that is
    // still connected.
    if (connected_)
        SQLDisconnect(handle_);
    SQLFreeHandle(type_, handle_);
}

void Handle::check(SQLRETURN rc) const
{
    if (!succeeded(rc))
        throwDiagnostics(type_, handle_);
}

QString diagnosticText(SQLSMALLINT handleType, SQLHANDLE handle)
{
    QStringList messages;
    // Records are numbered from 1, and the loop ends at the first number the call no longer
    // succeeds for, which is SQL_NO_DATA after the last record.
    for (SQLSMALLINT record = 1;; ++record) {
        SQLWCHAR state[6];
        SQLINTEGER nativeError = 0;
        QString message(1024, Qt::Uninitialized);
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &nativeError, wide(message),
                                      SQLSMALLINT(message.size()), &length);
        // A message longer than the 1024-character buffer comes back cut off, together with its
        // full length; the buffer then grows to that length plus the terminator and the record is
        // read again.
        if (rc == SQL_SUCCESS_WITH_INFO && length >= message.size()) {
            message.resize(length + 1);
            rc = SQLGetDiagRecW(handleType, handle, record, state, &nativeError, wide(message),
                                SQLSMALLINT(message.size()), &length);
        }
        if (!succeeded(rc))
            break;
        message.truncate(qMin<qsizetype>(length, message.size() - 1));
        messages << message;
    }
    return messages.join(QLatin1Char('\n'));
}

void throwDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    const QString text = diagnosticText(handleType, handle);
    throw SqlError(text.isEmpty() ? QStringLiteral("The ODBC driver reported an error without a message") : text);
}

} // namespace kb::db::odbc
