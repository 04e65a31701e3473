#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace kb::data {

// Statements that write one record, in the bracketed dialect SQL Server, the
// embedded engine and Jet share; values travel as bound parameters.
struct SqlStatement {
    QString sql;
    QVariantList params;
};

struct ColumnValue {
    QString column;
    QVariant value;  // NULL in a condition becomes "IS NULL"
};

// "[name]", with a "]" inside doubled.
QString quotedName(const QString& name);
// Each part of "schema.table" bracketed, parts already in brackets kept.
QString quotedTableName(const QString& table);
// The bare table name: brackets and any schema or database prefix removed.
QString bareTableName(const QString& table);

SqlStatement insertStatement(const QString& table, const QList<ColumnValue>& values);
SqlStatement updateStatement(const QString& table, const QList<ColumnValue>& values,
                             const QList<ColumnValue>& condition);
SqlStatement deleteStatement(const QString& table, const QList<ColumnValue>& condition);

} // namespace kb::data
