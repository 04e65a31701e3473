/*
 * Makes schema changes by rebuilding the table. Each public change reads the table's
 * TableDefinition, checks the request against it with SQL Server's errors, edits the items and
 * hands the result to replaceTable. replaceTable creates the edited table under a temporary name,
 * copies the listed columns in a chosen row order, drops the old table, renames the new one and
 * recreates the saved indexes, all under one savepoint. The identity counter in sqlite_sequence is
 * carried over or seeded so that AUTOINCREMENT numbering continues. primaryKey and
 * insertableColumns only read the definition.
 */
#include "db/embedded/TableRebuild.h"

#include "db/embedded/TableDefinition.h"
#include "db/sqlite/SqliteEngine.h"
#include "db/tsql/ColumnTypes.h"
#include "db/tsql/Emitter.h"

#include <QRegularExpression>
#include <algorithm>

namespace kb::db::embedded::rebuild {
namespace {

using tsql::Emitter;

// The new table has this name until the old one is dropped and the new one is renamed.
const QString kNewTable = QStringLiteral("__kb_rebuild");

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << Emitter::quote(n);
    return quoted.join(QStringLiteral(", "));
}

// Returns the first column of the first row as an integer, or 0 when there is no row or no cursor.
long long scalar(SqliteEngine& db, const QString& sql, const QVariantList& params = {})
{
    ExecResult r = db.execute(sql, params);
    return r.cursor && r.cursor->next() ? r.cursor->value(0).toLongLong() : 0;
}

// Creates the updated table, copies the rows and swaps it in, keeping indexes
// and the identity counter. identitySeed > 0 starts a new identity column.
void replaceTable(SqliteEngine& db, const TableDefinition& updated, const QStringList& copied,
                  const QString& orderBy, long long identitySeed = 0)
{
    const QString table = updated.name();
    QStringList indexes;
    {
        // Index texts are saved before the drop, which removes the indexes with the table. Rows
        // with no sql belong to indexes SQLite makes itself for keys, and the new CREATE TABLE
        // makes those again.
        ExecResult r = db.execute(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"), {table});
        while (r.cursor->next())
            indexes << r.cursor->value(0).toString();
    }
    // sqlite_sequence exists only after some AUTOINCREMENT table has been created, so it is
    // queried only when present; a counter of 0 means none.
    const bool hasCounters = scalar(db, QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE name = 'sqlite_sequence'")) > 0;
    const long long counter = hasCounters ? scalar(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table}) : 0;

    db.execute(QStringLiteral("PRAGMA foreign_keys=OFF"));
    db.execute(QStringLiteral("PRAGMA legacy_alter_table=ON"));
    db.execute(QStringLiteral("SAVEPOINT kb_rebuild"));
    try {
        db.execute(updated.createSql(kNewTable));
        // AUTOINCREMENT hands out seq + 1, so storing identitySeed - 1 makes the first copied row
        // get the seed: seed 100 stores 99. Otherwise the old counter is kept so that numbers are
        // not reused.
        if (identitySeed > 0 || counter > 0)
            db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                       {kNewTable, identitySeed > 0 ? identitySeed - 1 : counter});
        // New rows get rowids and identity values in ORDER BY order. Only the copied columns are
        // listed, so added columns take their defaults or identity values.
        db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 ORDER BY %4")
                       .arg(Emitter::quote(kNewTable), quotedList(copied), Emitter::quote(table), orderBy));
        db.execute(QStringLiteral("DROP TABLE ") + Emitter::quote(table));
        db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Emitter::quote(kNewTable), Emitter::quote(table)));
        for (const QString& index : indexes)
            db.execute(index);
        db.execute(QStringLiteral("RELEASE kb_rebuild"));
    } catch (...) {
        db.execute(QStringLiteral("ROLLBACK TO kb_rebuild"));
        db.execute(QStringLiteral("RELEASE kb_rebuild"));
        db.execute(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
        db.execute(QStringLiteral("PRAGMA foreign_keys=ON"));
        throw;
    }
    db.execute(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
    db.execute(QStringLiteral("PRAGMA foreign_keys=ON"));
}

// Rows keep the order of the clustered key, else of their insertion.
QString physicalOrder(const TableDefinition& t)
{
    const auto key = t.primaryKey();
    return key ? quotedList(key->columns) : QStringLiteral("rowid");
}

bool isNullable(const TableDefinition& t, const QString& column)
{
    const int item = t.columnItem(column);
    const QString text = t.items()[size_t(item)].text.toUpper();
    // A column counts as nullable unless its text says NOT NULL or PRIMARY KEY. The column must
    // exist, since the index is used unchecked.
    return !text.contains(QLatin1String("NOT NULL")) && !text.contains(QLatin1String("PRIMARY KEY"));
}

// An identity column takes SQLite's key; a declared key on other columns then
// stays a unique constraint marked as the primary key.
void demoteDeclaredKey(TableDefinition& t)
{
    const auto key = t.primaryKey();
    if (!key)
        return;
    // A key already on the identity column needs no change.
    if (key->onIdentity)
        return;
    auto& item = t.items()[size_t(key->item)];
    // A key declared inline on an ordinary column cannot be moved off that column, so the request
    // is refused.
    if (!item.column.isEmpty())
        throw SqlError(QStringLiteral("The embedded database does not support adding an identity column to table '%1' with this key.").arg(t.name()));
    // The table-level key becomes UNIQUE with the marker, so primaryKey still reports it under its
    // name.
    item.text = QStringLiteral("CONSTRAINT %1 UNIQUE (%2) %3").arg(Emitter::quote(key->name), quotedList(key->columns), tsql::kPrimaryKeyMarker);
}

} // namespace

