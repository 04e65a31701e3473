/*
 * Chooses and builds the engine for an ADO connection string. createEngine parses the string and
 * serves the embedded server name itself. It passes SQL Server and Jet strings to
 * createOdbcEngine, which rewrites them for ODBC. The engine is returned unopened.
 */
#include "db/EngineFactory.h"

#include "db/ConnectionString.h"
#include "db/embedded/EmbeddedEngine.h"
#include "db/odbc/OdbcConnectionString.h"
#include "db/odbc/OdbcDrivers.h"
#include "db/odbc/OdbcEngine.h"

#include <QDir>
#include <QFileInfo>

namespace kb::db {
namespace {

// SQL Server on any server but the embedded one, and Jet files, go over ODBC.
std::unique_ptr<Engine> createOdbcEngine(const ConnectionString& cs, const EngineEnvironment& environment)
{
    if (cs.provider == Provider::SqlServer) {
        const QString driver = environment.odbcDriver.isEmpty() ? defaultSqlServerOdbcDriver() : environment.odbcDriver;
        return std::make_unique<OdbcEngine>(odbcConnectionString(cs, driver), cs.initialCatalog);
    }
    // Reached only for Jet, since createEngine calls this for SQL Server and Jet alone.
    const QString driver = installedAccessOdbcDriver();
    if (driver.isEmpty())
        throw SqlError(QStringLiteral("Jet database files (.MDB) need the Microsoft Access ODBC driver, "
                                      "which is not installed on this computer."));
    ConnectionString file = cs;
    // A relative path is resolved against the program folder, and an absolute one stays as it is.
    // The file's name, such as "Kb.mdb" for "data/Kb.mdb", serves as the database name.
    file.dataSource = QDir(environment.programFolder).absoluteFilePath(cs.dataSource);
    return std::make_unique<OdbcEngine>(odbcConnectionString(file, driver), QFileInfo(file.dataSource).fileName());
}

} // namespace

std::unique_ptr<Engine> createEngine(const QString& adoConnectionString, const EngineEnvironment& environment)
{
    const ConnectionString cs = ConnectionString::parse(adoConnectionString);
    // Tested before the provider, so a SQL Server string that names the embedded server never
    // reaches ODBC.
    if (cs.isEmbedded()) {
        // Without a catalogue a login lands in master, as on a server.
        const QString database = cs.initialCatalog.isEmpty() ? QStringLiteral("master") : cs.initialCatalog;
        return std::make_unique<EmbeddedEngine>(environment.dataFolder, database);
    }
    if (cs.provider == Provider::SqlServer || cs.provider == Provider::Jet)
        return createOdbcEngine(cs, environment);
    // A missing or unrecognised Provider ends here.
    throw SqlError(QStringLiteral("No engine serves this connection"));
}

} // namespace kb::db
