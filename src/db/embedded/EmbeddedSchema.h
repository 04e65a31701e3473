#pragma once

#include "db/tsql/Schema.h"

#include <QHash>

struct sqlite3;
struct sqlite3_stmt;

namespace kb::db::embedded {

// The column types of the database file's tables and views, for the T-SQL
// translation: declared types as the CREATE TABLE gave them, the computed
// columns of views from the types their text carries. Answers are kept until
// the file's schema changes (by this connection or another station's).
class EmbeddedSchema final : public tsql::Schema {
public:
    explicit EmbeddedSchema(sqlite3* db);
    ~EmbeddedSchema() override;
    EmbeddedSchema(const EmbeddedSchema&) = delete;
    EmbeddedSchema& operator=(const EmbeddedSchema&) = delete;

    std::optional<std::vector<tsql::SchemaColumn>> columnsOf(const QString& table) override;
    qint64 version() override;

private:
    std::optional<std::vector<tsql::SchemaColumn>> read(const QString& table);

    sqlite3* db_;
    sqlite3_stmt* versionQuery_ = nullptr;
    qint64 version_ = -1;
    QHash<QString, std::optional<std::vector<tsql::SchemaColumn>>> known_;  // by upper-case name
};

} // namespace kb::db::embedded
