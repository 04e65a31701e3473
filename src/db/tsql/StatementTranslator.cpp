/*
 * Translates each parsed T-SQL statement into Steps for SQLite: plain SQL text where SQLite can
 * run the statement as written, and typed steps (database changes, SELECT INTO, column rebuilds,
 * constraint changes, IF branches) that the engine carries out. translate dispatches on the
 * statement kind and recurses for blocks and IF branches. All SQL text is built through the one
 * Emitter, which also holds the known table columns, the name scope and the flags that sqlStep
 * reads. Definitions and drops update those columns, so later statements in the same run see them.
 * Expressions must be emitted before sqlStep is called, because sqlStep reads the flags and then
 * clears them.
 */
#include "db/tsql/StatementTranslator.h"

#include "db/tsql/TranslationError.h"

namespace kb::db::tsql {
namespace {

// Alias given to the changed table in the rewritten UPDATE, so its rowid stays distinct from the
// same table's occurrence inside the FROM subqueries.
const QString kTargetAlias = QStringLiteral("\"__kb_target\"");

// Names are matched case-insensitively, so [Orders] and orders find the same entry.
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The FROM entry that names the table an UPDATE or DELETE changes: by alias
// first, else by table name (SQL Server lets the target name an aliased
// table that FROM references once).
const TableSource* findTarget(const TableSource& t, const QString& target, bool byAlias)
{
    // Searches a join tree depth-first, left side before right, and returns the first matching
    // table; derived tables (subqueries) never match, so a target named only by a subquery's alias
    // is treated as absent.
    switch (t.kind) {
    case TableSource::Kind::Table:
        if (byAlias ? sameName(t.alias, target) : sameName(t.name.last(), target))
            return &t;
        return nullptr;
    case TableSource::Kind::Subquery:
        return nullptr;
    case TableSource::Kind::Join:
        if (const TableSource* found = findTarget(*t.left, target, byAlias))
            return found;
        return findTarget(*t.right, target, byAlias);
    }
    return nullptr;
}

// Tries aliases across every FROM entry before trying table names, so an alias wins over a table
// of the same name elsewhere: with FROM Orders AS o JOIN Items AS Orders, target Orders finds
// Items. Returns null when neither pass matches.
const TableSource* findTarget(const std::vector<TableSourcePtr>& from, const QString& target)
{
    for (bool byAlias : {true, false})
        for (const auto& source : from)
            if (const TableSource* found = findTarget(*source, target, byAlias))
                return found;
    return nullptr;
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& n : names)
        quoted << Emitter::quote(n);
    return quoted.join(QStringLiteral(", "));
}

// SQLite adds a column in place only when the existing rows can take it as it is.
bool addsInPlace(const ColumnDefinition& c)
{
    // Identity, primary key and unique columns are never added in place; they go to the AddColumns
    // rebuild step.
    if (c.identity || c.primaryKey || c.unique)
        return false;
    // Existing rows would hold NULL in a NOT NULL column, so such a column needs a default to be
    // added in place.
    if (c.notNull && !c.defaultValue)
        return false;
    // Only a literal number, string or NULL default qualifies: DEFAULT 0 passes, while a default
    // that is a function call or any other expression sends the column to the rebuild.
    if (c.defaultValue) {
        const auto kind = c.defaultValue->kind;
        if (kind != Expr::Kind::Number && kind != Expr::Kind::String && kind != Expr::Kind::Null)
            return false;
    }
    return true;
}

// Records identity columns as Int whatever type they declare, matching the INTEGER column that
// columnSql writes for them; other columns keep the type parsed from their declaration.
std::vector<SchemaColumn> schemaColumns(const std::vector<ColumnDefinition>& definitions)
{
    std::vector<SchemaColumn> columns;
    for (const auto& c : definitions)
        columns.push_back({c.name, c.identity ? SqlType::of(SqlType::Kind::Int) : typeOfDeclaration(c.type), c.identity});
    return columns;
}

// Result column metadata for a SELECT step: size only for text types; precision is a decimal's own
// precision, 19 for money types and 0 otherwise; scale is set only for fixed-point types.
ColumnInfo columnInfoOf(const SqlType& type)
{
    ColumnInfo info;
    info.type = fieldTypeOf(type);
    info.size = type.isText() ? type.length : 0;
    info.precision = type.kind == SqlType::Kind::Decimal ? type.precision : type.isMoney() ? 19 : 0;
    info.scale = type.isFixedPoint() ? type.fixedScale() : 0;
    return info;
}

} // namespace

