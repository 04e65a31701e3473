/*
 * Declares the statement translator: translate is the only public call and appends the Steps for
 * one parsed statement, while private helpers handle each statement kind through one shared
 * Emitter.
 */
#pragma once

#include "db/tsql/Ast.h"
#include "db/tsql/ColumnTypes.h"
#include "db/tsql/Emitter.h"
#include "db/tsql/Program.h"

namespace kb::db::tsql {

// Turns parsed statements into the steps the embedded engine runs.
class StatementTranslator {
public:
    StatementTranslator(const QString& databaseName, Schema* schema) : emit_(databaseName, schema) {}

    void translate(const Statement& s, std::vector<Step>& out);

private:
    Step sqlStep(const QString& sql, bool changesRows = false);
    Step changeStep(const QString& sql, const QString& verb, const QString& table);
    SqlType columnType(const QString& table, const QString& column);
    QString assignments(const Statement& s, const QString& table);
    QString rawTableName(const QStringList& parts);
    QString columnSql(const ColumnDefinition& c, const QString& identityKeyName);
    QString fromList(const std::vector<TableSourcePtr>& from);

    void select(const Statement& s, std::vector<Step>& out);
    void insert(const Statement& s, std::vector<Step>& out);
    void update(const Statement& s, std::vector<Step>& out);
    void remove(const Statement& s, std::vector<Step>& out);
    void createTable(const Statement& s, std::vector<Step>& out);
    void alterTable(const Statement& s, std::vector<Step>& out);
    void addToTable(const Statement& s, const QString& table, std::vector<Step>& out);
    void drop(const Statement& s, std::vector<Step>& out);
    void ifStatement(const Statement& s, std::vector<Step>& out);

    // Builds all SQL text and holds the scope, flags and known columns; it is built from the
    // database name and schema pointer, and successive translate calls see each other's table
    // definitions through it.
    Emitter emit_;
};

} // namespace kb::db::tsql
