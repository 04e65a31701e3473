/*
 * Translates parsed T-SQL expressions and SELECT queries into SQLite text and works out a SqlType
 * for each value. The type decides where a collation is added, where a date text is converted, and
 * which tsql_* runtime function carries an operator. core pushes a scope and registers each FROM
 * source with its columns, taken from the tables defined in the batch or from the schema.
 * columnType then looks names up from the innermost scope outward. Every select leaves its result
 * columns in selectColumns_, which sub-queries, derived tables and UNIONs read right after the
 * call. typed caches results by node address for one top-level expression.
 */
#include "db/tsql/Emitter.h"

#include "db/tsql/DateText.h"
#include "db/tsql/TranslationError.h"

#include <QDate>
#include <QRegularExpression>

namespace kb::db::tsql {
namespace {

using Kind = SqlType::Kind;

// These catalogue names are written unquoted in lower case by tableName, and columnsOf reports no
// known columns for them.
bool isCatalogueName(const QString& lowerName)
{
    return lowerName == QLatin1String("sysobjects") || lowerName == QLatin1String("syscolumns")
           || lowerName == QLatin1String("sysdatabases");
}

bool isComparison(const QString& op)
{
    return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String(">")
           || op == QLatin1String("<=") || op == QLatin1String(">=");
}

// Expressions that carry a collation of their own in SQLite (a column) or
// that take the other operand's (a literal, a parameter).
bool carriesCollation(const Expr& e)
{
    return e.kind == Expr::Kind::Column || e.kind == Expr::Kind::String || e.kind == Expr::Kind::Parameter
           || e.kind == Expr::Kind::Null;
}

// The length is the number of characters: 'abc' gives a text of length 3. Concatenations use 0
// when no length is known.
SqlType textType(qsizetype length)
{
    SqlType t = SqlType::of(Kind::Text);
    t.length = int(length);
    return t;
}

// Gives null for any other operator, which binary uses to tell arithmetic from the rest.
const char* arithmeticFunction(const QString& op)
{
    if (op == QLatin1String("+")) return "tsql_add";
    if (op == QLatin1String("-")) return "tsql_subtract";
    if (op == QLatin1String("*")) return "tsql_multiply";
    if (op == QLatin1String("/")) return "tsql_divide";
    if (op == QLatin1String("%")) return "tsql_modulo";
    return nullptr;
}

} // namespace

// Reads month.day.year with dots and an optional time: "1.2.1900 10:05" gives "1900-01-02
// 10:05:00.000". Any other text, or an invalid date, gives an empty result.
QString isoFromUsDateLiteral(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).toInt();
    // Missing time parts capture as empty and read as 0, so a date alone gets 00:00:00.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return {};
    return QStringLiteral("%1 %2:%3:%4.000")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(second, 2, 10, QLatin1Char('0'));
}