QString viewTypesComment(const std::vector<SchemaColumn>& columns)
{
    QStringList types;
    for (const SchemaColumn& c : columns)
        types << declarationOf(c.type);
    return kViewTypesMarker + types.join(u';') + QStringLiteral("*/ ");
}

// A row-changing step that also carries the verb and the target table name.
Step StatementTranslator::changeStep(const QString& sql, const QString& verb, const QString& table)
{
    Step step = sqlStep(sql, true);
    step.verb = verb;
    step.table = table;
    return step;
}

// Looks the column up case-insensitively among the emitter's known columns of the table; an
// unknown table or column gives a default SqlType, which assigned then receives as the target
// type.
SqlType StatementTranslator::columnType(const QString& table, const QString& column)
{
    if (const auto columns = emit_.columnsOf(table))
        for (const SchemaColumn& c : *columns)
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.type;
    return {};
}

// "A = value, B = value" with each value stored as its column's type. The
// target's columns must be in scope.
QString StatementTranslator::assignments(const Statement& s, const QString& table)
{
    // Only the last part of a multi-part column name is kept, so t.Price and Price both set
    // "Price".
    QStringList sets;
    for (const auto& a : s.assignments)
        sets << Emitter::quote(a.column.last()) + QStringLiteral(" = ") + emit_.assigned(*a.value, columnType(table, a.column.last()));
    return sets.join(QStringLiteral(", "));
}

Step StatementTranslator::sqlStep(const QString& sql, bool changesRows)
{
    // Copies the emitter's readsDatabaseList flag into the step and then clears all flags. It must
    // therefore run after all SQL for this step is emitted and before any SQL for the next step.
    Step step;
    step.sql = sql;
    step.changesRows = changesRows;
    step.readsDatabaseList = emit_.readsDatabaseList();
    emit_.resetFlags();
    return step;
}

QString StatementTranslator::rawTableName(const QStringList& parts)
{
    // The emitter resolves the name, and anything that does not come back as a double-quoted name
    // is rejected as a catalogue change. The plain last part is returned for callers to quote, so
    // the parts dbo, Orders give Orders.
    const QString resolved = emit_.tableName(parts);
    if (!resolved.startsWith(u'"'))
        throw TranslationError::unsupported(QStringLiteral("changing the catalogue (%1)").arg(parts.last()));
    return parts.last();
}

QString StatementTranslator::fromList(const std::vector<TableSourcePtr>& from)
{
    // Renders the FROM clause through the emitter, inside whatever scope the caller has pushed.
    return emit_.fromClause(from);
}

