/*
 * Registers every tsql_* function on a connection by calling each family's register function, then
 * adds the functions for NEWID, the host, @@IDENTITY and @@ROWCOUNT. Only the chain and @@ROWCOUNT
 * functions receive the RuntimeState, which must outlive the connection because SQLite keeps its
 * pointer as user data.
 */
#include "db/embedded/SqlFunctions.h"

#include "db/embedded/SqlValues.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QUuid>

namespace kb::db::embedded {
namespace {

using namespace values;

void newId(sqlite3_context* context, int, sqlite3_value**)
{
    // NEWID's value is an upper-case GUID without braces.
    resultText(context, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void hostId(sqlite3_context* context, int, sqlite3_value**)
{
    // HOST_ID is answered with this process's id.
    resultText(context, QString::number(QCoreApplication::applicationPid()));
}

void hostName(sqlite3_context* context, int, sqlite3_value**)
{
    resultText(context, QSysInfo::machineHostName());
}

// @@IDENTITY: NULL until this connection has inserted into an identity column.
void identity(sqlite3_context* context, int, sqlite3_value**)
{
    // The rowid is read from the connection running the statement; it stays 0 until that
    // connection inserts into a rowid table.
    const sqlite3_int64 id = sqlite3_last_insert_rowid(sqlite3_context_db_handle(context));
    if (id == 0)
        sqlite3_result_null(context);
    else
        sqlite3_result_int64(context, id);
}

void rowCount(sqlite3_context* context, int, sqlite3_value**)
{
    // The pointer is the RuntimeState passed as user data at registration, and lastRowCount is
    // whatever value the engine last stored there.
    const auto* state = static_cast<const RuntimeState*>(sqlite3_user_data(context));
    sqlite3_result_int64(context, state->lastRowCount);
}

} // namespace

void registerSqlFunctions(sqlite3* db, RuntimeState* state)
{
    registerArithmeticFunctions(db);
    registerDateFunctions(db);
    registerTextFunctions(db);
    registerNumberFunctions(db);
    registerConversionFunctions(db);
    registerFixedPointFunctions(db);
    registerChainFunction(db, state);
    // These are registered without SQLITE_DETERMINISTIC because their results can change between
    // calls.
    sqlite3_create_function(db, "tsql_newid", 0, SQLITE_UTF8, nullptr, &newId, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_host_id", 0, SQLITE_UTF8, nullptr, &hostId, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_host_name", 0, SQLITE_UTF8, nullptr, &hostName, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_identity", 0, SQLITE_UTF8, nullptr, &identity, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_rowcount", 0, SQLITE_UTF8, state, &rowCount, nullptr, nullptr);
}

} // namespace kb::db::embedded
