#pragma once

#include "db/Engine.h"
#include "db/odbc/OdbcApi.h"

namespace kb::db::odbc {

// The field type and size of a result column as the driver describes it:
// sqlType an SQL_* type code, columnSize the driver's column size, typeName the
// server's own type name ("money", "nvarchar"), autoUnique the identity flag.
ColumnInfo columnInfoFromOdbc(const QString& name, int sqlType, qulonglong columnSize,
                              const QString& typeName, bool autoUnique);

// Column `column` (1-based) of a statement's result, with its base table and column.
ColumnInfo describeColumn(SQLHSTMT statement, SQLUSMALLINT column);

// The value of a column of the current row, as Cursor documents values. Long
// texts and binaries are read in chunks. Throws SqlError.
QVariant readColumn(SQLHSTMT statement, SQLUSMALLINT column, FieldType type);

} // namespace kb::db::odbc
