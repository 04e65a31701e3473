#pragma once

#include "db/Engine.h"

#include <memory>

namespace kb::db {

// Where engines find what lies outside the connection string.
struct EngineEnvironment {
    QString programFolder;   // the executable's folder (Jet paths are relative to it)
    QString dataFolder;      // the embedded engine's database files
    QString odbcDriver;      // ODBC driver that reaches SQL Server ("FreeTDS" on Linux)
};

// The engine for an ADO connection string: the embedded engine when the server
// is the reserved embedded name, SQL Server over ODBC for other servers, Jet
// files over ODBC where an Access driver exists. The engine is not yet open.
// Throws SqlError for a string it cannot serve.
std::unique_ptr<Engine> createEngine(const QString& adoConnectionString, const EngineEnvironment& environment);

} // namespace kb::db