void StatementTranslator::translate(const Statement& s, std::vector<Step>& out)
{
    // Clears flags left by an earlier statement so they are not charged to this statement's first
    // step.
    emit_.resetFlags();
    switch (s.kind) {
    case Statement::Kind::Select:
        select(s, out);
        return;
    case Statement::Kind::Insert:
        insert(s, out);
        return;
    case Statement::Kind::Update:
        update(s, out);
        return;
    case Statement::Kind::Delete:
        remove(s, out);
        return;
    case Statement::Kind::CreateTable:
        createTable(s, out);
        return;
    case Statement::Kind::CreateView: {
        // The select is emitted before sqlStep so that the flags and result columns read below
        // belong to this view; a view that reads the database list is rejected.
        const QString view = rawTableName(s.target);
        QString sql = QStringLiteral("CREATE VIEW ") + Emitter::quote(view);
        if (!s.columns.isEmpty())
            sql += QStringLiteral(" (") + quotedList(s.columns) + u')';
        const QString query = emit_.select(*s.select);
        if (emit_.readsDatabaseList())
            throw TranslationError::unsupported(QStringLiteral("views over sysdatabases"));
        std::vector<SchemaColumn> columns = emit_.selectColumns();
        // Renames the select's columns by position from the view's column list; surplus names on
        // either side are ignored, so names (a, b) over three columns rename only the first two.
        for (qsizetype i = 0; i < s.columns.size() && i < qsizetype(columns.size()); ++i)
            columns[size_t(i)].name = s.columns.at(i);
        // SQLite keeps no types for a view's computed columns: the view's text does.
        out.push_back(sqlStep(sql + QStringLiteral(" AS ") + viewTypesComment(columns) + query));
        // Registers the view like a table so later statements can look up its columns and types.
        emit_.defineTable(view, std::move(columns));
        return;
    }
    case Statement::Kind::CreateIndex: {
        // The indexed table comes from the first FROM entry and goes through rawTableName, while
        // the index name is only its last part, quoted.
        const QString table = rawTableName(s.from.front()->name);
        out.push_back(sqlStep(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                                  .arg(s.unique ? QStringLiteral("UNIQUE ") : QString(), Emitter::quote(s.target.last()),
                                       Emitter::quote(table), quotedList(s.columns))));
        return;
    }
    case Statement::Kind::Drop:
        drop(s, out);
        return;
    case Statement::Kind::AlterTable:
        alterTable(s, out);
        return;
    case Statement::Kind::If:
        ifStatement(s, out);
        return;
    case Statement::Kind::Block:
        for (const auto& inner : s.block)
            translate(*inner, out);
        return;
    // Database statements become engine steps that carry only the name; ALTER DATABASE maps to
    // CheckDatabase.
    case Statement::Kind::CreateDatabase:
    case Statement::Kind::DropDatabase:
    case Statement::Kind::AlterDatabase:
    case Statement::Kind::UseDatabase: {
        Step step;
        step.kind = s.kind == Statement::Kind::CreateDatabase ? Step::Kind::CreateDatabase
                    : s.kind == Statement::Kind::DropDatabase ? Step::Kind::DropDatabase
                    : s.kind == Statement::Kind::UseDatabase  ? Step::Kind::UseDatabase
                                                              : Step::Kind::CheckDatabase;
        step.name = s.target.last();
        out.push_back(step);
        return;
    }
    case Statement::Kind::Transaction:
        // The transaction text held in action is passed through as SQL, with changesRows false.
        out.push_back(sqlStep(s.action));
        return;
    case Statement::Kind::NoEffect:
        return;
    }
}

void StatementTranslator::select(const Statement& s, std::vector<Step>& out)
{
    // INTO is looked up on the first core only; with more than one core it is rejected below.
    const SelectCore& first = s.select->cores.front();
    if (first.into.isEmpty()) {
        // A plain query: each result column's type becomes a ColumnInfo on the step.
        Step step = sqlStep(emit_.select(*s.select));
        for (const SchemaColumn& c : emit_.selectColumns())
            step.resultColumns << columnInfoOf(c.type);
        out.push_back(step);
        return;
    }
    if (s.select->cores.size() > 1)
        throw TranslationError::unsupported(QStringLiteral("SELECT ... INTO with UNION"));
    // SELECT INTO becomes a SelectInto step: the query text plus one type declaration per result
    // column for the new table. The step is filled by hand, so the flag is copied here rather than
    // through sqlStep.
    Step step;
    step.kind = Step::Kind::SelectInto;
    step.table = rawTableName(first.into);
    step.sql = emit_.select(*s.select, true);
    for (const SchemaColumn& c : emit_.selectColumns())
        step.definitions << declarationOf(c.type);
    // The new table's columns are recorded so later statements in the run can resolve them.
    emit_.defineTable(step.table, emit_.selectColumns());
    step.readsDatabaseList = emit_.readsDatabaseList();
    step.changesRows = true;
    out.push_back(step);
}

