#pragma once

#include <QString>

namespace kb::db {
class SqliteEngine;
}

namespace kb::db::embedded {

// SQL Server's text for a failure SQLite reports in its own words: broken
// foreign keys, duplicate keys, NULL in a NOT NULL column, unknown tables and
// columns. The program reads some of these texts (the delete of a row that
// others refer to); other failures are returned unchanged.
// verb: "INSERT", "UPDATE", "DELETE" or empty; table: the changed table.
QString serverErrorText(SqliteEngine& db, const QString& sqliteText, const QString& verb, const QString& table,
                        const QString& databaseName);

} // namespace kb::db::embedded
