#pragma once

#include <QString>

namespace kb {

namespace data {
class TDDSet;
}

// Schema maintenance: each change runs once per database, guarded by its own
// done marker in the parameter store, which is set whether or not the
// statements succeeded. Failures follow the error policy switch (station
// parameter "Database Islemleri" / "Teknik Hata Mesajlarini Uyar"): "1" shows
// and logs them, otherwise they only reach status panel 0. On Jet the Ensure
// routines do nothing.

// The view, once per name and version; DropFirst replaces an older one.
void EnsureView(const QString& version, const QString& viewName, const QString& selectSql, bool dropFirst,
                bool reportErrors);
// The table with its key column; ColumnsSql is the column list and the closing
// parenthesis (optionally followed by ON [PRIMARY]).
void EnsureTable(const QString& tableName, const QString& keyField, const QString& columnsSql);
// A column added when the table lacks it.
void EnsureField(const QString& tableName, const QString& fieldName, const QString& typeSql);
// The dataset's table made (SQL Server) and its missing persistent columns
// added, then the dataset opened.
void EnsureDataSetTable(data::TDDSet& dataSet);
// FORMLAR, FORMDETAY, TDMENU and TDCONNSTR.
void EnsureFrameworkTables();
// Once: ERISIM, OTEL with its columns, the identity column of [USER].
void EnsureAccessTables();

} // namespace kb