void StatementTranslator::insert(const Statement& s, std::vector<Step>& out)
{
    const QString table = rawTableName(s.target);
    QString head = QStringLiteral("INSERT INTO ") + Emitter::quote(table);
    if (s.defaultValues) {
        out.push_back(changeStep(head + QStringLiteral(" DEFAULT VALUES"), QStringLiteral("INSERT"), table));
        return;
    }
    // Without a column list T-SQL leaves the identity column out.
    QStringList columns = s.columns;
    // For a known table (Id identity, Name, Age), INSERT INTO T VALUES ('a', 3) gets the columns
    // Name, Age; an explicit column list is used as given.
    const auto known = emit_.columnsOf(table);
    if (columns.isEmpty() && known)
        for (const SchemaColumn& c : *known)
            if (!c.identity)
                columns << c.name;
    // One target type per column, so each value or select column is stored as its column's type; a
    // name unknown to the schema gives a default SqlType.
    std::vector<SqlType> targets;
    for (const QString& c : columns)
        targets.push_back(columnType(table, c));
    QString body;
    if (s.select) {
        body = emit_.select(*s.select, false, &targets);
    } else {
        QStringList rows;
        for (const auto& row : s.rows) {
            QStringList values;
            // Values beyond the column count get a default SqlType instead of an out-of-range
            // lookup.
            for (size_t i = 0; i < row.size(); ++i)
                values << emit_.assigned(*row[i], i < targets.size() ? targets[i] : SqlType{});
            rows << u'(' + values.join(QStringLiteral(", ")) + u')';
        }
        body = QStringLiteral("VALUES ") + rows.join(QStringLiteral(", "));
    }
    if (!columns.isEmpty()) {
        out.push_back(changeStep(head + QStringLiteral(" (") + quotedList(columns) + QStringLiteral(") ") + body,
                                 QStringLiteral("INSERT"), table));
        return;
    }
    // A table the translation does not know: the engine finds its columns.
    Step step = changeStep(body, QStringLiteral("INSERT"), table);
    step.kind = Step::Kind::InsertAllColumns;
    out.push_back(step);
}

void StatementTranslator::update(const Statement& s, std::vector<Step>& out)
{
    const QString target = s.target.last();
    // Every branch pops this scope before changeStep; expressions emitted in between resolve names
    // against the tables added to it.
    emit_.pushScope();
    // No FROM: a single-table UPDATE, with the target added to scope unaliased.
    if (s.from.empty()) {
        const QString table = rawTableName(s.target);
        emit_.addScopeTable(table, QString());
        QString sql = QStringLiteral("UPDATE ") + Emitter::quote(table) + QStringLiteral(" SET ") + assignments(s, table);
        if (s.where)
            sql += QStringLiteral(" WHERE ") + emit_.expression(*s.where);
        emit_.popScope();
        out.push_back(changeStep(sql, QStringLiteral("UPDATE"), table));
        return;
    }
    // The FROM list is emitted inside the new scope, before the WHERE and SET expressions.
    const QString from = fromList(s.from);
    const TableSource* occurrence = findTarget(s.from, target);
    if (!occurrence) {
        // The target is not repeated in FROM: SQLite's UPDATE ... FROM says the same.
        const QString table = rawTableName(s.target);
        emit_.addScopeTable(table, QString());
        const QString where = s.where ? emit_.expression(*s.where) : QString();
        QString sql = QStringLiteral("UPDATE ") + Emitter::quote(table) + QStringLiteral(" SET ") + assignments(s, table)
                      + QStringLiteral(" FROM ") + from;
        if (!where.isEmpty())
            sql += QStringLiteral(" WHERE ") + where;
        emit_.popScope();
        out.push_back(changeStep(sql, QStringLiteral("UPDATE"), table));
        return;
    }
    // The target is one of the joined tables. Each row to change is found by
    // its rowid through the join, and each new value is read from the join row
    // of that rowid.
    const QString where = s.where ? emit_.expression(*s.where) : QString();
    // The table is resolved from the FROM entry rather than the target, because the target may be
    // an alias; occurrenceRef is how the join names that entry, its alias if it has one.
    const QString table = rawTableName(occurrence->name);
    const QString occurrenceRef = occurrence->alias.isEmpty() ? Emitter::quote(table) : Emitter::quote(occurrence->alias);
    // The WHERE is repeated inside each SET subquery so the value is read from a join row that
    // passed the filter.
    const QString filter = where.isEmpty() ? QString() : QStringLiteral(" AND (") + where + u')';
    QStringList sets;
    // UPDATE o SET Qty = i.Qty FROM Orders o JOIN Items i ON ... gives "Qty" = (SELECT <i.Qty>
    // FROM <join> WHERE "o".rowid = "__kb_target".rowid LIMIT 1); LIMIT 1 takes one join row when
    // a target row matches several.
    for (const auto& a : s.assignments) {
        sets << Emitter::quote(a.column.last()) + QStringLiteral(" = (SELECT ") + emit_.assigned(*a.value, columnType(table, a.column.last()))
                    + QStringLiteral(" FROM ") + from + QStringLiteral(" WHERE ") + occurrenceRef
                    + QStringLiteral(".rowid = ") + kTargetAlias + QStringLiteral(".rowid") + filter + QStringLiteral(" LIMIT 1)");
    }
    // The scope is popped once all expressions are emitted; the remaining work only joins text.
    emit_.popScope();
    // The rows changed are those whose rowid appears in the join under the WHERE, so target rows
    // with no join match stay unchanged.
    QString sql = QStringLiteral("UPDATE ") + Emitter::quote(table) + QStringLiteral(" AS ") + kTargetAlias
                  + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + kTargetAlias
                  + QStringLiteral(".rowid IN (SELECT ") + occurrenceRef + QStringLiteral(".rowid FROM ") + from;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    out.push_back(changeStep(sql + u')', QStringLiteral("UPDATE"), table));
}

