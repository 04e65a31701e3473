#pragma once

#include <QStringList>

namespace kb::db {
class SqliteEngine;
}

namespace kb::db::embedded::rebuild {

// Table changes SQLite's ALTER TABLE cannot make: the table is created anew
// with the change, its rows copied, and its indexes made again, all or nothing.
// Each throws SqlError with SQL Server's message where it has one.

// Columns that need the rebuild (identity, keys, NOT NULL without default).
// An identity column numbers the existing rows in primary-key order, else in
// the order they were inserted.
void addColumns(SqliteEngine& db, const QString& table, const QStringList& names,
                const QStringList& definitions, long long identitySeed);
void addPrimaryKey(SqliteEngine& db, const QString& table, const QString& name, const QStringList& columns);
void alterColumn(SqliteEngine& db, const QString& table, const QString& column, const QString& definition);
void setColumnDefault(SqliteEngine& db, const QString& table, const QString& column, const QString& expression);
void dropConstraint(SqliteEngine& db, const QString& table, const QString& name);

// The declared primary key; empty for none, a view or a missing table.
QStringList primaryKey(SqliteEngine& db, const QString& table);
// Every column but the identity column, as INSERT without a column list fills them.
QStringList insertableColumns(SqliteEngine& db, const QString& table);

} // namespace kb::db::embedded::rebuild
