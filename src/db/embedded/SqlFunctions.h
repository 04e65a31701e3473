#pragma once

#include <QHash>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace kb::db::embedded {

// What the run-time functions read from the engine that runs the statement.
struct RuntimeState {
    RuntimeState() = default;
    ~RuntimeState();
    RuntimeState(const RuntimeState&) = delete;
    RuntimeState& operator=(const RuntimeState&) = delete;
    // Before the connection closes: a prepared statement would keep it open.
    void releaseStatements();

    long long lastRowCount = 0;  // @@ROWCOUNT
    QHash<QString, sqlite3_stmt*> chainSteps;  // tsql_chain's steps, by their SQL
};

// Registers the tsql_* functions the translated statements call.
void registerSqlFunctions(sqlite3* db, RuntimeState* state);

// Per family, registered by registerSqlFunctions.
void registerArithmeticFunctions(sqlite3* db);
void registerDateFunctions(sqlite3* db);
void registerTextFunctions(sqlite3* db);
void registerNumberFunctions(sqlite3* db);
void registerConversionFunctions(sqlite3* db);
void registerFixedPointFunctions(sqlite3* db);
void registerChainFunction(sqlite3* db, RuntimeState* state);

} // namespace kb::db::embedded