QString Emitter::quote(const QString& name)
{
    QString quoted = name;
    // A double quote inside the name is doubled: a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString Emitter::plainLiteral(const QString& value)
{
    QString text = value;
    // Single quotes are doubled: it's becomes 'it''s'.
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

// An operand that already ends in the collation keeps it as it is.
QString Emitter::collatedText(const QString& sql)
{
    // Without this check, collating an operand twice would append a second COLLATE clause.
    if (sql.endsWith(kTextCollation) || sql.endsWith(kTextCollation + u')'))
        return sql;
    return u'(' + sql + QStringLiteral(" COLLATE ") + kTextCollation + u')';
}

Typed Emitter::collatedIfText(const Expr& e, Typed value)
{
    // Columns, literals, parameters and NULL are left alone; only computed text, such as a
    // function result, a CASE or a sub-query, gets the collation.
    if (value.type.isText() && !carriesCollation(e))
        value.sql = collatedText(value.sql);
    return value;
}

QString Emitter::tableName(const QStringList& parts)
{
    // Accepts up to four parts. The last one is the object, the one before it the schema, and the
    // one before that the database.
    if (parts.size() > 4)
        throw TranslationError::unsupported(QStringLiteral("the name %1").arg(parts.join(u'.')));
    const QString& name = parts.last();
    const QString lower = name.toLower();
    if (name.startsWith(u'#'))
        throw TranslationError::unsupported(QStringLiteral("temporary tables (%1)").arg(name));
    if (parts.size() >= 2) {
        const QString& schema = parts.at(parts.size() - 2);
        // An empty schema, as in db..table, passes; any schema other than dbo is refused.
        if (!schema.isEmpty() && schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            throw TranslationError::unsupported(QStringLiteral("the schema %1 (%2)").arg(schema, parts.join(u'.')));
    }
    if (parts.size() >= 3) {
        const QString& database = parts.at(parts.size() - 3);
        const bool own = database.compare(databaseName_, Qt::CaseInsensitive) == 0;
        // The only other database accepted is master, and only for sysdatabases.
        const bool masterCatalogue = database.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0
                                     && lower == QLatin1String("sysdatabases");
        if (!own && !masterCatalogue)
            throw TranslationError::unsupported(QStringLiteral("names in another database (%1)").arg(parts.join(u'.')));
    }
    if (isCatalogueName(lower)) {
        if (lower == QLatin1String("sysdatabases"))
            readsDatabaseList_ = true;
        return lower;
    }
    return quote(name);
}

// ---- Names and their types -------------------------------------------------

std::optional<std::vector<SchemaColumn>> Emitter::columnsOf(const QString& table)
{
    // Tables defined in the batch come first, keyed by upper-case name. A forgotten table is found
    // here with nullopt, so the schema is not consulted for it.
    const auto defined = batchTables_.constFind(table.toUpper());
    if (defined != batchTables_.constEnd())
        return *defined;
    if (!schema_ || isCatalogueName(table.toLower()))
        return std::nullopt;
    return schema_->columnsOf(table);
}

void Emitter::defineTable(const QString& table, std::vector<SchemaColumn> columns)
{
    // A second definition of the same name replaces the first.
    batchTables_.insert(table.toUpper(), std::move(columns));
}

void Emitter::addColumns(const QString& table, const std::vector<SchemaColumn>& columns)
{
    // Nothing is added when the table's columns are unknown. Otherwise the extended list is stored
    // as a batch table, so later lookups see it while the schema is left unchanged.
    auto existing = columnsOf(table);
    if (!existing)
        return;
    existing->insert(existing->end(), columns.begin(), columns.end());
    batchTables_.insert(table.toUpper(), std::move(existing));
}

// nullopt is stored rather than the entry being removed, so that columnsOf answers "unknown" and
// does not fall back to the schema.
void Emitter::forgetTable(const QString& table) { batchTables_.insert(table.toUpper(), std::nullopt); }

void Emitter::pushScope() { scopes_.emplace_back(); }

void Emitter::popScope() { scopes_.pop_back(); }

void Emitter::addScopeTable(const QString& name, const QString& alias)
{
    // A scope must have been pushed first; the columns are looked up once, when the table is
    // added.
    scopes_.back().tables.push_back({name, alias, columnsOf(name)});
}

SqlType Emitter::columnType(const QStringList& parts) const
{
    const QString& name = parts.last();
    // The qualifier is the part just before the column name: "t" in t.Name. It may be a table's
    // alias or its name.
    const QString qualifier = parts.size() >= 2 ? parts.at(parts.size() - 2) : QString();
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        for (const ScopeTable& table : scope->tables) {
            if (!qualifier.isEmpty() && qualifier.compare(table.alias, Qt::CaseInsensitive) != 0
                && qualifier.compare(table.name, Qt::CaseInsensitive) != 0)
                continue;
            // A table with unknown columns ends the search when it is named explicitly, giving an
            // unknown type. Unqualified, the search goes on in the other tables.
            if (!table.columns) {
                if (!qualifier.isEmpty())
                    return {};
                continue;
            }
            for (const SchemaColumn& c : *table.columns)
                if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                    return c.type;
        }
        // ORDER BY may name a column of the select list by its alias.
        if (qualifier.isEmpty())
            for (const SchemaColumn& c : scope->items)
                if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                    return c.type;
    }
    // A name found nowhere gets the default, unknown SqlType.
    return {};
}

std::vector<SchemaColumn> Emitter::starColumns(const QStringList& qualifier, bool& known) const
{
    std::vector<SchemaColumn> columns;
    // known is only ever set to false here, so the caller must start it as true.
    if (scopes_.empty()) {
        known = false;
        return columns;
    }
    // Only the innermost scope counts. One matching table with unknown columns makes the whole
    // expansion unknown.
    for (const ScopeTable& table : scopes_.back().tables) {
        if (!qualifier.isEmpty() && qualifier.last().compare(table.alias, Qt::CaseInsensitive) != 0
            && qualifier.last().compare(table.name, Qt::CaseInsensitive) != 0)
            continue;
        if (!table.columns) {
            known = false;
            return {};
        }
        columns.insert(columns.end(), table.columns->begin(), table.columns->end());
    }
    return columns;
}

Typed Emitter::column(const QStringList& parts)
{
    const SqlType type = columnType(parts);
    if (parts.size() == 1)
        return {quote(parts.first()), type};
    QStringList table = parts;
    const QString name = table.takeLast();
    // The qualifier goes through tableName, so it is checked and quoted like a table name, alias
    // or not.
    return {tableName(table) + u'.' + quote(name), type};
}

// ---- Expressions -------------------------------------------------------------

Typed Emitter::typed(const Expr& e)
{
    // The caches are keyed by node address, which holds only within one top-level expression, so
    // they are emptied when a new one starts.
    if (nesting_ == 0) {
        written_.clear();
        holdsQuery_.clear();
    }
    const NestingLevel level(nesting_);
    // Parts that hold a query are written again on each call, so select() refreshes selectColumns_
    // every time, which the Subquery case reads right after.
    const bool remembered = !e.args.empty() && !holdsQuery(e);  // a leaf is quicker written again
    if (remembered) {
        if (const auto known = written_.constFind(&e); known != written_.constEnd())
            return *known;
    }
    Typed result = write(e);
    if (remembered)
        written_.insert(&e, result);
    return result;
}

// Without recursion, for every part below at once: a chain of operators may
// be far deeper than the stack holds, until writing it refuses it.
bool Emitter::holdsQuery(const Expr& root)
{
    if (const auto known = holdsQuery_.constFind(&root); known != holdsQuery_.constEnd())
        return *known;
    // An explicit stack replaces recursion. A part is visited twice: first to push its arguments,
    // then, once they are settled, to combine their answers.
    std::vector<std::pair<const Expr*, bool>> pending{{&root, false}};  // the part, its arguments pushed
    while (!pending.empty()) {
        const auto [e, expanded] = pending.back();
        if (!expanded) {
            pending.back().second = true;
            // Leaves and parts already answered are not pushed; leaves are checked directly below.
            for (const auto& a : e->args)
                if (a && !a->args.empty() && !holdsQuery_.contains(a.get()))
                    pending.emplace_back(a.get(), false);
            continue;
        }
        pending.pop_back();
        bool holds = e->subquery != nullptr;
        for (const auto& a : e->args)
            holds = holds || (a && (a->args.empty() ? a->subquery != nullptr : holdsQuery_.value(a.get())));
        // Every part visited is cached, so a later call for any inner part returns at once.
        holdsQuery_.insert(e, holds);
    }
    return holdsQuery_.value(&root);
}

Typed Emitter::write(const Expr& e)
{
    switch (e.kind) {
    case Expr::Kind::Number:
        return {e.text, typeOfNumberLiteral(e.text)};
    case Expr::Kind::String:
        return {plainLiteral(e.text), textType(e.text.size())};
    case Expr::Kind::Null:
        return {QStringLiteral("NULL"), SqlType::of(Kind::Null)};
    case Expr::Kind::Parameter:
        // Parameters are written by position, as ?N, and their type stays unknown.
        return {u'?' + QString::number(e.parameterIndex), {}};
    case Expr::Kind::Variable:
        // Any variable other than @@IDENTITY is written as tsql_rowcount().
        return {e.text == QLatin1String("@@IDENTITY") ? QStringLiteral("tsql_identity()") : QStringLiteral("tsql_rowcount()"),
                SqlType::of(Kind::Int)};
    case Expr::Kind::Column:
        return column(e.parts);
    case Expr::Kind::Star:
        return {e.parts.isEmpty() ? QStringLiteral("*") : tableName(e.parts) + QStringLiteral(".*"), {}};
    case Expr::Kind::Function:
        return collatedIfText(e, function(e));
    case Expr::Kind::Unary: {
        const Typed operand = typed(*e.args[0]);
        // NOT is written without parentheses and untyped. Other unary operators keep the operand's
        // type: "-" on x gives "-(x)".
        if (e.text == QLatin1String("NOT"))
            return {QStringLiteral("NOT ") + operand.sql, {}};
        return {e.text + u'(' + operand.sql + u')', operand.type};
    }
    case Expr::Kind::Binary:
        return binary(e);
    case Expr::Kind::Between: {
        const Typed value = typed(*e.args[0]);
        QString low = expression(*e.args[1]);
        QString high = expression(*e.args[2]);
        QString subject = value.sql;
        // With a datetime subject both bounds go through asDate. With a computed text subject only
        // the subject takes the collation.
        if (value.type.isDateTime()) {
            low = asDate(*e.args[1], typed(*e.args[1]));
            high = asDate(*e.args[2], typed(*e.args[2]));
        } else if (value.type.isText() && !carriesCollation(*e.args[0])) {
            subject = collatedText(subject);
        }
        return {u'(' + subject + (e.negated ? QStringLiteral(" NOT") : QString()) + QStringLiteral(" BETWEEN ") + low
                    + QStringLiteral(" AND ") + high + u')',
                {}};
    }
    case Expr::Kind::In: {
        const Typed value = typed(*e.args[0]);
        QString text = u'(' + value.sql + (e.negated ? QStringLiteral(" NOT IN (") : QStringLiteral(" IN ("));
        if (e.subquery) {
            text += select(*e.subquery);
        } else {
            for (size_t i = 1; i < e.args.size(); ++i) {
                const Typed item = typed(*e.args[i]);
                // The list items are turned into dates only when the tested value is a datetime.
                text += (i > 1 ? QStringLiteral(", ") : QString()) + (value.type.isDateTime() ? asDate(*e.args[i], item) : item.sql);
            }
        }
        return {text + QStringLiteral("))"), {}};
    }
    case Expr::Kind::Like: {
        QString text = u'(' + expression(*e.args[0]) + (e.negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE "))
                       + expression(*e.args[1]);
        if (e.args.size() > 2)
            text += QStringLiteral(" ESCAPE ") + expression(*e.args[2]);
        return {text + u')', {}};
    }
    case Expr::Kind::IsNull:
        return {u'(' + expression(*e.args[0]) + (e.negated ? QStringLiteral(" IS NOT NULL)") : QStringLiteral(" IS NULL)")), {}};
    case Expr::Kind::Exists:
        return {QStringLiteral("EXISTS (") + select(*e.subquery) + u')', {}};
    case Expr::Kind::Subquery: {
        // The sub-query's type is known only when it returns exactly one column of known type.
        Typed value{u'(' + select(*e.subquery) + u')', {}};
        if (selectColumns_.size() == 1)
            value.type = selectColumns_.front().type;
        return collatedIfText(e, value);
    }
    case Expr::Kind::Case:
        return collatedIfText(e, caseExpression(e));
    case Expr::Kind::Cast:
    case Expr::Kind::Convert: {
        const Typed value = typed(*e.args[0]);
        // CAST and a CONVERT without a style both use style "0".
        const QString style = e.kind == Expr::Kind::Convert && e.args.size() > 1 ? expression(*e.args[1]) : QStringLiteral("0");
        return cast(e.type, value, style);
    }
    }
    return {};
}

QString Emitter::asDate(const Expr& e, const Typed& value)
{
    if (value.type.isDateTime() || value.type.kind == Kind::Null)
        return value.sql;
    // A string literal is parsed now, with style 0, and written in the stored form: '19000101'
    // becomes '1900-01-01 00:00:00.000'. Text that cannot be read throws SQL Server's own message.
    if (e.kind == Expr::Kind::String) {
        const auto date = datetext::parse(e.text, 0);
        if (!date)
            throw TranslationError(QStringLiteral("Conversion failed when converting date and/or time from character string."));
        return plainLiteral(datetext::format(*date));
    }
    if (value.type.isText() || value.type.isNumber() || e.kind == Expr::Kind::Parameter)
        return QStringLiteral("tsql_to_datetime(%1, 0, 0)").arg(value.sql);
    return value.sql;
}

Typed Emitter::binary(const Expr& e)
{
    const QString& op = e.text;
    if (isComparison(op))
        return comparison(op, *e.args[0], *e.args[1]);
    if (arithmeticFunction(op))
        return arithmetic(op, *e.args[0], *e.args[1]);
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) {
        // A chain of one of them (a AND b AND c ...) is written flat: SQLite's
        // parser takes only a few dozen nested parentheses.
        std::vector<const Expr*> operands;
        const Expr* left = &e;
        // "a AND b AND c" parses as ((a AND b) AND c). The loop walks the left side and collects
        // c, then b, and stops at a. The reversed list gives "(a AND b AND c)". Only chains of the
        // same operator that nest to the left are flattened.
        for (; left->kind == Expr::Kind::Binary && left->text == op; left = left->args[0].get())
            operands.push_back(left->args[1].get());
        operands.push_back(left);
        QStringList written;
        for (auto it = operands.rbegin(); it != operands.rend(); ++it)
            written << expression(**it);
        return {u'(' + written.join(u' ' + op + u' ') + u')', {}};
    }
    // Any other binary operator is written as it stands, untyped.
    return {u'(' + expression(*e.args[0]) + u' ' + op + u' ' + expression(*e.args[1]) + u')', {}};
}

Typed Emitter::comparison(const QString& op, const Expr& left, const Expr& right)
{
    const Typed l = typed(left);
    const Typed r = typed(right);
    QString ls = l.sql, rs = r.sql;
    // When either side is a datetime, both sides go through asDate.
    if (l.type.isDateTime() || r.type.isDateTime()) {
        ls = asDate(left, l);
        rs = asDate(right, r);
    } else if (l.type.kind == Kind::Unknown && right.kind == Expr::Kind::String) {
        // A value of unknown type met by the program's own date form is a date.
        if (const QString iso = isoFromUsDateLiteral(right.text); !iso.isEmpty())
            rs = plainLiteral(iso);
    } else if (r.type.kind == Kind::Unknown && left.kind == Expr::Kind::String) {
        if (const QString iso = isoFromUsDateLiteral(left.text); !iso.isEmpty())
            ls = plainLiteral(iso);
    } else if ((l.type.isText() || r.type.isText()) && !(left.kind == Expr::Kind::Column) && !(right.kind == Expr::Kind::Column)) {
        ls = collatedText(ls);
    }
    return {u'(' + ls + u' ' + op + u' ' + rs + u')', {}};
}

Typed Emitter::arithmetic(const QString& op, const Expr& left, const Expr& right)
{
    Typed l = typed(left);
    Typed r = typed(right);
    const StepForm runtime{QLatin1String(arithmeticFunction(op)) + u'(', QStringLiteral(", "), QStringLiteral(")"), {}};
    const SqlType& a = l.type;
    const SqlType& b = r.type;
    if (!a.known() || !b.known()) {
        // Left to the values at run time.
        if (op == QLatin1String("+") && (a.isText() || b.isText() || !a.known() || !b.known())) {
            StepForm collated = runtime;
            collated.collation = QStringLiteral(" COLLATE ") + kTextCollation;
            return arithmeticStep(collated, l, r, a.isText() && b.isText() ? textType(0) : SqlType{});
        }
        return arithmeticStep(runtime, l, r, {});
    }
    // Text plus text becomes ||, and the other operators throw SQL Server's message. The lengths
    // add up, 10 and 20 giving 30, or give 0 when either is unknown.
    if (a.isText() && b.isText()) {
        if (op != QLatin1String("+"))
            throw TranslationError(QStringLiteral("The data types nvarchar and nvarchar are incompatible in the %1 operator.")
                                       .arg(op == QLatin1String("-") ? QStringLiteral("subtract")
                                            : op == QLatin1String("*") ? QStringLiteral("multiply")
                                            : op == QLatin1String("/") ? QStringLiteral("divide")
                                                                       : QStringLiteral("modulo")));
        return arithmeticStep({QStringLiteral("(("), QStringLiteral(" || "), QStringLiteral(") COLLATE ") + kTextCollation + u')', {}},
                              l, r, textType(a.length && b.length ? a.length + b.length : 0));
    }
    if (a.isDateTime() || b.isDateTime()) {
        // A string literal added to a datetime is read as a date now, as in a comparison.
        if (a.isDateTime() && right.kind == Expr::Kind::String)
            r = {asDate(right, r), r.type};
        if (b.isDateTime() && left.kind == Expr::Kind::String)
            l = {asDate(left, l), l.type};
        return arithmeticStep(runtime, l, r, SqlType::of(Kind::DateTime));
    }
    // A text meeting a number is read as that number at run time.
    const SqlType ta = a.isText() ? b : a;
    const SqlType tb = b.isText() ? a : b;
    const SqlType result = arithmeticResult(op.at(0), ta, tb);
    // Whole numbers below bigint overflow at their type's range.
    if (result.isInteger() && result.kind != Kind::BigInt)
        return arithmeticStep({QStringLiteral("tsql_to_int(") + runtime.before, runtime.between, QStringLiteral("), 'int', 0)"), {}},
                              l, r, SqlType::of(Kind::Int));
    if (!result.isFixedPoint())
        return arithmeticStep(runtime, l, r, result);
    // Money and decimals are exact, at the result's scale; a division drops
    // the digits past it, as SQL Server's does.
    const auto scaleOf = [](const SqlType& t) { return t.isFixedPoint() ? t.fixedScale() : t.isInteger() ? 0 : -1; };
    // The call is tsql_fixed('op', left, left scale, right, right scale, result scale).
    return arithmeticStep({QStringLiteral("tsql_fixed('%1', ").arg(op), QStringLiteral(", %1, ").arg(scaleOf(ta)),
                           QStringLiteral(", %1, %2)").arg(scaleOf(tb)).arg(result.fixedScale()), {}},
                          l, r, result);
}

// A long chain of steps is a call of tsql_chain, which runs the steps one
// after the other: nested, SQLite's parser takes only about twenty of them.
// A call takes at most 127 arguments: longer chains go on in another call.
Typed Emitter::arithmeticStep(const StepForm& form, const Typed& left, const Typed& right, const SqlType& type)
{
    // Chains of up to 7 steps are written as plain nested calls.
    constexpr qsizetype kFlatFrom = 8;
    // 60 steps per call give 1 + 60 × 2 = 121 arguments, under the limit of 127.
    constexpr qsizetype kStepsPerCall = 60;
    auto chain = std::make_shared<ArithmeticChain>();
    if (left.chain)
        *chain = *left.chain;
    else
        chain->operands << left.sql;
    // Each step is kept as a template, with ?1 for the running value and ?2 for its operand.
    chain->steps << form.before + QStringLiteral("?1") + form.between + QStringLiteral("?2") + form.after;
    chain->operands << right.sql;
    Typed result{{}, type, chain};
    if (chain->steps.size() < kFlatFrom) {
        result.sql = form.before + left.sql + form.between + right.sql + form.after + form.collation;
        return result;
    }
    // With 130 steps there are three calls, for 60, 60 and 10 steps. Each call wraps the text
    // built so far as its first argument.
    QString sql = chain->operands.first();
    for (qsizetype from = 0; from < chain->steps.size(); from += kStepsPerCall) {
        sql = QStringLiteral("tsql_chain(") + sql;
        for (qsizetype i = from; i < std::min(from + kStepsPerCall, chain->steps.size()); ++i)
            sql += QStringLiteral(", ") + plainLiteral(chain->steps.at(i)) + QStringLiteral(", ") + chain->operands.at(i + 1);
        sql += u')';
    }
    // The collation is added once, after the whole chain.
    result.sql = sql + form.collation;
    return result;
}

Typed Emitter::caseExpression(const Expr& e)
{
    size_t i = 0;
    Typed operand;
    if (e.hasCaseOperand)
        operand = typed(*e.args[i++]);
    // The arguments are laid out as [operand], then WHEN/THEN pairs, then [else]; whenEnd marks
    // the end of the pairs.
    const size_t whenEnd = e.args.size() - (e.hasElse ? 1 : 0);
    // The result takes the type of highest precedence among the branches.
    SqlType result = SqlType::of(Kind::Null);
    // k starts at the first THEN value and steps over the WHEN values.
    for (size_t k = i + 1; k < whenEnd; k += 2)
        result = higherPrecedence(result, typed(*e.args[k]).type);
    if (e.hasElse)
        result = higherPrecedence(result, typed(*e.args.back()).type);
    const auto branch = [&](const Expr& value) {
        const Typed t = typed(value);
        return result.isDateTime() ? asDate(value, t) : t.sql;
    };
    QString text = QStringLiteral("CASE");
    if (e.hasCaseOperand) {
        const bool collate = operand.type.isText() && !carriesCollation(*e.args[0]);
        text += u' ' + (collate ? collatedText(operand.sql) : operand.sql);
    }
    for (; i < whenEnd; i += 2) {
        QString when = expression(*e.args[i]);
        // With a datetime operand, the WHEN values are converted to dates to match it.
        if (e.hasCaseOperand && operand.type.isDateTime())
            when = asDate(*e.args[i], typed(*e.args[i]));
        text += QStringLiteral(" WHEN ") + when + QStringLiteral(" THEN ") + branch(*e.args[i + 1]);
    }
    if (e.hasElse)
        text += QStringLiteral(" ELSE ") + branch(*e.args.back());
    return {text + QStringLiteral(" END"), result};
}

QString Emitter::assigned(const Expr& value, const SqlType& target)
{
    const Typed v = typed(value);
    const SqlType& from = v.type;
    // A text in month.day.year form becomes the stored form. Any other text is written as it is.
    if (!target.known() && value.kind == Expr::Kind::String) {
        // A column of unknown type given the program's own date form takes a date.
        const QString iso = isoFromUsDateLiteral(value.text);
        return iso.isEmpty() ? v.sql : plainLiteral(iso);
    }
    if (!target.known() || from.kind == Kind::Null)
        return v.sql;
    if (target.isDateTime())
        return asDate(value, v);
    if (target.kind == Kind::Bit)
        return from.kind == Kind::Bit ? v.sql : QStringLiteral("tsql_to_bit(%1)").arg(v.sql);
    if (target.isInteger()) {
        // The same integer kind, or a numeric literal, passes unchanged. Otherwise tsql_to_int
        // checks the target's range, and its last argument is 1 when the source is money.
        if (from.isInteger() && (from.kind == target.kind || value.kind == Expr::Kind::Number))
            return v.sql;
        return QStringLiteral("tsql_to_int(%1, '%2', %3)")
            .arg(v.sql, target.kind == Kind::BigInt ? QStringLiteral("bigint") : target.kind == Kind::SmallInt ? QStringLiteral("smallint")
                                     : target.kind == Kind::TinyInt ? QStringLiteral("tinyint") : QStringLiteral("int"))
            .arg(from.isMoney() ? 1 : 0);
    }
    // Integers and money go into money as they are; anything else is converted at run time.
    if (target.isMoney())
        return from.isMoney() || from.isInteger() ? v.sql : QStringLiteral("tsql_to_money(%1)").arg(v.sql);
    if (target.kind == Kind::Decimal)
        return QStringLiteral("tsql_to_decimal(%1, %2, %3)").arg(v.sql).arg(target.precision).arg(target.scale);
    if (target.kind == Kind::Float || target.kind == Kind::Real)
        return from.isNumber() ? v.sql : QStringLiteral("tsql_to_float(%1)").arg(v.sql);
    // Any other target, such as text, takes the value unconverted.
    return v.sql;
}

// ---- Queries -----------------------------------------------------------------

QString Emitter::tableSource(const TableSource& t)
{
    switch (t.kind) {
    case TableSource::Kind::Table: {
        const QString name = tableName(t.name);
        if (!scopes_.empty())
            scopes_.back().tables.push_back({t.name.last(), t.alias, columnsOf(t.name.last())});
        return name + (t.alias.isEmpty() ? QString() : QStringLiteral(" AS ") + quote(t.alias));
    }
    case TableSource::Kind::Subquery: {
        const QString text = u'(' + select(*t.subquery) + QStringLiteral(") AS ") + quote(t.alias);
        if (!scopes_.empty()) {
            std::optional<std::vector<SchemaColumn>> columns;
            // The columns come from the select just written; an empty list makes the derived
            // table's columns unknown.
            if (!selectColumns_.empty())
                columns = selectColumns_;
            scopes_.back().tables.push_back({t.alias, t.alias, columns});
        }
        return text;
    }
    case TableSource::Kind::Join: {
        // Both sides are registered before ON is written, so the condition can name columns of
        // either.
        QString text = tableSource(*t.left) + u' ' + t.joinType + QStringLiteral(" JOIN ") + tableSource(*t.right);
        if (t.on)
            text += QStringLiteral(" ON ") + expression(*t.on);
        return text;
    }
    }
    return {};
}

QString Emitter::fromClause(const std::vector<TableSourcePtr>& from)
{
    QStringList sources;
    for (const auto& source : from)
        sources << tableSource(*source);
    return sources.join(QStringLiteral(", "));
}

QString Emitter::orderClause(const std::vector<OrderItem>& orderBy)
{
    QString text;
    for (size_t i = 0; i < orderBy.size(); ++i) {
        const OrderItem& item = orderBy[i];
        // orderClause runs while the query's scope is still pushed, so ORDER BY can name
        // select-list aliases.
        text += (i ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ")) + expression(*item.expr)
                + (item.descending ? QStringLiteral(" DESC") : QString());
    }
    return text;
}

QString Emitter::core(const SelectCore& c, const std::vector<OrderItem>* orderBy, bool withTop, bool withoutInto,
                      const std::vector<SqlType>* targets)
{
    // SELECT ... INTO is refused unless the caller asks for it to be left out.
    if (!c.into.isEmpty() && !withoutInto)
        throw TranslationError::unsupported(QStringLiteral("SELECT ... INTO inside another statement"));
    pushScope();
    // The sources first: the select list and the conditions name their columns.
    const QString from = c.from.empty() ? QString() : QStringLiteral(" FROM ") + fromClause(c.from);
    QString text = c.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ");
    std::vector<SchemaColumn> columns;
    bool known = true;
    for (size_t i = 0; i < c.items.size(); ++i) {
        const SelectItem& item = c.items[i];
        if (i)
            text += QStringLiteral(", ");
        if (item.expr->kind == Expr::Kind::Star) {
            // The expansion reports through known whether every column of the star was found.
            const auto expanded = starColumns(item.expr->parts, known);
            columns.insert(columns.end(), expanded.begin(), expanded.end());
            text += expression(*item.expr);
            continue;
        }
        const Typed value = typed(*item.expr);
        // When target types are given, each item is converted to the type at its position and
        // recorded with it. Items past the end of the list are written as they are.
        const bool converted = targets && i < targets->size();
        text += converted ? assigned(*item.expr, (*targets)[i]) : value.sql;
        QString name = item.alias;
        // An unaliased column keeps its own name; any other unaliased expression gets an empty
        // name.
        if (name.isEmpty() && item.expr->kind == Expr::Kind::Column)
            name = item.expr->parts.last();
        columns.push_back({name, converted ? (*targets)[i] : value.type});
        if (!item.alias.isEmpty())
            text += QStringLiteral(" AS ") + quote(item.alias);
    }
    text += from;
    if (c.where)
        text += QStringLiteral(" WHERE ") + expression(*c.where);
    for (size_t i = 0; i < c.groupBy.size(); ++i)
        text += (i ? QStringLiteral(", ") : QStringLiteral(" GROUP BY ")) + expression(*c.groupBy[i]);
    if (c.having)
        text += QStringLiteral(" HAVING ") + expression(*c.having);
    // The items are stored before ORDER BY is written, so that columnType finds the aliases.
    scopes_.back().items = columns;
    if (orderBy)
        text += orderClause(*orderBy);
    // TOP becomes LIMIT only when the caller allows it.
    if (withTop && c.top)
        text += QStringLiteral(" LIMIT ") + expression(*c.top);
    popScope();
    // One star with unknown columns leaves the result columns empty, that is unknown.
    selectColumns_ = known ? std::move(columns) : std::vector<SchemaColumn>{};
    return text;
}

QString Emitter::select(const Select& s, bool withoutInto, const std::vector<SqlType>* targets)
{
    // A single query writes its ORDER BY and TOP in place.
    if (s.cores.size() == 1)
        return core(s.cores.front(), &s.orderBy, true, withoutInto, targets);
    // TOP belongs to its own member of a UNION; SQLite allows LIMIT only at
    // the end, so such a member becomes a sub-query.
    QString text;
    std::vector<SchemaColumn> first;
    for (size_t i = 0; i < s.cores.size(); ++i) {
        if (i)
            text += u' ' + s.setOperators.at(qsizetype(i - 1)) + u' ';
        const SelectCore& c = s.cores[i];
        // Such a member becomes "SELECT * FROM (... LIMIT n)".
        if (c.top)
            text += QStringLiteral("SELECT * FROM (") + core(c, nullptr, true, false, targets) + u')';
        else
            text += core(c, nullptr, false, false, targets);
        // The first member's columns name the UNION's result.
        if (i == 0)
            first = selectColumns_;
    }
    // The ORDER BY of a UNION names the columns of its first member.
    pushScope();
    // The ORDER BY is written in its own scope, which holds only the first member's columns.
    scopes_.back().items = first;
    text += orderClause(s.orderBy);
    popScope();
    selectColumns_ = first;
    return text;
}

} // namespace kb::db::tsql