void StatementTranslator::remove(const Statement& s, std::vector<Step>& out)
{
    emit_.pushScope();
    if (s.from.empty()) {
        const QString table = rawTableName(s.target);
        emit_.addScopeTable(table, QString());
        QString sql = QStringLiteral("DELETE FROM ") + Emitter::quote(table);
        if (s.where)
            sql += QStringLiteral(" WHERE ") + emit_.expression(*s.where);
        emit_.popScope();
        out.push_back(changeStep(sql, QStringLiteral("DELETE"), table));
        return;
    }
    // Unlike update, the target is looked up before the FROM list is emitted.
    const QString target = s.target.last();
    const TableSource* occurrence = findTarget(s.from, target);
    QString from = fromList(s.from);
    QString table;
    QString occurrenceRef;
    if (occurrence) {
        table = rawTableName(occurrence->name);
        occurrenceRef = occurrence->alias.isEmpty() ? Emitter::quote(table) : Emitter::quote(occurrence->alias);
    } else {
        table = rawTableName(s.target);
        emit_.addScopeTable(table, QString());
        occurrenceRef = Emitter::quote(table);
        from = occurrenceRef + QStringLiteral(", ") + from;
    }
    // Both cases delete by rowid through a subquery, which turns a joined DELETE into a
    // single-table DELETE.
    QString sql = QStringLiteral("DELETE FROM ") + Emitter::quote(table) + QStringLiteral(" WHERE rowid IN (SELECT ")
                  + occurrenceRef + QStringLiteral(".rowid FROM ") + from;
    if (s.where)
        sql += QStringLiteral(" WHERE ") + emit_.expression(*s.where);
    emit_.popScope();
    out.push_back(changeStep(sql + u')', QStringLiteral("DELETE"), table));
}

