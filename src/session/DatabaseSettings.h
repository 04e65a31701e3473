#pragma once

#include "db/EngineFactory.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kb {

namespace data { class TZenvaroDB; }
using data::TZenvaroDB;

// Database.Ini beside the executable.
QString GetDatabaseIni(const QString& section, const QString& key, const QString& defaultValue);
bool SetDatabaseIni(const QString& section, const QString& key, const QString& value);

// Fills the connection settings of FSDM from the command line or Database.Ini;
// may show the "Database Operations" dialog, and throws HaltRequested when that
// is cancelled.
void LoadDatabaseSettings();

// Sets the connection's connection string for the current settings and the
// given database (closing it first).
void BuildConnectionString(TZenvaroDB& connection, const QString& databaseName);
// Reloads the settings and builds the connection string with DatabaseName.
void ApplyConnectionSettings(TZenvaroDB& connection);

// Where engines find the program folder, the embedded databases and the ODBC driver.
db::EngineEnvironment CurrentEngineEnvironment();

// The master-catalogue connection string for a server and login.
QString MasterConnectionString(const QString& server, const QString& login, const QString& password);

// The server a first start uses when none is configured: the maker's instance
// on this computer when it is registered; the embedded engine when this computer
// has no SQL Server; empty when SQL Server is installed without that instance.
QString DefaultServerName();
// The same for a list of registered instances (nullopt: no SQL Server tools).
QString DefaultServerNameFor(const std::optional<QStringList>& installedInstances, const QString& computerName);

// Connects ADOdb to the master catalogue of the server in Database.Ini. Throws db::SqlError.
void ConnectMaster();

// True when the configured server has exactly one database of that name;
// false also on any error.
bool DatabaseExists(const QString& name);

// The value after "Data Source=" in DB's connection string, or "No Database Selected".
QString ConnectedDatabaseName();
// The connection's default database, else the file name of its data source;
// empty without a connection string.
QString CurrentDatabaseFileName(const TZenvaroDB& connection);

// Appends a form name to Users.Cfg while SaveFormNameMode is on.
void RecordFormName(const QString& formName);

} // namespace kb
