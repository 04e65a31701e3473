#pragma once

#include "db/Engine.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kb::db::tsql {

// One step of a translated batch. Most steps are SQLite statements; the rest
// are actions the engine performs itself because SQLite has no statement for
// them (databases as files, table rebuilds) or because they steer the batch.
struct Step {
    enum class Kind {
        Sql,               // sql: run it; rows it returns are a result
        InsertAllColumns,  // table, sql (VALUES ... or a query): insert into every column but the identity
        If,                // sql: a query of one value; thenSteps when it is true, else elseSteps
        CreateDatabase,    // name
        DropDatabase,      // name
        CheckDatabase,     // name: fails unless the database exists (ALTER DATABASE)
        UseDatabase,       // name: the connection goes on in that database
        SelectInto,        // table, sql (the query): make the table from the query's columns
        AddPrimaryKey,     // table, name (constraint), columns
        AddColumns,        // table, definitions (SQLite column texts), ordered (identity column added)
        AlterColumn,       // table, columns[0], definitions[0]
        SetColumnDefault,  // table, columns[0], sql (the SQLite default expression)
        DropConstraint,    // table, name
    };
    Kind kind = Kind::Sql;
    QString sql;
    QString table;
    QString name;
    QStringList columns;
    QStringList definitions;
    bool changesRows = false;   // INSERT/UPDATE/DELETE: counts towards the rows affected
    bool readsDatabaseList = false;  // the statement reads sysdatabases
    // Sql steps that return rows: the SQL Server type of each column where the
    // translation knows it (Unknown leaves it to SQLite's declared type).
    QList<ColumnInfo> resultColumns;
    // Data changes: "INSERT", "UPDATE" or "DELETE" and the changed table, for
    // SQL Server's texts of a broken constraint.
    QString verb;
    std::vector<Step> thenSteps;
    std::vector<Step> elseSteps;
};

struct Program {
    std::vector<Step> steps;
    int parameterCount = 0;
};

} // namespace kb::db::tsql
