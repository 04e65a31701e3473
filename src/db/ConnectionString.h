#pragma once

#include <QString>

namespace kb::db {

// The server name that stands for the embedded engine in Database.Ini and in a
// connection string; no SQL Server can carry it.
inline const QString kEmbeddedServerName = QStringLiteral("(embedded)");

enum class Provider { None, SqlServer, Jet };

// The parts of an ADO connection string that the program reads.
struct ConnectionString {
    Provider provider = Provider::None;
    QString dataSource;       // server, or the Jet file's path
    QString initialCatalog;   // database on the server
    QString userId;
    QString password;
    bool persistSecurityInfo = false;

    static ConnectionString parse(const QString& text);
    bool isEmbedded() const;
};

// "key=value" of a connection string, keys compared without regard to case;
// empty when the key is missing. A value in double or single quotes may hold
// ";" (a doubled quote inside stands for one).
QString connectionStringValue(const QString& text, const QString& key);

// A value as a connection string must carry it: quoted when it holds ";" or a
// quote or has blanks at its ends, so that a password cannot add keys.
QString connectionStringQuote(const QString& value);

} // namespace kb::db
