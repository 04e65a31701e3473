#pragma once

#include "db/ConnectionString.h"

#include <QString>

namespace kb::db {

// The ODBC driver that reaches SQL Server when the settings name none:
// FreeTDS on Linux, Microsoft's driver on Windows.
QString defaultSqlServerOdbcDriver();

// The ODBC connection string for the parts of an ADO connection string.
// SQL Server: "DRIVER={driver};SERVER=...;DATABASE=...;UID=...;PWD=...;" (parts
// without a value left out; "HOST\INSTANCE" passed as it is; FreeTDS also gets
// its protocol version and UTF-8). Jet: "DRIVER={driver};DBQ=file;". A value
// that could end or open an attribute is braced the way the driver reads it
// ('}' doubled, or for FreeTDS kept), so no value (a password above all) can
// add attributes; a value FreeTDS cannot read safely (holding "};") throws
// SqlError naming the setting, never its value. Empty for any other provider.
QString odbcConnectionString(const ConnectionString& ado, const QString& driver);

// One attribute of an ODBC connection string, keys compared without regard to
// case, braces removed as the string's driver reads them; empty when missing.
QString odbcConnectionAttribute(const QString& odbcConnectionString, const QString& key);

} // namespace kb::db