void addColumns(SqliteEngine& db, const QString& table, const QStringList& names, const QStringList& definitions,
                long long identitySeed)
{
    TableDefinition t = TableDefinition::read(db, table);
    // The copied columns and the row order come from the table before the change. This way the
    // INSERT SELECT lists only columns the old table has, and identity numbering follows the old
    // key.
    const QStringList copied = t.columnNames();
    const QString order = physicalOrder(t);
    // Whether the table has any row decides if a NOT NULL column without DEFAULT may be added.
    const bool filled = scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(Emitter::quote(t.name()))) != 0;
    bool addsIdentity = false;
    for (int i = 0; i < names.size(); ++i) {
        if (t.columnItem(names[i]) >= 0)
            throw SqlError(QStringLiteral("Column names in each table must be unique. Column name '%1' in table '%2' is specified more than once.").arg(names[i], table));
        const QString upper = definitions[i].toUpper();
        const bool identity = upper.contains(QLatin1String("AUTOINCREMENT"));
        // DEFAULT is recognised only with a space on each side.
        if (filled && !identity && upper.contains(QLatin1String("NOT NULL")) && !upper.contains(QLatin1String(" DEFAULT ")))
            throw SqlError(QStringLiteral("ALTER TABLE only allows columns to be added that can contain nulls, or have a DEFAULT definition specified, or the column being added is an identity or timestamp column, or alternatively if none of the previous conditions are satisfied the table must be empty to allow addition of this column. Column '%1' cannot be added to non-empty table '%2' because it does not satisfy these conditions.").arg(names[i], table));
        if (identity) {
            // This is checked on the definition as updated so far, so a second identity column in
            // the same call is refused too.
            if (!t.identityColumn().isEmpty())
                throw SqlError(QStringLiteral("Multiple identity columns specified for table '%1'. Only one identity column per table is allowed.").arg(table));
            demoteDeclaredKey(t);
            addsIdentity = true;
        }
        // Columns come before the table constraints.
        auto& items = t.items();
        // find_if returns end() when there is no constraint, and the column is then appended.
        const auto firstConstraint = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.column.isEmpty(); });
        items.insert(firstConstraint, {definitions[i], names[i]});
    }
    // Only an added identity column uses the seed; otherwise the existing counter is kept.
    replaceTable(db, t, copied, order, addsIdentity ? identitySeed : 0);
}

void addPrimaryKey(SqliteEngine& db, const QString& table, const QString& name, const QStringList& columns)
{
    TableDefinition t = TableDefinition::read(db, table);
    // Any key that primaryKey reports, including one stored as a marked UNIQUE, blocks a second
    // one.
    if (t.primaryKey())
        throw SqlError(QStringLiteral("Table '%1' already has a primary key defined on it.").arg(table));
    for (const QString& column : columns) {
        if (t.columnItem(column) < 0)
            throw SqlError(QStringLiteral("Column name '%1' does not exist in the target table or view.").arg(column));
        if (isNullable(t, column))
            throw SqlError(QStringLiteral("Cannot define PRIMARY KEY constraint on nullable column in table '%1'.").arg(table));
    }
    const QString identity = t.identityColumn();
    // The identity column already holds SQLite's key inline; naming that inline PRIMARY KEY makes
    // primaryKey report it.
    if (!identity.isEmpty() && columns.size() == 1 && columns.first().compare(identity, Qt::CaseInsensitive) == 0) {
        auto& item = t.items()[size_t(t.columnItem(identity))];
        item.text.replace(QRegularExpression(QStringLiteral("PRIMARY\\s+KEY"), QRegularExpression::CaseInsensitiveOption),
                          QStringLiteral("CONSTRAINT %1 PRIMARY KEY").arg(Emitter::quote(name)));
    } else if (!identity.isEmpty()) {
        // With an identity column present, SQLite's single PRIMARY KEY is taken, so a key on other
        // columns is stored as UNIQUE with the marker.
        t.items().push_back({QStringLiteral("CONSTRAINT %1 UNIQUE (%2) %3").arg(Emitter::quote(name), quotedList(columns), tsql::kPrimaryKeyMarker), {}});
    } else {
        t.items().push_back({QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(Emitter::quote(name), quotedList(columns)), {}});
    }
    // The columns are unchanged, so every column is copied in rowid order.
    replaceTable(db, t, t.columnNames(), QStringLiteral("rowid"));
}

