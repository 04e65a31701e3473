#include "db/embedded/EmbeddedSchema.h"

#include "db/tsql/ColumnTypes.h"

#include <sqlite3.h>

namespace kb::db::embedded {
namespace {

// sqlite3_column_text is called before sqlite3_column_bytes so the count is for the UTF-8 form; a
// NULL column gives an empty string.
QString columnText(sqlite3_stmt* stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)), sqlite3_column_bytes(stmt, column));
}

// A statement prepared for one use, finalized when it goes out of scope.
class Query {
public:
    Query(sqlite3* db, const char* sql, const QString& argument)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            return;
        const QByteArray utf8 = argument.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when the constructor returns.
        sqlite3_bind_text(stmt_, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // A failed prepare leaves stmt_ null, so the query simply reads as having no rows.
    bool next() { return stmt_ && sqlite3_step(stmt_) == SQLITE_ROW; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace

EmbeddedSchema::EmbeddedSchema(sqlite3* db) : db_(db)
{
    sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &versionQuery_, nullptr);
}

EmbeddedSchema::~EmbeddedSchema() { sqlite3_finalize(versionQuery_); }

qint64 EmbeddedSchema::version()
{
    if (!versionQuery_)
        return -1;
    qint64 version = -1;
    if (sqlite3_step(versionQuery_) == SQLITE_ROW)
        version = sqlite3_column_int64(versionQuery_, 0);
    sqlite3_reset(versionQuery_);
    return version;
}

std::optional<std::vector<tsql::SchemaColumn>> EmbeddedSchema::columnsOf(const QString& table)
{
    const qint64 current = version();
    if (current != version_) {
        known_.clear();
        version_ = current;
    }
    const QString key = table.toUpper();
    const auto found = known_.constFind(key);
    if (found != known_.constEnd())
        return *found;
    // An unknown table is cached as std::nullopt too, and stays so until the schema version
    // changes.
    auto columns = read(table);
    known_.insert(key, columns);
    return columns;
}

std::optional<std::vector<tsql::SchemaColumn>> EmbeddedSchema::read(const QString& table)
{
    Query object(db_, "SELECT type, sql FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE", table);
    if (!object.next())
        return std::nullopt;
    const bool view = columnText(object.get(), 0) == QLatin1String("view");
    const QString sql = columnText(object.get(), 1);
    const bool autoIncrement = sql.contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    const QStringList viewTypes = view ? tsql::viewTypesOf(sql) : QStringList();

    std::vector<tsql::SchemaColumn> columns;
    Query info(db_, "SELECT name, type, pk FROM pragma_table_info(?1)", table);
    while (info.next()) {
        tsql::SchemaColumn column;
        column.name = columnText(info.get(), 0);
        const QString declared = columnText(info.get(), 1);
        const qsizetype position = qsizetype(columns.size());
        // A view column takes the type found at the same position in the view's text when there is
        // one; otherwise the declared type is used.
        column.type = tsql::typeOfDeclaredText(position < viewTypes.size() && !viewTypes.at(position).isEmpty()
                                                   ? viewTypes.at(position)
                                                   : declared);
        // Identity needs a table whose text mentions AUTOINCREMENT, the first primary-key column
        // and a declared type of exactly INTEGER: "Id INTEGER PRIMARY KEY AUTOINCREMENT" gives pk
        // 1 and qualifies, while a view column never does.
        column.identity = !view && autoIncrement && sqlite3_column_int(info.get(), 2) == 1
                          && declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        columns.push_back(column);
    }
    return columns;
}

} // namespace kb::db::embedded
