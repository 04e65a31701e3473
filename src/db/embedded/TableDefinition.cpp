/*
 * Reads a table's CREATE TABLE text from sqlite_master and splits it into items, one per column
 * definition or table constraint, each keeping its text as written. The queries then scan those
 * texts by keyword: identityColumn looks for AUTOINCREMENT, and primaryKey looks for an inline or
 * table-level PRIMARY KEY or the primary-key marker. Callers may edit items through the non-const
 * items() and write the result back with createSql, which joins the texts unchanged.
 */
#include "db/embedded/TableDefinition.h"

#include "db/sqlite/SqliteEngine.h"
#include "db/tsql/ColumnTypes.h"
#include "db/tsql/Emitter.h"
#include "db/tsql/Tokenizer.h"

namespace kb::db::embedded {
namespace {

// The items between the outer parentheses, split at top-level commas.
std::vector<QString> splitItems(const QString& sql)
{
    std::vector<QString> items;
    int depth = 0;
    qsizetype start = -1;
    // Quoted names, string literals and block comments are skipped whole, so commas and
    // parentheses inside them neither split items nor change the depth. An unterminated one ends
    // the scan with the items found so far.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            i = sql.indexOf(close, i + 1);
            if (i < 0)
                break;
        } else if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
            i = sql.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
        } else if (c == u'(') {
            // Depth 1 is inside the column list. Nested parentheses such as DECIMAL(5,2) raise the
            // depth, so their commas stay in the item. Example: "(a INT, b DECIMAL(5,2),
            // CONSTRAINT pk PRIMARY KEY (a))" gives three items.
            if (++depth == 1)
                start = i + 1;
        } else if (c == u')') {
            // Returning to depth 0 closes the list, and anything after it is ignored.
            if (--depth == 0) {
                items.push_back(sql.mid(start, i - start).trimmed());
                break;
            }
        } else if (c == u',' && depth == 1) {
            items.push_back(sql.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    return items;
}

// Only the item's first token is tested; any other first word is read as a column name.
bool isConstraint(const tsql::Token& first)
{
    return first.isWord("CONSTRAINT") || first.isWord("PRIMARY") || first.isWord("UNIQUE") || first.isWord("CHECK")
           || first.isWord("FOREIGN");
}

// Returns the token after the word CONSTRAINT, or empty when the item is unnamed.
QString constraintName(const std::vector<tsql::Token>& tokens)
{
    for (size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].isWord("CONSTRAINT"))
            return tokens[i + 1].text;
    return {};
}

// Collects the names in the first parenthesised group, stops at its close and drops sort
// directions. For example, "CONSTRAINT pk PRIMARY KEY (a DESC, b)" gives a and b.
QStringList parenthesisedNames(const std::vector<tsql::Token>& tokens)
{
    QStringList names;
    bool inside = false;
    for (const auto& t : tokens) {
        if (t.isSymbol("("))
            inside = true;
        else if (t.isSymbol(")"))
            break;
        else if (inside && t.isName() && !t.isWord("ASC") && !t.isWord("DESC"))
            names << t.text;
    }
    return names;
}

// This is a plain substring test on the upper-cased text, so "PRIMARY KEY" must be written with
// exactly one space, and a match inside a name or literal also counts.
bool hasWords(const QString& text, const char* words) { return text.toUpper().contains(QLatin1String(words)); }

} // namespace

TableDefinition TableDefinition::read(SqliteEngine& db, const QString& table)
{
    // COLLATE NOCASE finds the table whatever case the caller used; name_ then keeps the case
    // stored in the file.
    ExecResult r = db.execute(QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table});
    if (!r.cursor->next())
        throw SqlError(QStringLiteral("Cannot find the object \"%1\" because it does not exist or you do not have permissions.").arg(table));
    TableDefinition definition;
    definition.name_ = r.cursor->value(0).toString();
    for (const QString& text : splitItems(r.cursor->value(1).toString())) {
        const auto tokens = tsql::tokenize(text);
        Item item;
        item.text = text;
        if (!isConstraint(tokens.front()))
            item.column = tokens.front().text;
        definition.items_.push_back(item);
    }
    return definition;
}

QStringList TableDefinition::columnNames() const
{
    QStringList names;
    for (const auto& item : items_)
        if (!item.column.isEmpty())
            names << item.column;
    return names;
}

// Matches column names case-insensitively. Constraint items have an empty column and never match a
// non-empty name.
int TableDefinition::columnItem(const QString& column) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].column.compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Returns the first column whose text mentions AUTOINCREMENT.
QString TableDefinition::identityColumn() const
{
    for (const auto& item : items_)
        if (!item.column.isEmpty() && hasWords(item.text, "AUTOINCREMENT"))
            return item.column;
    return {};
}

std::optional<TableDefinition::Key> TableDefinition::primaryKey() const
{
    // Items are checked in order, and the first one that declares a key wins.
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        const auto tokens = tsql::tokenize(item.text);
        Key key;
        key.item = int(i);
        key.name = constraintName(tokens);
        if (!item.column.isEmpty()) {
            if (!hasWords(item.text, "PRIMARY KEY"))
                continue;
            key.onIdentity = hasWords(item.text, "AUTOINCREMENT");
            // An identity column holds SQLite's key; it is the declared key only when named.
            if (key.onIdentity && key.name.isEmpty())
                continue;
            key.columns << item.column;
        } else if (hasWords(item.text, "PRIMARY KEY") || item.text.contains(tsql::kPrimaryKeyMarker)) {
            key.columns = parenthesisedNames(tokens);
        } else {
            continue;
        }
        // An unnamed key is named PK_ plus the table name, e.g. PK_Orders.
        if (key.name.isEmpty())
            key.name = QStringLiteral("PK_") + name_;
        return key;
    }
    return std::nullopt;
}

// Joins the item texts unchanged under a new quoted name, so the same definition can create the
// copy table.
QString TableDefinition::createSql(const QString& tableName) const
{
    QStringList texts;
    for (const auto& item : items_)
        texts << item.text;
    return QStringLiteral("CREATE TABLE ") + tsql::Emitter::quote(tableName) + QStringLiteral(" (") + texts.join(QStringLiteral(", ")) + u')';
}

} // namespace kb::db::embedded
