/*
 * Turns the tokens of a T-SQL batch into statement trees, one per statement, through a single
 * cursor `pos_` over `tokens_`. The `peek`, `take`, `accept` and `expect` helpers are the only
 * code that moves that cursor, and `take` never steps past the last token. `parseBatch` skips
 * empty statements and calls `statement()`, which picks a method by the first word; each such
 * method consumes its own leading keyword and stops on the token after its last part. Constructs
 * the translation does not cover go to `unsupported` and anything unexpected to `syntaxError`;
 * both throw `TranslationError`.
 */
#include "db/tsql/Parser.h"

#include "db/tsql/TranslationError.h"

#include <QSet>

namespace kb::db::tsql {

// The whole text is tokenized once here, and parsing only walks the resulting vector.
Parser::Parser(const QString& text) : tokens_(tokenize(text)) {}

const Token& Parser::peek(int ahead) const
{
    const size_t i = pos_ + size_t(ahead);
    // Any index past the end yields the last token, so lookahead near the end of the batch keeps
    // seeing that token instead of reading out of range; this relies on `tokens_` holding at least
    // one token.
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
}

const Token& Parser::take()
{
    const Token& t = peek();
    // The cursor stays on the last token, so repeated `take` calls at the end return that same
    // token again.
    if (pos_ + 1 < tokens_.size())
        ++pos_;
    return t;
}

bool Parser::acceptWord(const char* word)
{
    if (!peek().isWord(word))
        return false;
    take();
    return true;
}

bool Parser::acceptSymbol(const char* symbol)
{
    if (!peek().isSymbol(symbol))
        return false;
    take();
    return true;
}

void Parser::expectWord(const char* word)
{
    if (!acceptWord(word))
        syntaxError();
}

void Parser::expectSymbol(const char* symbol)
{
    if (!acceptSymbol(symbol))
        syntaxError();
}

QString Parser::expectName()
{
    if (!peek().isName())
        syntaxError();
    return take().text;
}

QStringList Parser::qualifiedName()
{
    QStringList parts;
    parts << expectName();
    // Trace "db..t": "db" is read, the first "." is taken and the next token is another ".", so an
    // empty part is added and the loop goes on. The second "." is then taken and "t" read, giving
    // ["db", "", "t"].
    while (peek().isSymbol(".")) {
        take();
        // "db..table" leaves the schema out.
        if (peek().isSymbol(".")) {
            parts << QString();
            continue;
        }
        parts << expectName();
    }
    return parts;
}

void Parser::syntaxError() const
{
    const Token& t = peek();
    // The error reports the offending token's display text with its line and column.
    throw TranslationError::syntax(t.display(), t.line, t.column);
}

void Parser::unsupported(const QString& construct) const { throw TranslationError::unsupported(construct); }

bool Parser::isReservedWord(const Token& t) const
{
    // Built once on first use; the lookup upper-cases the token text, so "select" and "SELECT"
    // both count as reserved.
    static const QSet<QString> reserved = {
        QStringLiteral("ADD"), QStringLiteral("ALL"), QStringLiteral("ALTER"), QStringLiteral("AND"),
        QStringLiteral("AS"), QStringLiteral("ASC"), QStringLiteral("BEGIN"), QStringLiteral("BETWEEN"),
        QStringLiteral("BY"), QStringLiteral("CASE"), QStringLiteral("COMMIT"), QStringLiteral("CREATE"),
        QStringLiteral("CROSS"), QStringLiteral("DECLARE"), QStringLiteral("DELETE"), QStringLiteral("DESC"),
        QStringLiteral("DISTINCT"), QStringLiteral("DROP"), QStringLiteral("ELSE"), QStringLiteral("END"),
        QStringLiteral("ESCAPE"), QStringLiteral("EXCEPT"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"),
        QStringLiteral("EXISTS"), QStringLiteral("FOR"), QStringLiteral("FROM"), QStringLiteral("FULL"),
        QStringLiteral("GO"), QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("IF"),
        QStringLiteral("IN"), QStringLiteral("INNER"), QStringLiteral("INSERT"), QStringLiteral("INTERSECT"),
        QStringLiteral("INTO"), QStringLiteral("IS"), QStringLiteral("JOIN"), QStringLiteral("LEFT"),
        QStringLiteral("LIKE"), QStringLiteral("NOT"), QStringLiteral("NULL"), QStringLiteral("ON"),
        QStringLiteral("OPTION"), QStringLiteral("OR"), QStringLiteral("ORDER"), QStringLiteral("OUTER"),
        QStringLiteral("PRINT"), QStringLiteral("RIGHT"), QStringLiteral("ROLLBACK"), QStringLiteral("SELECT"),
        QStringLiteral("SET"), QStringLiteral("THEN"), QStringLiteral("TOP"), QStringLiteral("TRUNCATE"),
        QStringLiteral("UNION"), QStringLiteral("UPDATE"), QStringLiteral("USE"), QStringLiteral("VALUES"),
        QStringLiteral("WHEN"), QStringLiteral("WHERE"), QStringLiteral("WHILE"), QStringLiteral("WITH"),
    };
    // Only Word tokens can be reserved.
    return t.kind == TokenKind::Word && reserved.contains(t.text.toUpper());
}

// A following statement written without ";" is not seen as an end here.
bool Parser::atStatementEnd() const { return peek().kind == TokenKind::End || peek().isSymbol(";"); }

std::vector<StatementPtr> Parser::parseBatch()
{
    std::vector<StatementPtr> statements;
    while (true) {
        // Runs of ";" such as ";;" make no empty statements.
        while (acceptSymbol(";")) {
        }
        if (peek().kind == TokenKind::End)
            return statements;
        statements.push_back(statement());
    }
}

StatementPtr Parser::statement()
{
    const Token& t = peek();
    // A "(" counts as the start of a query only when `startsSelect` agrees.
    if (t.isWord("SELECT") || (t.isSymbol("(") && startsSelect()))
        return selectStatement();
    if (t.isWord("INSERT"))
        return insertStatement();
    if (t.isWord("UPDATE"))
        return updateStatement();
    if (t.isWord("DELETE"))
        return deleteStatement();
    if (t.isWord("CREATE"))
        return createStatement();
    if (t.isWord("ALTER"))
        return alterStatement();
    if (t.isWord("DROP"))
        return dropStatement();
    if (t.isWord("IF"))
        return ifStatement();
    if (t.isWord("BEGIN")) {
        // One token of lookahead separates BEGIN TRAN from a BEGIN ... END block.
        if (peek(1).isWord("TRAN") || peek(1).isWord("TRANSACTION"))
            return transactionStatement(QStringLiteral("BEGIN"));
        return blockStatement();
    }
    if (t.isWord("COMMIT"))
        return transactionStatement(QStringLiteral("COMMIT"));
    if (t.isWord("ROLLBACK"))
        return transactionStatement(QStringLiteral("ROLLBACK"));
    if (t.isWord("SET"))
        return setStatement();
    if (t.isWord("TRUNCATE")) {
        take();
        expectWord("TABLE");
        // TRUNCATE TABLE becomes a Delete with a target and no WHERE, so it removes every row of
        // the table.
        auto s = std::make_unique<Statement>(Statement::Kind::Delete);
        s->target = qualifiedName();
        return s;
    }
    if (t.isWord("USE")) {
        take();
        auto s = std::make_unique<Statement>(Statement::Kind::UseDatabase);
        // USE takes a single unqualified name.
        s->target << expectName();
        return s;
    }
    if (t.isWord("DECLARE"))
        unsupported(QStringLiteral("variables (DECLARE)"));
    if (t.isWord("EXEC") || t.isWord("EXECUTE"))
        unsupported(QStringLiteral("stored procedures (EXEC)"));
    // The refusal names the keyword itself, upper-cased.
    if (t.isWord("PRINT") || t.isWord("WHILE") || t.isWord("RETURN") || t.isWord("RAISERROR")
        || t.isWord("GOTO") || t.isWord("WAITFOR") || t.isWord("MERGE") || t.isWord("GRANT")
        || t.isWord("DENY") || t.isWord("REVOKE") || t.isWord("DBCC") || t.isWord("BACKUP")
        || t.isWord("RESTORE"))
        unsupported(t.text.toUpper());
    if (t.isWord("WITH"))
        unsupported(QStringLiteral("common table expressions (WITH)"));
    // `syntaxError` does not return, so this path needs no return value.
    syntaxError();
}

StatementPtr Parser::selectStatement()
{
    auto s = std::make_unique<Statement>(Statement::Kind::Select);
    s->select = select();
    return s;
}

StatementPtr Parser::insertStatement()
{
    take();  // INSERT
    // INTO is optional, as T-SQL allows.
    acceptWord("INTO");
    auto s = std::make_unique<Statement>(Statement::Kind::Insert);
    s->target = qualifiedName();
    tableHints();
    // In "INSERT t (SELECT ...)" the parenthesis opens the source query, not a column list.
    if (peek().isSymbol("(") && !startsSelect()) {
        take();
        do
            s->columns << expectName();
        while (acceptSymbol(","));
        expectSymbol(")");
    }
    if (peek().isWord("OUTPUT"))
        unsupported(QStringLiteral("OUTPUT clauses"));
    if (acceptWord("VALUES")) {
        // "VALUES (1,2),(3,4)" gives two rows of two expressions each; row lengths are not
        // compared with each other or with the column list here.
        do {
            expectSymbol("(");
            std::vector<ExprPtr> row;
            do
                row.push_back(expression());
            while (acceptSymbol(","));
            expectSymbol(")");
            s->rows.push_back(std::move(row));
        } while (acceptSymbol(","));
    } else if (acceptWord("DEFAULT")) {
        expectWord("VALUES");
        s->defaultValues = true;
    } else if (startsSelect()) {
        // A query in parentheses must be closed by ")".
        const bool parenthesised = acceptSymbol("(");
        s->select = select();
        if (parenthesised)
            expectSymbol(")");
    } else if (peek().isWord("EXEC") || peek().isWord("EXECUTE")) {
        unsupported(QStringLiteral("INSERT ... EXEC"));
    } else {
        syntaxError();
    }
    return s;
}

StatementPtr Parser::updateStatement()
{
    take();  // UPDATE
    // TOP is checked before the target name is read.
    if (peek().isWord("TOP"))
        unsupported(QStringLiteral("UPDATE TOP"));
    auto s = std::make_unique<Statement>(Statement::Kind::Update);
    s->target = qualifiedName();
    tableHints();
    expectWord("SET");
    do {
        Assignment a;
        // Assignments to variables such as "@x = ..." are refused before any name is read.
        if (peek().kind == TokenKind::Variable)
            unsupported(QStringLiteral("variables (%1)").arg(peek().text));
        a.column = qualifiedName();
        // An arithmetic sign right after the column, as in "+=", marks a compound assignment.
        if (peek().isSymbol("+") || peek().isSymbol("-") || peek().isSymbol("*") || peek().isSymbol("/"))
            unsupported(QStringLiteral("compound assignment operators"));
        expectSymbol("=");
        a.value = expression();
        s->assignments.push_back(std::move(a));
    } while (acceptSymbol(","));
    if (peek().isWord("OUTPUT"))
        unsupported(QStringLiteral("OUTPUT clauses"));
    // UPDATE ... FROM carries a list of joined sources for the assignments and the WHERE clause.
    if (acceptWord("FROM"))
        s->from = fromList();
    if (acceptWord("WHERE")) {
        if (peek().isWord("CURRENT"))
            unsupported(QStringLiteral("cursors (WHERE CURRENT OF)"));
        s->where = expression();
    }
    return s;
}

StatementPtr Parser::deleteStatement()
{
    take();  // DELETE
    if (peek().isWord("TOP"))
        unsupported(QStringLiteral("DELETE TOP"));
    auto s = std::make_unique<Statement>(Statement::Kind::Delete);
    // "DELETE FROM t" and "DELETE t" give the same target; the second FROM below holds the joined
    // sources, as in "DELETE t FROM t JOIN u ...".
    acceptWord("FROM");
    s->target = qualifiedName();
    tableHints();
    if (peek().isWord("OUTPUT"))
        unsupported(QStringLiteral("OUTPUT clauses"));
    if (acceptWord("FROM"))
        s->from = fromList();
    if (acceptWord("WHERE"))
        s->where = expression();
    return s;
}

StatementPtr Parser::ifStatement()
{
    take();  // IF
    auto s = std::make_unique<Statement>(Statement::Kind::If);
    s->condition = expression();
    // The THEN branch is a single statement; several statements need a BEGIN ... END block.
    s->thenBranch = statement();
    // A ";" may stand between the THEN statement and ELSE, as in "IF c SELECT 1; ELSE SELECT 2".
    acceptSymbol(";");
    if (acceptWord("ELSE"))
        s->elseBranch = statement();
    return s;
}

StatementPtr Parser::blockStatement()
{
    take();  // BEGIN
    auto s = std::make_unique<Statement>(Statement::Kind::Block);
    while (true) {
        while (acceptSymbol(";")) {
        }
        if (acceptWord("END"))
            return s;
        // A batch that ends before END is a syntax error at the end token.
        if (peek().kind == TokenKind::End)
            syntaxError();
        s->block.push_back(statement());
    }
}

StatementPtr Parser::transactionStatement(const QString& action)
{
    // Consumes BEGIN, COMMIT or ROLLBACK; a following TRAN or TRANSACTION is optional.
    take();
    if (!acceptWord("TRAN"))
        acceptWord("TRANSACTION");
    // A word that is not reserved is taken as a transaction name, as in "COMMIT TRAN t1"; a
    // reserved word such as SELECT starts the next statement instead.
    if (peek().kind == TokenKind::Word && !isReservedWord(peek()))
        unsupported(QStringLiteral("named transactions"));
    auto s = std::make_unique<Statement>(Statement::Kind::Transaction);
    s->action = action;
    return s;
}

// Session options that change nothing here are accepted; others are refused.
StatementPtr Parser::setStatement()
{
    take();  // SET
    static const char* const harmless[] = {"NOCOUNT", "ANSI_NULLS", "QUOTED_IDENTIFIER", "ANSI_PADDING",
                                           "ANSI_WARNINGS", "ARITHABORT", "CONCAT_NULL_YIELDS_NULL",
                                           "NUMERIC_ROUNDABORT", "XACT_ABORT", "LOCK_TIMEOUT",
                                           "TRANSACTION"};
    for (const char* option : harmless) {
        if (peek().isWord(option)) {
            // The option's arguments are skipped up to the statement end or a reserved word. ON
            // and SET do not stop the skip, so "SET NOCOUNT ON SET XACT_ABORT ON" is read as one
            // NoEffect statement.
            while (!atStatementEnd() && !(peek().kind == TokenKind::Word && isReservedWord(peek())
                                          && !peek().isWord("ON") && !peek().isWord("SET")))
                take();
            return std::make_unique<Statement>(Statement::Kind::NoEffect);
        }
    }
    if (peek().kind == TokenKind::Variable)
        unsupported(QStringLiteral("variables (%1)").arg(peek().text));
    // Any other option, such as IDENTITY_INSERT, is refused under its upper-cased name.
    unsupported(QStringLiteral("SET %1").arg(peek().text.toUpper()));
}

} // namespace kb::db::tsql
