/*
 * Builds Expr trees from the token stream by recursive descent, with one function per precedence
 * level from OR down to primary terms. Each level parses its operands by calling the next tighter
 * level and folds repeated operators left to right into Binary nodes, so "a - b - c" becomes (a -
 * b) - c. T-SQL spellings are normalised while parsing: "!=" becomes "<>", CURRENT_TIMESTAMP
 * becomes GETDATE, and ODBC date escapes become casts. expression(), NOT and prefix operators hold
 * a NestingLevel on nesting_ while they parse. Parameters are numbered from parameterCount_ in
 * parse order. typeName serves CAST, CONVERT and column definitions.
 */
#include "db/tsql/Parser.h"

#include "db/tsql/TranslationError.h"

namespace kb::db::tsql {
namespace {

// Creates a node of the given kind carrying optional text, such as an operator, literal or
// function name.
ExprPtr make(Expr::Kind kind, QString text = {})
{
    auto e = std::make_unique<Expr>(kind);
    e->text = std::move(text);
    return e;
}

// Puts the left operand at args[0] and the right at args[1].
ExprPtr binary(QString op, ExprPtr left, ExprPtr right)
{
    auto e = make(Expr::Kind::Binary, std::move(op));
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    return e;
}

} // namespace

ExprPtr Parser::expression()
{
    // The NestingLevel object lives on nesting_ for the whole expression, including subexpressions
    // reached again through parentheses, IN lists and function arguments.
    const NestingLevel level(nesting_);
    return orExpr();
}

ExprPtr Parser::orExpr()
{
    ExprPtr left = andExpr();
    // OR binds loosest, so "a OR b AND c" becomes OR(a, AND(b, c)).
    while (acceptWord("OR"))
        left = binary(QStringLiteral("OR"), std::move(left), andExpr());
    return left;
}

ExprPtr Parser::andExpr()
{
    ExprPtr left = notExpr();
    while (acceptWord("AND"))
        left = binary(QStringLiteral("AND"), std::move(left), notExpr());
    return left;
}

ExprPtr Parser::notExpr()
{
    if (acceptWord("NOT")) {
        const NestingLevel level(nesting_);
        auto e = make(Expr::Kind::Unary, QStringLiteral("NOT"));
        // NOT recurses into itself, so "NOT NOT x" nests two Unary nodes, each counted by a
        // NestingLevel.
        e->args.push_back(notExpr());
        return e;
    }
    return predicate();
}

ExprPtr Parser::predicate()
{
    if (acceptWord("EXISTS")) {
        expectSymbol("(");
        auto e = make(Expr::Kind::Exists);
        e->subquery = select();
        expectSymbol(")");
        return e;
    }
    // After the left operand, the loop keeps applying predicate operators until none follows,
    // folding each result into left.
    ExprPtr left = additive();
    while (true) {
        static const char* const comparisons[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
        bool compared = false;
        for (const char* op : comparisons) {
            if (peek().isSymbol(op)) {
                take();
                if (peek().isWord("ALL") || peek().isWord("ANY") || peek().isWord("SOME"))
                    unsupported(QStringLiteral("comparisons with ALL, ANY or SOME"));
                // Each operator is rewritten to its standard spelling: "!=" becomes "<>", "!<"
                // becomes ">=", and "!>" becomes "<=".
                QString text = QLatin1String(op);
                if (text == QLatin1String("!="))
                    text = QStringLiteral("<>");
                else if (text == QLatin1String("!<"))
                    text = QStringLiteral(">=");
                else if (text == QLatin1String("!>"))
                    text = QStringLiteral("<=");
                // The right side is additive, so "a = b + 1" compares against the sum and never
                // absorbs a following AND or OR.
                left = binary(text, std::move(left), additive());
                compared = true;
                break;
            }
        }
        if (compared)
            continue;
        if (peek().isWord("IS")) {
            take();
            auto e = make(Expr::Kind::IsNull);
            e->negated = acceptWord("NOT");
            expectWord("NULL");
            e->args.push_back(std::move(left));
            left = std::move(e);
            continue;
        }
        // NOT is consumed here only before BETWEEN, IN or LIKE. Any other NOT falls through and
        // ends the predicate.
        const bool negated = peek().isWord("NOT")
                             && (peek(1).isWord("BETWEEN") || peek(1).isWord("IN") || peek(1).isWord("LIKE"));
        if (negated)
            take();
        if (acceptWord("BETWEEN")) {
            auto e = make(Expr::Kind::Between);
            e->negated = negated;
            e->args.push_back(std::move(left));
            // The bounds are additive, so the AND between them is taken by expectWord rather than
            // as a logical AND. In "x BETWEEN 1 AND 5 AND y = 2" the bounds are 1 and 5, and
            // andExpr handles the second AND.
            e->args.push_back(additive());
            expectWord("AND");
            e->args.push_back(additive());
            left = std::move(e);
        } else if (acceptWord("IN")) {
            auto e = make(Expr::Kind::In);
            e->negated = negated;
            e->args.push_back(std::move(left));
            expectSymbol("(");
            // The list is either one subquery or expressions stored after the left operand in
            // args.
            if (startsSelect()) {
                e->subquery = select();
            } else {
                do
                    e->args.push_back(expression());
                while (acceptSymbol(","));
            }
            expectSymbol(")");
            left = std::move(e);
        } else if (acceptWord("LIKE")) {
            auto e = make(Expr::Kind::Like);
            e->negated = negated;
            e->args.push_back(std::move(left));
            e->args.push_back(additive());
            // An ESCAPE character becomes a third argument.
            if (acceptWord("ESCAPE"))
                e->args.push_back(additive());
            left = std::move(e);
        } else {
            return left;
        }
    }
}

ExprPtr Parser::additive()
{
    ExprPtr left = multiplicative();
    while (true) {
        // Addition, subtraction and bitwise & and | share one level, folded left to right.
        if (peek().isSymbol("+") || peek().isSymbol("-") || peek().isSymbol("&") || peek().isSymbol("|")) {
            const QString op = take().text;
            left = binary(op, std::move(left), multiplicative());
        } else if (peek().isSymbol("^")) {
            unsupported(QStringLiteral("the ^ operator"));
        } else {
            return left;
        }
    }
}

ExprPtr Parser::multiplicative()
{
    ExprPtr left = unary();
    while (peek().isSymbol("*") || peek().isSymbol("/") || peek().isSymbol("%")) {
        const QString op = take().text;
        left = binary(op, std::move(left), unary());
    }
    return left;
}

ExprPtr Parser::unary()
{
    // Unary plus is dropped. Minus on a numeric literal is folded into the literal's text, so
    // "-(-5)" yields Number "5". Because a parenthesised expression returns its inner node, the
    // folding reaches through the parentheses. "~" and minus on anything else stay Unary nodes.
    if (peek().isSymbol("-") || peek().isSymbol("+") || peek().isSymbol("~")) {
        const QString op = take().text;
        const NestingLevel level(nesting_);
        ExprPtr operand = unary();
        if (op == QLatin1String("+"))
            return operand;
        if (op == QLatin1String("-") && operand->kind == Expr::Kind::Number) {
            // A minus on a negative number takes its sign away: "--1" would start a comment.
            if (operand->text.startsWith(u'-'))
                operand->text.remove(0, 1);
            else
                operand->text.prepend(u'-');
            return operand;
        }
        auto e = make(Expr::Kind::Unary, op);
        e->args.push_back(std::move(operand));
        return e;
    }
    return primary();
}

// Looks past any number of "(" without consuming them, so "((SELECT" counts as a query. Callers
// use this to tell a subquery from a parenthesised expression or join.
bool Parser::startsSelect() const
{
    size_t i = 0;
    while (peek(int(i)).isSymbol("("))
        ++i;
    return peek(int(i)).isWord("SELECT");
}

ExprPtr Parser::primary()
{
    const Token& t = peek();
    switch (t.kind) {
    case TokenKind::Number:
        return make(Expr::Kind::Number, take().text);
    case TokenKind::String: {
        const Token& literal = take();
        // escape holds the ODBC escape letter: "d" gives DATE, and any other letter gives
        // DATETIME.
        if (literal.escape.isEmpty())
            return make(Expr::Kind::String, literal.text);
        // An ODBC date literal is a date, read as the driver would.
        auto e = make(Expr::Kind::Cast);
        e->type.name = literal.escape == QLatin1String("d") ? QStringLiteral("DATE") : QStringLiteral("DATETIME");
        e->args.push_back(make(Expr::Kind::String, literal.text));
        return e;
    }
    case TokenKind::Parameter: {
        take();
        auto e = make(Expr::Kind::Parameter);
        // Pre-increment numbers parameters from 1 in the order they are parsed.
        e->parameterIndex = ++parameterCount_;
        return e;
    }
    case TokenKind::Variable: {
        const QString name = t.text.toUpper();
        // Only @@IDENTITY and @@ROWCOUNT are accepted, stored upper-cased.
        if (name == QLatin1String("@@IDENTITY") || name == QLatin1String("@@ROWCOUNT")) {
            take();
            return make(Expr::Kind::Variable, name);
        }
        unsupported(QStringLiteral("variables (%1)").arg(t.text));
    }
    case TokenKind::Symbol:
        // A parenthesised query is wrapped in a Subquery node. A parenthesised expression is
        // returned as its inner node, without a node for the parentheses.
        if (t.isSymbol("(")) {
            take();
            ExprPtr inner;
            if (startsSelect()) {
                inner = make(Expr::Kind::Subquery);
                inner->subquery = select();
            } else {
                inner = expression();
            }
            expectSymbol(")");
            return inner;
        }
        if (t.isSymbol("*")) {
            take();
            return make(Expr::Kind::Star);
        }
        syntaxError();
    case TokenKind::Word:
        if (t.isWord("NULL")) {
            take();
            return make(Expr::Kind::Null);
        }
        if (t.isWord("CASE"))
            return caseExpr();
        // CAST and CONVERT count as keywords only before "(". Otherwise they are read as names.
        if (t.isWord("CAST") && peek(1).isSymbol("("))
            return castExpr();
        if (t.isWord("CONVERT") && peek(1).isSymbol("("))
            return convertExpr();
        if (t.isWord("CURRENT_TIMESTAMP")) {
            take();
            return make(Expr::Kind::Function, QStringLiteral("GETDATE"));
        }
        // LEFT and RIGHT are join words and functions.
        if (isReservedWord(t) && !((t.isWord("LEFT") || t.isWord("RIGHT")) && peek(1).isSymbol("(")))
            syntaxError();
        return nameOrCall();
    case TokenKind::QuotedName:
        return nameOrCall();
    case TokenKind::End:
        syntaxError();
    }
    syntaxError();
}

// Collects dotted name parts. "t.*" yields a Star node with parts ["t"], a name without "(" yields
// a Column with all parts, and a one-part name before "(" yields a Function with its name
// upper-cased.
ExprPtr Parser::nameOrCall()
{
    QStringList parts;
    parts << expectName();
    while (peek().isSymbol(".")) {
        take();
        if (peek().isSymbol("*")) {
            take();
            auto star = make(Expr::Kind::Star);
            star->parts = parts;
            return star;
        }
        parts << expectName();
    }
    if (!peek().isSymbol("("))
        return [&] { auto e = make(Expr::Kind::Column); e->parts = parts; return e; }();

    if (parts.size() > 1)
        unsupported(QStringLiteral("user-defined functions (%1)").arg(parts.join(u'.')));
    auto call = make(Expr::Kind::Function, parts.first().toUpper());
    take();  // (
    // "F()" yields a call with no arguments.
    if (acceptSymbol(")"))
        return call;
    // DISTINCT is recorded on the call. ALL is accepted and dropped.
    if (acceptWord("DISTINCT"))
        call->distinct = true;
    else
        acceptWord("ALL");
    do
        call->args.push_back(expression());
    while (acceptSymbol(","));
    expectSymbol(")");
    if (peek().isWord("OVER"))
        unsupported(QStringLiteral("window functions (OVER)"));
    return call;
}

ExprPtr Parser::caseExpr()
{
    take();  // CASE
    // args holds the optional operand first, then each WHEN/THEN pair, then the ELSE value last.
    // For example, "CASE x WHEN 1 THEN 'a' ELSE 'b' END" gives args [x, 1, 'a', 'b'] with
    // hasCaseOperand and hasElse set.
    auto e = make(Expr::Kind::Case);
    if (!peek().isWord("WHEN")) {
        e->hasCaseOperand = true;
        e->args.push_back(expression());
    }
    // At least one WHEN is required.
    if (!peek().isWord("WHEN"))
        syntaxError();
    while (acceptWord("WHEN")) {
        e->args.push_back(expression());
        expectWord("THEN");
        e->args.push_back(expression());
    }
    if (acceptWord("ELSE")) {
        e->hasElse = true;
        e->args.push_back(expression());
    }
    expectWord("END");
    return e;
}

ExprPtr Parser::castExpr()
{
    take();  // CAST
    expectSymbol("(");
    auto e = make(Expr::Kind::Cast);
    e->args.push_back(expression());
    expectWord("AS");
    e->type = typeName();
    expectSymbol(")");
    return e;
}

ExprPtr Parser::convertExpr()
{
    take();  // CONVERT
    expectSymbol("(");
    // CONVERT puts the type first and the value second. An optional third argument is kept as
    // args[1].
    auto e = make(Expr::Kind::Convert);
    e->type = typeName();
    expectSymbol(",");
    e->args.push_back(expression());
    if (acceptSymbol(","))
        e->args.push_back(expression());
    expectSymbol(")");
    return e;
}

TypeName Parser::typeName()
{
    TypeName type;
    QStringList name = qualifiedName();
    // A type qualified by "dbo" is accepted with the qualifier dropped. Any other qualification is
    // a syntax error.
    if (name.size() == 2 && name.first().compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
        name.removeFirst();
    if (name.size() != 1)
        syntaxError();
    type.name = name.first().toUpper();
    // VARYING after the type name is dropped.
    if (peek().isWord("VARYING"))
        take();
    // Arguments must be numbers or MAX and are stored upper-cased: "varchar(max)" gives VARCHAR
    // ["MAX"], and "decimal(10,2)" gives DECIMAL ["10", "2"].
    if (acceptSymbol("(")) {
        do {
            const Token& t = take();
            if (t.kind != TokenKind::Number && !t.isWord("MAX"))
                syntaxError();
            type.args << t.text.toUpper();
        } while (acceptSymbol(","));
        expectSymbol(")");
    }
    return type;
}

} // namespace kb::db::tsql
