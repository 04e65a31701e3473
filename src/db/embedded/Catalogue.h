#pragma once

#include <QStringList>

struct sqlite3;

namespace kb::db::embedded {

// The server's catalogue as the program reads it: sysobjects and syscolumns
// answer from the database file itself, sysdatabases from the data folder.
// OBJECT_ID gives an integer that stays the same for a name across
// connections and stations.
namespace catalogue {

int objectId(const QString& name);

// Registers OBJECT_ID/OBJECTPROPERTY and creates the catalogue views of the connection.
void install(sqlite3* db);
// Fills the connection's sysdatabases with these names.
void setDatabaseList(sqlite3* db, const QStringList& names);

} // namespace catalogue
} // namespace kb::db::embedded