QString StatementTranslator::columnSql(const ColumnDefinition& c, const QString& identityKeyName)
{
    // An identity column always becomes INTEGER PRIMARY KEY AUTOINCREMENT, whatever its declared
    // type, nullability or default; the constraint name is written only when the table's key is
    // this column.
    if (c.identity) {
        QString sql = Emitter::quote(c.name) + QStringLiteral(" INTEGER");
        if (!identityKeyName.isEmpty())
            sql += QStringLiteral(" CONSTRAINT ") + Emitter::quote(identityKeyName);
        return sql + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    }
    const SqliteColumnType type = sqliteColumnType(c.type);
    QString sql = Emitter::quote(c.name) + u' ' + type.declaration;
    // Text columns always get a collation: the mapped one when a collation is declared,
    // kTextCollation otherwise.
    if (type.isText)
        sql += QStringLiteral(" COLLATE ") + (c.collation.isEmpty() ? kTextCollation : sqliteCollation(c.collation));
    if (c.notNull)
        sql += QStringLiteral(" NOT NULL");
    // The default is converted to the column's declared type and wrapped in parentheses, so any
    // expression can stand as a default.
    if (c.defaultValue)
        sql += QStringLiteral(" DEFAULT (") + emit_.assigned(*c.defaultValue, typeOfDeclaration(c.type)) + u')';
    if (c.unique)
        sql += QStringLiteral(" UNIQUE");
    return sql;
}

