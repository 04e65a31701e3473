#pragma once

struct sqlite3;

namespace kb::db::embedded {

// What the run-time functions read from the engine that runs the statement.
struct RuntimeState {
    long long lastRowCount = 0;  // @@ROWCOUNT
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

} // namespace kb::db::embedded
