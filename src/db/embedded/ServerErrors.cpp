/*
 * Rewrites SQLite's constraint and name-resolution error texts into SQL Server's wording, reading
 * the schema to fill in the names SQL Server would show. Foreign-key failures look up the table's
 * own keys, or the keys of other tables that point at it, and give the constraint's declared name
 * or a made-up FK__ name. Duplicate-key failures are matched against the primary key and then
 * against the unique indexes. Queries run through the same SqliteEngine, and if one of them throws
 * SqlError the original SQLite text is returned.
 */
#include "db/embedded/ServerErrors.h"

#include "db/embedded/TableDefinition.h"
#include "db/sqlite/SqliteEngine.h"

#include <QRegularExpression>

namespace kb::db::embedded {
namespace {

// One foreign-key column pair: the child table's column that refers to the parent table's column.
struct ForeignKey {
    QString name;
    QString child;
    QString childColumn;
    QString parent;
    QString parentColumn;
};

// Lists user tables only; SQLite's internal sqlite_ tables are skipped.
QStringList tableNames(SqliteEngine& db)
{
    QStringList names;
    ExecResult r = db.execute(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
    while (r.cursor->next())
        names << r.cursor->value(0).toString();
    return names;
}

// The constraint's own name from the table's text, or the name SQL Server
// would have made up for an unnamed one.
QString foreignKeyName(SqliteEngine& db, const QString& child, const QString& column)
{
    ExecResult r = db.execute(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?1 COLLATE NOCASE"), {child});
    const QString sql = r.cursor->next() ? r.cursor->value(0).toString() : QString();
    // The pattern matches "CONSTRAINT name FOREIGN KEY (column", with optional double quotes, and
    // captures the name.
    const QRegularExpression named(QStringLiteral("CONSTRAINT\\s+\"?([^\"\\s]+)\"?\\s+FOREIGN\\s+KEY\\s*\\(\\s*\"?%1\"?")
                                       .arg(QRegularExpression::escape(column)),
                                   QRegularExpression::CaseInsensitiveOption);
    const auto m = named.match(sql);
    // An unnamed key is named from the table and column, for example FK__Orders__CustomerId.
    return m.hasMatch() ? m.captured(1) : QStringLiteral("FK__%1__%2").arg(child, column);
}

std::vector<ForeignKey> foreignKeysOf(SqliteEngine& db, const QString& child)
{
    std::vector<ForeignKey> keys;
    ExecResult r = db.execute(QStringLiteral("SELECT \"table\", \"from\", \"to\" FROM pragma_foreign_key_list(?1)"), {child});
    while (r.cursor->next())
        keys.push_back({QString(), child, r.cursor->value(1).toString(), r.cursor->value(0).toString(), r.cursor->value(2).toString()});
    for (ForeignKey& k : keys)
        k.name = foreignKeyName(db, child, k.childColumn);
    return keys;
}

// The key whose child rows hold on to the parent rows: the one with rows
// that point at an existing parent.
std::optional<ForeignKey> referencingKey(SqliteEngine& db, const QString& parent)
{
    // The first key that points at the parent is kept as the fallback when no child rows match any
    // parent row.
    std::optional<ForeignKey> first;
    for (const QString& child : tableNames(db)) {
        for (const ForeignKey& k : foreignKeysOf(db, child)) {
            if (k.parent.compare(parent, Qt::CaseInsensitive) != 0)
                continue;
            if (!first)
                first = k;
            // An empty "to" column is taken to mean the parent's rowid.
            const QString parentColumn = k.parentColumn.isEmpty() ? QStringLiteral("rowid") : k.parentColumn;
            // Finds one child row whose column value matches an existing parent row, which marks
            // this key as the one holding the parent's rows.
            ExecResult r = db.execute(QStringLiteral("SELECT 1 FROM \"%1\" c WHERE EXISTS (SELECT 1 FROM \"%2\" p WHERE p.\"%3\" = c.\"%4\") LIMIT 1")
                                          .arg(k.child, k.parent, parentColumn, k.childColumn));
            if (r.cursor->next())
                return k;
        }
    }
    return first;
}

QString foreignKeyText(SqliteEngine& db, const QString& verb, const QString& table, const QString& databaseName)
{
    // An empty verb is reported as DELETE.
    const QString statement = verb.isEmpty() ? QStringLiteral("DELETE") : verb;
    // For INSERT and UPDATE, the changed table's own first foreign key is reported as the
    // conflicting one.
    if (statement != QLatin1String("DELETE")) {
        const auto own = foreignKeysOf(db, table);
        if (!own.empty()) {
            const ForeignKey& k = own.front();
            return QStringLiteral("The %1 statement conflicted with the FOREIGN KEY constraint \"%2\". The conflict occurred in "
                                  "database \"%3\", table \"dbo.%4\", column '%5'.")
                .arg(statement, k.name, databaseName, k.parent, k.parentColumn);
        }
    }
    // Otherwise some table refers to the changed one, and the REFERENCE wording names the child
    // table and column.
    if (const auto k = referencingKey(db, table))
        return QStringLiteral("The %1 statement conflicted with the REFERENCE constraint \"%2\". The conflict occurred in "
                              "database \"%3\", table \"dbo.%4\", column '%5'.")
            .arg(statement, k->name, databaseName, k->child, k->childColumn);
    // An empty result makes the caller fall back to SQLite's text.
    return {};
}

QString duplicateKeyText(SqliteEngine& db, const QString& detail)
{
    // "T.A, T.B"
    QString table;
    QStringList columns;
    // "Orders.CustomerId, Orders.Number" gives table Orders and columns CustomerId and Number; the
    // table is taken from the last part.
    for (const QString& part : detail.split(QStringLiteral(", "))) {
        const qsizetype dot = part.lastIndexOf(u'.');
        table = part.left(dot);
        columns << part.mid(dot + 1);
    }
    const TableDefinition definition = TableDefinition::read(db, table);
    const auto key = definition.primaryKey();
    // Columns are compared in order and without regard to case.
    const auto sameColumns = [&](const QStringList& other) {
        if (other.size() != columns.size())
            return false;
        for (qsizetype i = 0; i < other.size(); ++i)
            if (other.at(i).compare(columns.at(i), Qt::CaseInsensitive) != 0)
                return false;
        return true;
    };
    if (key && sameColumns(key->columns))
        return QStringLiteral("Violation of PRIMARY KEY constraint '%1'. Cannot insert duplicate key in object 'dbo.%2'.").arg(key->name, table);
    // This is the name used when no unique index has exactly these columns, for example
    // UQ_Orders_CustomerId_Number.
    QString index = QStringLiteral("UQ_%1_%2").arg(table, columns.join(u'_'));
    // SQLite's automatic sqlite_ indexes are left out, so they are never reported by name.
    ExecResult r = db.execute(QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE \"unique\" = 1 AND name NOT LIKE 'sqlite_%'"), {table});
    while (r.cursor->next()) {
        const QString name = r.cursor->value(0).toString();
        QStringList indexed;
        ExecResult c = db.execute(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"), {name});
        while (c.cursor->next())
            indexed << c.cursor->value(0).toString();
        if (sameColumns(indexed)) {
            index = name;
            break;
        }
    }
    return QStringLiteral("Cannot insert duplicate key row in object 'dbo.%1' with unique index '%2'.").arg(table, index);
}

QString withoutSchema(const QString& name)
{
    // Only the "main." prefix is removed; other schema prefixes stay.
    return name.startsWith(QLatin1String("main.")) ? name.mid(5) : name;
}

} // namespace

QString serverErrorText(SqliteEngine& db, const QString& sqliteText, const QString& verb, const QString& table,
                        const QString& databaseName)
{
    try {
        // Without a changed table there is nothing to look up, so the failure falls through and
        // SQLite's text is returned.
        if (sqliteText == QLatin1String("FOREIGN KEY constraint failed") && !table.isEmpty()) {
            const QString text = foreignKeyText(db, verb, table, databaseName);
            return text.isEmpty() ? sqliteText : text;
        }
        static const QString unique = QStringLiteral("UNIQUE constraint failed: ");
        if (sqliteText.startsWith(unique))
            return duplicateKeyText(db, sqliteText.mid(unique.size()));
        static const QString notNull = QStringLiteral("NOT NULL constraint failed: ");
        if (sqliteText.startsWith(notNull)) {
            const QString detail = sqliteText.mid(notNull.size());
            const qsizetype dot = detail.lastIndexOf(u'.');
            // "NOT NULL constraint failed: Orders.Total" gives column Total in table Orders; an
            // empty verb is reported as INSERT.
            return QStringLiteral("Cannot insert the value NULL into column '%1', table '%2.dbo.%3'; column does not allow nulls. %4 fails.")
                .arg(detail.mid(dot + 1), databaseName, detail.left(dot), verb.isEmpty() ? QStringLiteral("INSERT") : verb);
        }
    } catch (const SqlError&) {
        // The look-up itself failed: SQLite's own words still say what happened.
        return sqliteText;
    }
    static const QString noTable = QStringLiteral("no such table: ");
    if (sqliteText.startsWith(noTable))
        return QStringLiteral("Invalid object name '%1'.").arg(withoutSchema(sqliteText.mid(noTable.size())));
    static const QString noColumn = QStringLiteral("no such column: ");
    if (sqliteText.startsWith(noColumn)) {
        const QString name = sqliteText.mid(noColumn.size());
        // A qualified name such as "o.Id" gets SQL Server's multi-part identifier message instead.
        if (name.contains(u'.'))
            return QStringLiteral("The multi-part identifier \"%1\" could not be bound.").arg(name);
        return QStringLiteral("Invalid column name '%1'.").arg(name);
    }
    static const QString ambiguous = QStringLiteral("ambiguous column name: ");
    if (sqliteText.startsWith(ambiguous))
        return QStringLiteral("Ambiguous column name '%1'.").arg(sqliteText.mid(ambiguous.size()));
    return sqliteText;
}

} // namespace kb::db::embedded
