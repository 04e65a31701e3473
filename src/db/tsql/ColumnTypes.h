#pragma once

#include "db/tsql/Ast.h"
#include "db/tsql/Schema.h"

namespace kb::db::tsql {

// How a T-SQL column type is declared in SQLite. The declared text keeps the
// T-SQL name and size, so that readers see "NVARCHAR(50)" as they would on
// the server; texts get the Turkish case-insensitive collation.
struct SqliteColumnType {
    QString declaration;   // "NVARCHAR(50)", "DATETIME", "INTEGER", ...
    bool isText = false;
};

// Throws TranslationError for a type the embedded database does not keep.
SqliteColumnType sqliteColumnType(const TypeName& type);

// The collation for a T-SQL collation name: case-sensitive and binary ones
// compare as bytes, every other one as the database's Turkish collation.
QString sqliteCollation(const QString& tsqlCollation);

// Marks a UNIQUE constraint that stands for the declared primary key of a
// table whose identity column had to take SQLite's key.
inline const QString kPrimaryKeyMarker = QStringLiteral("/*kb:primary key*/");

// A view's text carries the types of its columns, which SQLite does not keep
// for computed ones: "/*kb:types MONEY;NVARCHAR(50);*/" after AS.
inline const QString kViewTypesMarker = QStringLiteral("/*kb:types ");
QString viewTypesComment(const std::vector<SchemaColumn>& columns);
// The declarations of a view's text, by position; empty ones are unknown.
QStringList viewTypesOf(const QString& viewSql);

} // namespace kb::db::tsql
