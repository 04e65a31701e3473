#pragma once

#include <QStringList>
#include <optional>
#include <vector>

namespace kb::db {
class SqliteEngine;
}

namespace kb::db::embedded {

// A table as its CREATE TABLE text in the database file describes it, item by
// item, so that a rebuild can add, change or drop columns and keys.
class TableDefinition {
public:
    struct Item {
        QString text;    // as written in the CREATE TABLE text
        QString column;  // the column's name; empty for a table constraint
    };
    struct Key {
        QString name;
        QStringList columns;
        int item = -1;            // the item that declares it
        bool onIdentity = false;  // the identity column carries it
    };

    // Throws SqlError when there is no such table.
    static TableDefinition read(SqliteEngine& db, const QString& table);

    QString name() const { return name_; }
    const std::vector<Item>& items() const { return items_; }
    std::vector<Item>& items() { return items_; }
    QStringList columnNames() const;
    int columnItem(const QString& column) const;  // -1 when missing
    QString identityColumn() const;               // empty when none
    // The primary key as T-SQL declared it (an identity column alone is none).
    std::optional<Key> primaryKey() const;
    QString createSql(const QString& tableName) const;

private:
    QString name_;
    std::vector<Item> items_;
};

} // namespace kb::db::embedded