void alterColumn(SqliteEngine& db, const QString& table, const QString& column, const QString& definition)
{
    TableDefinition t = TableDefinition::read(db, table);
    const int item = t.columnItem(column);
    if (item < 0)
        throw SqlError(QStringLiteral("Cannot find the column '%1' in table '%2'.").arg(column, table));
    if (t.items()[size_t(item)].text.toUpper().contains(QLatin1String("AUTOINCREMENT")))
        throw SqlError(QStringLiteral("The embedded database does not support ALTER COLUMN on an identity column."));
    // The new text replaces the whole item. The copy still lists the column under its old name, so
    // the definition must keep that name.
    t.items()[size_t(item)].text = definition;
    replaceTable(db, t, t.columnNames(), QStringLiteral("rowid"));
}

void setColumnDefault(SqliteEngine& db, const QString& table, const QString& column, const QString& expression)
{
    TableDefinition t = TableDefinition::read(db, table);
    const int item = t.columnItem(column);
    if (item < 0)
        throw SqlError(QStringLiteral("Invalid column name '%1'.").arg(column));
    QString& text = t.items()[size_t(item)].text;
    if (text.toUpper().contains(QLatin1String(" DEFAULT ")))
        throw SqlError(QStringLiteral("Column already has a DEFAULT bound to it."));
    // The expression is wrapped in parentheses, which SQLite requires for a DEFAULT that is not a
    // literal.
    text += QStringLiteral(" DEFAULT (") + expression + u')';
    replaceTable(db, t, t.columnNames(), QStringLiteral("rowid"));
}

void dropConstraint(SqliteEngine& db, const QString& table, const QString& name)
{
    // A name that matches an index on this table, ignoring case, is dropped as an index without a
    // rebuild.
    if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE AND tbl_name = ? COLLATE NOCASE"), {name, table}) > 0) {
        db.execute(QStringLiteral("DROP INDEX ") + Emitter::quote(name));
        return;
    }
    TableDefinition t = TableDefinition::read(db, table);
    const auto key = t.primaryKey();
    if (key && key->name.compare(name, Qt::CaseInsensitive) == 0) {
        auto& item = t.items()[size_t(key->item)];
        // On the identity column, only the name prefix is removed; the column keeps its inline
        // PRIMARY KEY AUTOINCREMENT.
        if (key->onIdentity)
            item.text.replace(QStringLiteral("CONSTRAINT %1 ").arg(Emitter::quote(key->name)), QString());
        else
            t.items().erase(t.items().begin() + key->item);
        replaceTable(db, t, t.columnNames(), QStringLiteral("rowid"));
        return;
    }
    // Other named table constraints are found by the text prefix CONSTRAINT plus the quoted name,
    // compared ignoring case.
    const QString marker = QStringLiteral("CONSTRAINT ") + Emitter::quote(name);
    for (size_t i = 0; i < t.items().size(); ++i) {
        if (t.items()[i].column.isEmpty() && t.items()[i].text.startsWith(marker, Qt::CaseInsensitive)) {
            t.items().erase(t.items().begin() + qsizetype(i));
            replaceTable(db, t, t.columnNames(), QStringLiteral("rowid"));
            return;
        }
    }
    throw SqlError(QStringLiteral("'%1' is not a constraint.").arg(name));
}

QStringList primaryKey(SqliteEngine& db, const QString& table)
{
    // This is checked first so that a missing table or a view gives an empty list instead of
    // read's error.
    if (scalar(db, QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table}) == 0)
        return {};
    const auto key = TableDefinition::read(db, table).primaryKey();
    return key ? key->columns : QStringList();
}

QStringList insertableColumns(SqliteEngine& db, const QString& table)
{
    const TableDefinition t = TableDefinition::read(db, table);
    QStringList columns = t.columnNames();
    const QString identity = t.identityColumn();
    // The identity column is removed by name, ignoring case.
    if (!identity.isEmpty())
        columns.removeIf([&](const QString& c) { return c.compare(identity, Qt::CaseInsensitive) == 0; });
    return columns;
}

} // namespace kb::db::embedded::rebuild
