/*
 * Parses SELECT queries into Select trees. select() strings one or more selectCore() bodies
 * together with UNION, EXCEPT and INTERSECT, then reads ORDER BY and rejects trailing clauses.
 * selectCore reads DISTINCT, TOP, the select list, INTO, FROM, WHERE, GROUP BY and HAVING in that
 * fixed order. FROM items come from tableSource, which folds joins left to right over tablePrimary
 * items: tables, derived tables and parenthesised joins. optionalAlias reads aliases and
 * tableHints drops table hints.
 */
#include "db/tsql/Parser.h"

#include "db/tsql/TranslationError.h"

namespace kb::db::tsql {

SelectPtr Parser::select()
{
    // A query must begin with SELECT itself, not "(".
    if (peek().isSymbol("("))
        unsupported(QStringLiteral("a parenthesised query as a member of a UNION"));
    auto query = std::make_unique<Select>();
    query->cores.push_back(selectCore());
    while (true) {
        QString op;
        if (acceptWord("UNION"))
            op = acceptWord("ALL") ? QStringLiteral("UNION ALL") : QStringLiteral("UNION");
        else if (acceptWord("EXCEPT"))
            op = QStringLiteral("EXCEPT");
        else if (acceptWord("INTERSECT"))
            op = QStringLiteral("INTERSECT");
        else
            break;
        // setOperators[i] joins cores[i] and cores[i + 1].
        query->setOperators << op;
        query->cores.push_back(selectCore());
    }
    // ORDER BY belongs to the whole Select, not to the last core.
    if (acceptWord("ORDER")) {
        expectWord("BY");
        do {
            OrderItem item;
            item.expr = expression();
            if (acceptWord("DESC"))
                item.descending = true;
            else
                acceptWord("ASC");
            query->orderBy.push_back(std::move(item));
        } while (acceptSymbol(","));
    }
    if (peek().isWord("OPTION"))
        unsupported(QStringLiteral("query hints (OPTION)"));
    if (peek().isWord("FOR"))
        unsupported(QStringLiteral("FOR XML / FOR BROWSE"));
    if (peek().isWord("COMPUTE"))
        unsupported(QStringLiteral("COMPUTE"));
    return query;
}

SelectCore Parser::selectCore()
{
    expectWord("SELECT");
    SelectCore core;
    if (acceptWord("DISTINCT"))
        core.distinct = true;
    else
        acceptWord("ALL");
    // A parenthesised TOP takes any expression. Without parentheses only a number or a parameter
    // is allowed.
    if (acceptWord("TOP")) {
        if (acceptSymbol("(")) {
            core.top = expression();
            expectSymbol(")");
        } else {
            const Token& t = peek();
            if (t.kind == TokenKind::Number)
                core.top = [&] { auto e = std::make_unique<Expr>(Expr::Kind::Number); e->text = take().text; return e; }();
            else if (t.kind == TokenKind::Parameter)
                core.top = primary();
            else
                syntaxError();
        }
        if (peek().isWord("PERCENT"))
            unsupported(QStringLiteral("TOP ... PERCENT"));
        if (peek().isWord("WITH") && peek(1).isWord("TIES"))
            unsupported(QStringLiteral("TOP ... WITH TIES"));
    }
    do {
        SelectItem item;
        // T-SQL's "alias = expression" form.
        if ((peek().isName() || peek().kind == TokenKind::String) && peek(1).isSymbol("=")
            && !isReservedWord(peek())) {
            item.alias = take().text;
            take();
            item.expr = expression();
        } else {
            item.expr = expression();
            // Without that form, an alias may follow the expression.
            item.alias = optionalAlias();
        }
        core.items.push_back(std::move(item));
    } while (acceptSymbol(","));

    if (acceptWord("INTO"))
        core.into = qualifiedName();
    if (acceptWord("FROM"))
        core.from = fromList();
    if (acceptWord("WHERE"))
        core.where = expression();
    if (acceptWord("GROUP")) {
        expectWord("BY");
        if (peek().isWord("ALL"))
            unsupported(QStringLiteral("GROUP BY ALL"));
        do
            core.groupBy.push_back(expression());
        while (acceptSymbol(","));
        if (peek().isWord("WITH"))
            unsupported(QStringLiteral("GROUP BY ... WITH ROLLUP / CUBE"));
    }
    if (acceptWord("HAVING"))
        core.having = expression();
    return core;
}

QString Parser::optionalAlias()
{
    // After AS, a string or any name is taken. Without AS, only a quoted name, a string or a
    // non-reserved word is taken, so "FROM" or "WHERE" is not mistaken for an alias. The result is
    // empty when no alias is given.
    if (acceptWord("AS")) {
        if (peek().kind == TokenKind::String)
            return take().text;
        return expectName();
    }
    const Token& t = peek();
    if (t.kind == TokenKind::QuotedName || t.kind == TokenKind::String)
        return take().text;
    if (t.kind == TokenKind::Word && !isReservedWord(t))
        return take().text;
    return {};
}

std::vector<TableSourcePtr> Parser::fromList()
{
    std::vector<TableSourcePtr> sources;
    do
        sources.push_back(tableSource());
    while (acceptSymbol(","));
    return sources;
}

TableSourcePtr Parser::tableSource()
{
    // Joins fold left, so "a JOIN b ON x LEFT JOIN c ON y" becomes Join(Join(a, b), c).
    TableSourcePtr left = tablePrimary();
    while (true) {
        QString type;
        // A bare JOIN means INNER.
        if (acceptWord("JOIN")) {
            type = QStringLiteral("INNER");
        } else if (peek().isWord("INNER") && peek(1).isWord("JOIN")) {
            take(), take();
            type = QStringLiteral("INNER");
        } else if (peek().isWord("LEFT") || peek().isWord("RIGHT") || peek().isWord("FULL")) {
            type = take().text.toUpper();
            acceptWord("OUTER");
            expectWord("JOIN");
        } else if (peek().isWord("CROSS") && peek(1).isWord("JOIN")) {
            take(), take();
            type = QStringLiteral("CROSS");
        } else if (peek().isWord("CROSS") || peek().isWord("OUTER")) {
            unsupported(QStringLiteral("APPLY"));
        } else {
            return left;
        }
        if (peek().isWord("HASH") || peek().isWord("LOOP") || peek().isWord("MERGE"))
            unsupported(QStringLiteral("join hints"));
        auto join = std::make_unique<TableSource>(TableSource::Kind::Join);
        join->joinType = type;
        join->left = std::move(left);
        join->right = tablePrimary();
        // Only CROSS joins have no ON condition.
        if (type != QLatin1String("CROSS")) {
            expectWord("ON");
            join->on = expression();
        }
        left = std::move(join);
    }
}

TableSourcePtr Parser::tablePrimary()
{
    if (acceptSymbol("(")) {
        // A "(" without a query inside groups a join and is returned as that join.
        if (!startsSelect()) {
            TableSourcePtr inner = tableSource();
            expectSymbol(")");
            return inner;
        }
        auto source = std::make_unique<TableSource>(TableSource::Kind::Subquery);
        source->subquery = select();
        expectSymbol(")");
        source->alias = optionalAlias();
        // A derived table must have an alias.
        if (source->alias.isEmpty())
            syntaxError();
        return source;
    }
    auto source = std::make_unique<TableSource>(TableSource::Kind::Table);
    source->name = qualifiedName();
    if (peek().isSymbol("("))
        unsupported(QStringLiteral("table-valued functions (%1)").arg(source->name.join(u'.')));
    // Hints are accepted both before and after the alias: "t WITH (NOLOCK) x" and "t x WITH
    // (NOLOCK)".
    tableHints();
    source->alias = optionalAlias();
    tableHints();
    return source;
}

// Locking and index hints change nothing a single file database could honour.
void Parser::tableHints()
{
    // Handles WITH (...) and a bare "(NOLOCK)" form. Any other "(" is left alone.
    const bool withKeyword = peek().isWord("WITH") && peek(1).isSymbol("(");
    const bool bareNolock = peek().isSymbol("(") && peek(1).isWord("NOLOCK") && peek(2).isSymbol(")");
    if (!withKeyword && !bareNolock)
        return;
    if (withKeyword)
        take();
    take();  // (
    // Counts nested parentheses so hints with arguments, such as INDEX(ix), are consumed up to the
    // matching ")". Reaching End first is a syntax error.
    int depth = 1;
    while (depth > 0) {
        const Token& t = take();
        if (t.kind == TokenKind::End)
            syntaxError();
        if (t.isSymbol("("))
            ++depth;
        else if (t.isSymbol(")"))
            --depth;
    }
}

} // namespace kb::db::tsql