void StatementTranslator::createTable(const Statement& s, std::vector<Step>& out)
{
    const QString table = rawTableName(s.target);
    const ColumnDefinition* identity = nullptr;
    QStringList keyColumns;
    QString keyName;
    // Collects the single identity column and the single primary key from the column definitions;
    // a second of either throws with the message shown.
    for (const auto& c : s.columnDefinitions) {
        if (c.identity) {
            if (identity)
                throw TranslationError(QStringLiteral("Multiple identity columns specified for table '%1'. Only one identity column per table is allowed.").arg(table));
            identity = &c;
        }
        if (c.primaryKey) {
            if (!keyColumns.isEmpty())
                throw TranslationError(QStringLiteral("Cannot add multiple PRIMARY KEY constraints to table '%1'.").arg(table));
            keyColumns << c.name;
            keyName = c.constraintName;
        }
    }
    // A table-level PRIMARY KEY counts toward the same limit, so a column key plus a table key
    // throws.
    for (const auto& k : s.constraints) {
        if (k.kind != TableConstraint::Kind::PrimaryKey)
            continue;
        if (!keyColumns.isEmpty())
            throw TranslationError(QStringLiteral("Cannot add multiple PRIMARY KEY constraints to table '%1'.").arg(table));
        keyColumns = k.columns;
        keyName = k.name;
    }
    // An unnamed key is named PK_<table>, for example PK_Orders.
    if (!keyColumns.isEmpty() && keyName.isEmpty())
        keyName = QStringLiteral("PK_") + table;
    // True only when the key is exactly the identity column; the key is then written on that
    // column's INTEGER PRIMARY KEY line.
    const bool keyIsIdentity = identity && keyColumns.size() == 1 && sameName(keyColumns.first(), identity->name);

    QStringList items;
    for (const auto& c : s.columnDefinitions)
        items << columnSql(c, c.identity && keyIsIdentity ? keyName : QString());
    // Any other key cannot be a second PRIMARY KEY when an identity column already holds one, so
    // it becomes a UNIQUE constraint tagged with kPrimaryKeyMarker.
    if (!keyColumns.isEmpty() && !keyIsIdentity) {
        if (identity)
            items << QStringLiteral("CONSTRAINT %1 UNIQUE (%2) %3").arg(Emitter::quote(keyName), quotedList(keyColumns), kPrimaryKeyMarker);
        else
            items << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(Emitter::quote(keyName), quotedList(keyColumns));
    }
    // Table constraints other than PRIMARY KEY are written in declared order after the columns; a
    // foreign key's referenced table must resolve through rawTableName, and referentialActions is
    // appended as text.
    for (const auto& k : s.constraints) {
        const QString named = k.name.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + Emitter::quote(k.name) + u' ';
        switch (k.kind) {
        case TableConstraint::Kind::PrimaryKey:
            break;
        case TableConstraint::Kind::Unique:
            items << named + QStringLiteral("UNIQUE (") + quotedList(k.columns) + u')';
            break;
        case TableConstraint::Kind::ForeignKey:
            items << named + QStringLiteral("FOREIGN KEY (") + quotedList(k.columns) + QStringLiteral(") REFERENCES ")
                         + Emitter::quote(rawTableName(k.referencedTable))
                         + (k.referencedColumns.isEmpty() ? QString() : QStringLiteral(" (") + quotedList(k.referencedColumns) + u')')
                         + k.referentialActions;
            break;
        case TableConstraint::Kind::Check:
            items << named + QStringLiteral("CHECK (") + emit_.expression(*k.check) + u')';
            break;
        case TableConstraint::Kind::Default:
            throw TranslationError::unsupported(QStringLiteral("DEFAULT ... FOR inside CREATE TABLE"));
        }
    }
    out.push_back(sqlStep(QStringLiteral("CREATE TABLE ") + Emitter::quote(table) + QStringLiteral(" (")
                          + items.join(QStringLiteral(", ")) + u')'));
    // The schema is updated after the CREATE step, with identity columns recorded as Int.
    emit_.defineTable(table, schemaColumns(s.columnDefinitions));
    // AUTOINCREMENT hands out the stored seq plus one, so a seed of 100 stores 99 and the first
    // row gets 100. The old row for the name is deleted first so only one remains; seed 1 needs no
    // row.
    if (identity && identity->identitySeed != 1) {
        // The table name becomes a SQL string literal with each single quote doubled: a'b is
        // written 'a''b'.
        const QString quotedName = u'\'' + QString(table).replace(u'\'', QStringLiteral("''")) + u'\'';
        out.push_back(sqlStep(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ") + quotedName));
        out.push_back(sqlStep(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (%1, %2)")
                                  .arg(quotedName).arg(identity->identitySeed - 1)));
    }
}

void StatementTranslator::alterTable(const Statement& s, std::vector<Step>& out)
{
    const QString table = rawTableName(s.target);
    // Dispatches on the action text; any other action emits no step.
    if (s.action == QLatin1String("ADD")) {
        addToTable(s, table, out);
    } else if (s.action == QLatin1String("DROP COLUMN")) {
        // One ALTER TABLE ... DROP COLUMN per listed column, in the listed order.
        for (const QString& column : s.columns)
            out.push_back(sqlStep(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Emitter::quote(table), Emitter::quote(column))));
    } else if (s.action == QLatin1String("DROP CONSTRAINT")) {
        // Constraints are dropped through DropConstraint steps, one per name, which carry no SQL.
        for (const QString& name : s.columns) {
            Step step;
            step.kind = Step::Kind::DropConstraint;
            step.table = table;
            step.name = name;
            out.push_back(step);
        }
    } else if (s.action == QLatin1String("ALTER COLUMN")) {
        // Only the first column definition is used; identity, keys and defaults are rejected, and
        // the new definition is carried as column SQL in an AlterColumn step.
        const ColumnDefinition& c = s.columnDefinitions.front();
        if (c.identity || c.primaryKey || c.unique || c.defaultValue)
            throw TranslationError::unsupported(QStringLiteral("ALTER COLUMN with IDENTITY, keys or defaults"));
        Step step;
        step.kind = Step::Kind::AlterColumn;
        step.table = table;
        step.columns << c.name;
        step.definitions << columnSql(c, {});
        out.push_back(step);
    }
}

void StatementTranslator::addToTable(const Statement& s, const QString& table, std::vector<Step>& out)
{
    // Columns that cannot be added in place are gathered into one AddColumns step, so the table is
    // rebuilt once however many there are.
    Step rebuilt;
    rebuilt.kind = Step::Kind::AddColumns;
    rebuilt.table = table;
    QStringList keyColumns;
    for (const auto& c : s.columnDefinitions) {
        if (c.primaryKey)
            keyColumns << c.name;
        // In-place columns are emitted at once, so they come before the AddColumns step whatever
        // their declared order.
        if (addsInPlace(c)) {
            out.push_back(sqlStep(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Emitter::quote(table), columnSql(c, {}))));
            continue;
        }
        rebuilt.columns << c.name;
        rebuilt.definitions << columnSql(c, {});
        // The identity seed travels in the step's sql field as decimal text.
        if (c.identity)
            rebuilt.sql = QString::number(c.identitySeed);
    }
    if (!rebuilt.columns.isEmpty())
        out.push_back(rebuilt);
    // Every new column goes to the schema, whether added in place or not, with identity columns
    // recorded as Int.
    emit_.addColumns(table, schemaColumns(s.columnDefinitions));
    // Column-level PRIMARY KEY flags are merged into one key named PK_<table>.
    if (!keyColumns.isEmpty()) {
        Step key;
        key.kind = Step::Kind::AddPrimaryKey;
        key.table = table;
        key.name = QStringLiteral("PK_") + table;
        key.columns = keyColumns;
        out.push_back(key);
    }
    for (const auto& k : s.constraints) {
        switch (k.kind) {
        case TableConstraint::Kind::PrimaryKey: {
            Step key;
            key.kind = Step::Kind::AddPrimaryKey;
            key.table = table;
            key.name = k.name.isEmpty() ? QStringLiteral("PK_") + table : k.name;
            key.columns = k.columns;
            out.push_back(key);
            break;
        }
        case TableConstraint::Kind::Unique: {
            // An unnamed UNIQUE becomes an index named from the table and columns: Orders with (A,
            // B) gives UQ_Orders_A_B.
            const QString name = k.name.isEmpty() ? QStringLiteral("UQ_%1_%2").arg(table, k.columns.join(u'_')) : k.name;
            out.push_back(sqlStep(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                                      .arg(Emitter::quote(name), Emitter::quote(table), quotedList(k.columns))));
            break;
        }
        // DEFAULT ... FOR keeps its expression in the constraint's check field; the step gets the
        // emitted text and the target columns.
        case TableConstraint::Kind::Default: {
            Step step;
            step.kind = Step::Kind::SetColumnDefault;
            step.table = table;
            step.columns = k.columns;
            step.sql = emit_.expression(*k.check);
            out.push_back(step);
            break;
        }
        case TableConstraint::Kind::ForeignKey:
            throw TranslationError::unsupported(QStringLiteral("adding a FOREIGN KEY to an existing table"));
        case TableConstraint::Kind::Check:
            throw TranslationError::unsupported(QStringLiteral("adding a CHECK constraint to an existing table"));
        }
    }
}

