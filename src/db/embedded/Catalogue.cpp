/*
 * Gives the embedded SQLite database a T-SQL catalogue: functions that map object names to ids,
 * temporary views sysobjects and syscolumns over sqlite_master, and a table sysdatabases. install
 * must run on each connection before the catalogue is read, since the views call tsql_name_id.
 * setDatabaseList then fills sysdatabases. Ids come from objectId, a hash of the folded name, so
 * no id is stored; objectproperty finds an object by hashing each name until one matches.
 */
#include "db/embedded/Catalogue.h"

#include "db/Engine.h"
#include "db/embedded/SqlValues.h"
#include "db/embedded/TurkishText.h"

#include <functional>
#include <optional>

namespace kb::db::embedded::catalogue {
namespace {

using namespace values;

void run(sqlite3* db, const char* sql)
{
    // The message is copied before sqlite3_free releases it, then thrown as an SqlError.
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw SqlError(message);
    }
}

// The last part of "[dbo].[T]", "dbo.T" or "T".
QString bareName(const QString& qualified)
{
    // For example, "[dbo].[T]" becomes "[T]" and then "T", and "dbo.T" becomes "T".
    QString name = qualified.section(u'.', -1).trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    return name;
}

// Type ("table"/"view") and name of a user object, found by name or by id.
struct Object {
    QString type;
    QString name;
};

std::optional<Object> findObject(sqlite3* db, const std::function<bool(const QString&)>& matches)
{
    sqlite3_stmt* stmt = nullptr;
    // A failed prepare is treated as no object found.
    if (sqlite3_prepare_v2(db, "SELECT type, name FROM main.sqlite_master WHERE type IN ('table','view')", -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<Object> found;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        // SQLite's own sqlite_ tables are passed over, and the first match in sqlite_master's row
        // order is taken.
        if (name.startsWith(QLatin1String("sqlite_")) || !matches(name))
            continue;
        found = Object{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))), name};
        break;
    }
    // Finalized on both the found and the not-found paths, since break only leaves the loop.
    sqlite3_finalize(stmt);
    return found;
}

void nameId(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    // Returns the id of the name as given, whether or not such an object exists.
    sqlite3_result_int(context, objectId(text(argv[0])));
}

void objectIdFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]))
        return sqlite3_result_null(context);
    // Compared on folded names, so the lookup treats names as equal the way objectId does.
    const QString wanted = turkish::fold(bareName(text(argv[0])));
    const auto object = findObject(sqlite3_context_db_handle(context),
                                   [&](const QString& name) { return turkish::fold(name) == wanted; });
    if (!object)
        return sqlite3_result_null(context);
    // Hashes the stored name, which folds equal to the one asked for and so gives the same id; the
    // result is NULL when no table or view has that name.
    sqlite3_result_int(context, objectId(object->name));
}

void objectProperty(sqlite3_context* context, int, sqlite3_value** argv)
{
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(context);
    const int id = sqlite3_value_int(argv[0]);
    const auto object = findObject(sqlite3_context_db_handle(context),
                                   [&](const QString& name) { return objectId(name) == id; });
    if (!object)
        return sqlite3_result_null(context);
    // Property names match in any case, and an unknown property gives NULL.
    const QString property = text(argv[1]).toUpper();
    if (property == QLatin1String("ISUSERTABLE") || property == QLatin1String("ISTABLE"))
        return sqlite3_result_int(context, object->type == QLatin1String("table") ? 1 : 0);
    if (property == QLatin1String("ISVIEW"))
        return sqlite3_result_int(context, object->type == QLatin1String("view") ? 1 : 0);
    sqlite3_result_null(context);
}

} // namespace

int objectId(const QString& name)
{
    // FNV-1a over the folded name: names that the collation calls equal share an id.
    const QByteArray bytes = turkish::fold(name).toUtf8();
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    // The mask keeps 30 bits and the +1 keeps the id off zero, so ids run from 1 to 1073741824 and
    // fit a positive int.
    return int(hash & 0x3fffffff) + 1;
}

void install(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db, "tsql_name_id", 1, flags, nullptr, &nameId, nullptr, nullptr);
    // Only tsql_name_id is deterministic, because the other two read the schema, so equal
    // arguments can give different results as tables change.
    sqlite3_create_function(db, "tsql_object_id", 1, SQLITE_UTF8, nullptr, &objectIdFunction, nullptr, nullptr);
    sqlite3_create_function(db, "tsql_objectproperty", 2, SQLITE_UTF8, nullptr, &objectProperty, nullptr, nullptr);
    // TEMP objects exist on this connection only, so install runs once per connection, and IF NOT
    // EXISTS lets a second call pass. Names starting with sqlite_ or __kb_ are left out; tables
    // show as type U and views as V.
    run(db,
        "CREATE TEMP VIEW IF NOT EXISTS sysobjects AS "
        "SELECT name COLLATE TURKISH_CI AS name, tsql_name_id(name) AS id, "
        "CASE type WHEN 'table' THEN 'U' ELSE 'V' END AS xtype, "
        "CASE type WHEN 'table' THEN 'U' ELSE 'V' END AS type, 1 AS uid, 0 AS parent_obj "
        "FROM main.sqlite_master WHERE type IN ('table','view') AND substr(name, 1, 7) <> 'sqlite_' "
        "AND substr(name, 1, 5) <> '__kb_'");
    // One row per column of each table or view: colid counts from 1, and isnullable is the inverse
    // of notnull.
    run(db,
        "CREATE TEMP VIEW IF NOT EXISTS syscolumns AS "
        "SELECT tsql_name_id(m.name) AS id, p.name COLLATE TURKISH_CI AS name, p.cid + 1 AS colid, "
        "p.type AS type, CASE WHEN p.\"notnull\" THEN 0 ELSE 1 END AS isnullable "
        "FROM main.sqlite_master AS m JOIN pragma_table_info(m.name) AS p "
        "WHERE m.type IN ('table','view') AND substr(m.name, 1, 7) <> 'sqlite_' AND substr(m.name, 1, 5) <> '__kb_'");
    run(db,
        "CREATE TEMP TABLE IF NOT EXISTS sysdatabases "
        "(name NVARCHAR(128) COLLATE TURKISH_CI, dbid INTEGER, filename NVARCHAR(260))");
}

void setDatabaseList(sqlite3* db, const QStringList& names)
{
    // Cleared first, so the table holds only the latest list; an empty list leaves it empty.
    run(db, "DELETE FROM temp.sysdatabases");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO temp.sysdatabases (name, dbid) VALUES (?, ?)", -1, &stmt, nullptr) != SQLITE_OK)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)));
    int id = 0;
    for (const QString& name : names) {
        const QByteArray utf8 = name.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because utf8 is destroyed at the end of
        // each pass.
        sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        // dbid follows list order starting from 1, and filename stays NULL.
        sqlite3_bind_int(stmt, 2, ++id);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
}

} // namespace kb::db::embedded::catalogue