void StatementTranslator::drop(const Statement& s, std::vector<Step>& out)
{
    const QString ifExists = s.ifExists ? QStringLiteral("IF EXISTS ") : QString();
    // An index name is used as its last part only; any other object is resolved by rawTableName
    // and removed from the schema, so later statements no longer see its columns.
    const QString name = s.action == QLatin1String("INDEX") ? s.target.last() : rawTableName(s.target);
    if (s.action != QLatin1String("INDEX"))
        emit_.forgetTable(name);
    // The action word goes into the SQL unchanged, as in DROP TABLE IF EXISTS "Orders".
    out.push_back(sqlStep(QStringLiteral("DROP %1 %2%3").arg(s.action, ifExists, Emitter::quote(name))));
}

void StatementTranslator::ifStatement(const Statement& s, std::vector<Step>& out)
{
    Step step;
    step.kind = Step::Kind::If;
    // The condition becomes a query that returns 1 or 0.
    step.sql = QStringLiteral("SELECT CASE WHEN ") + emit_.expression(*s.condition) + QStringLiteral(" THEN 1 ELSE 0 END");
    // Flags are captured and cleared before the branches are translated, so reads inside the
    // branches are charged to their own steps.
    step.readsDatabaseList = emit_.readsDatabaseList();
    emit_.resetFlags();
    // Branch steps are nested inside this step rather than appended to out.
    translate(*s.thenBranch, step.thenSteps);
    if (s.elseBranch)
        translate(*s.elseBranch, step.elseSteps);
    out.push_back(std::move(step));
}

} // namespace kb::db::tsql
