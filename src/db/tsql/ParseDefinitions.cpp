/*
 * Parses T-SQL definition statements (CREATE TABLE, VIEW, INDEX and DATABASE; ALTER TABLE and
 * DATABASE; DROP) into Statement objects by recursive descent over the Parser's tokens. Each entry
 * point consumes its leading keyword with take() and then branches on peek() lookahead, filling
 * target, columnDefinitions, constraints, columns or action. Clauses with no effect on the result,
 * such as filegroups, file specifications and index options, are consumed and dropped through
 * skipParenthesised and skipIndexOptions. Constructs the translator cannot express are rejected
 * through unsupported() with a readable name. CREATE TABLE and ALTER TABLE ADD share
 * columnDefinition, tableConstraint and keyColumnList, so both produce the same shapes.
 */
#include "db/tsql/Parser.h"

#include "db/tsql/TranslationError.h"

namespace kb::db::tsql {
namespace {

// True when the token is a keyword that can open a new statement. The option skipping in ALTER
// DATABASE SET and in ALTER TABLE CHECK/NOCHECK CONSTRAINT stops at such a keyword, so it finds
// the end of the statement even when no terminator follows.
bool startsStatement(const Token& t)
{
    static const char* const starters[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP",
                                           "IF", "BEGIN", "END", "ELSE", "COMMIT", "ROLLBACK", "SET",
                                           "TRUNCATE", "USE", "DECLARE", "EXEC", "EXECUTE", "PRINT"};
    for (const char* s : starters)
        if (t.isWord(s))
            return true;
    return false;
}

} // namespace

// Skips "( ... )" with nested parentheses.
void Parser::skipParenthesised()
{
    // The caller must be positioned on "(". The do-while takes that token before testing, moving
    // depth from 0 to 1, and stops when the matching ")" brings it back to 0. For "(SIZE = (10),
    // X)" depth runs 1, 2, 1, 0. Reaching End first is a syntax error.
    int depth = 0;
    do {
        const Token& t = take();
        if (t.kind == TokenKind::End)
            syntaxError();
        if (t.isSymbol("("))
            ++depth;
        else if (t.isSymbol(")"))
            --depth;
    } while (depth > 0);
}

StatementPtr Parser::createStatement()
{
    take();  // CREATE
    if (peek().isWord("TABLE"))
        return createTable();
    if (peek().isWord("VIEW"))
        return createView();
    if (peek().isWord("DATABASE"))
        return createDatabase();
    // UNIQUE, CLUSTERED and NONCLUSTERED may only precede INDEX here. UNIQUE is remembered for the
    // index, and the clustering words are accepted and dropped.
    const bool unique = acceptWord("UNIQUE");
    acceptWord("CLUSTERED");
    acceptWord("NONCLUSTERED");
    if (peek().isWord("INDEX"))
        return createIndex(unique);
    if (peek().isWord("PROCEDURE") || peek().isWord("PROC"))
        unsupported(QStringLiteral("stored procedures"));
    if (peek().isWord("FUNCTION"))
        unsupported(QStringLiteral("user-defined functions"));
    if (peek().isWord("TRIGGER"))
        unsupported(QStringLiteral("triggers"));
    // Any other object kind ends here, reported by its upper-cased keyword.
    unsupported(QStringLiteral("CREATE %1").arg(peek().text.toUpper()));
}

StatementPtr Parser::createTable()
{
    take();  // TABLE
    auto s = std::make_unique<Statement>(Statement::Kind::CreateTable);
    s->target = qualifiedName();
    expectSymbol("(");
    // An element that opens with a constraint keyword becomes a table constraint, and anything
    // else becomes a column. The loop continues after a comma only when ")" does not follow, so a
    // trailing comma is accepted: "(a INT, )" yields one column.
    do {
        if (peek().isWord("CONSTRAINT") || peek().isWord("PRIMARY") || peek().isWord("UNIQUE")
            || peek().isWord("FOREIGN") || peek().isWord("CHECK"))
            s->constraints.push_back(tableConstraint());
        else
            s->columnDefinitions.push_back(columnDefinition());
    } while (acceptSymbol(",") && !peek().isSymbol(")"));
    expectSymbol(")");
    // Storage clauses after the column list may repeat in any order and are consumed and dropped.
    // These are ON, TEXTIMAGE_ON or FILESTREAM_ON with a name and an optional parenthesised
    // argument, and WITH (...). The first other token ends the statement.
    while (true) {
        if (acceptWord("ON") || acceptWord("TEXTIMAGE_ON") || acceptWord("FILESTREAM_ON")) {
            expectName();
            if (peek().isSymbol("("))
                skipParenthesised();
        } else if (peek().isWord("WITH") && peek(1).isSymbol("(")) {
            take();
            skipParenthesised();
        } else {
            return s;
        }
    }
}

// Reads the name and type, then column options in any order until a token that is not an option.
// That token, usually "," or ")", is left for the caller.
ColumnDefinition Parser::columnDefinition()
{
    ColumnDefinition column;
    column.name = expectName();
    if (peek().isWord("AS"))
        unsupported(QStringLiteral("computed columns"));
    column.type = typeName();
    // Holds the name from "CONSTRAINT x" until a constraint uses it. Only PRIMARY KEY stores it in
    // constraintName, and DEFAULT clears it.
    QString pendingConstraintName;
    while (true) {
        if (acceptWord("COLLATE")) {
            column.collation = expectName();
        } else if (acceptWord("IDENTITY")) {
            column.identity = true;
            if (acceptSymbol("(")) {
                const Token& seed = take();
                // The seed must be a number or "-" followed by a number.
                if (seed.kind != TokenKind::Number && !(seed.isSymbol("-") && peek().kind == TokenKind::Number))
                    syntaxError();
                // With a leading minus the number is the next token and the sign is applied, so
                // IDENTITY(-5, 1) gives seed -5.
                column.identitySeed = seed.isSymbol("-") ? -take().text.toLongLong() : seed.text.toLongLong();
                expectSymbol(",");
                const Token& increment = take();
                // The increment is compared as token text, so only the exact token "1" passes.
                if (increment.text != QLatin1String("1"))
                    unsupported(QStringLiteral("identity increments other than 1"));
                expectSymbol(")");
            }
        } else if (peek().isWord("NOT") && peek(1).isWord("FOR")) {
            // NOT FOR REPLICATION is accepted and dropped. Checking it before NOT NULL lets the
            // second token decide which form is meant.
            take(), take();
            expectWord("REPLICATION");
        } else if (peek().isWord("NOT") && peek(1).isWord("NULL")) {
            take(), take();
            column.notNull = true;
        } else if (acceptWord("NULL")) {
            // An explicit NULL resets notNull, so the last of NULL and NOT NULL wins.
            column.notNull = false;
        } else if (acceptWord("CONSTRAINT")) {
            pendingConstraintName = expectName();
        } else if (acceptWord("DEFAULT")) {
            column.defaultValue = expression();
            pendingConstraintName.clear();
        } else if (acceptWord("PRIMARY")) {
            expectWord("KEY");
            column.primaryKey = true;
            column.constraintName = pendingConstraintName;
            if (!acceptWord("CLUSTERED"))
                acceptWord("NONCLUSTERED");
        } else if (acceptWord("UNIQUE")) {
            column.unique = true;
            if (!acceptWord("CLUSTERED"))
                acceptWord("NONCLUSTERED");
        } else if (peek().isWord("ROWGUIDCOL") || peek().isWord("SPARSE")) {
            unsupported(peek().text.toUpper());
        } else if (peek().isWord("CHECK") || peek().isWord("REFERENCES")) {
            unsupported(QStringLiteral("column-level %1 constraints; write them as table constraints")
                            .arg(peek().text.toUpper()));
        } else {
            return column;
        }
    }
}

// Reads a parenthesised, comma-separated list of at least one column name. ASC or DESC after a
// name is dropped, and only the names are returned.
QStringList Parser::keyColumnList()
{
    QStringList columns;
    expectSymbol("(");
    do {
        columns << expectName();
        if (!acceptWord("ASC"))
            acceptWord("DESC");
    } while (acceptSymbol(","));
    expectSymbol(")");
    return columns;
}

// Consumes trailing WITH (...), WITH NOCHECK or FILLFACTOR with an optional "= value", and "ON
// filegroup" clauses, in any number and order.
void Parser::skipIndexOptions()
{
    while (true) {
        if (peek().isWord("WITH") && peek(1).isSymbol("(")) {
            take();
            skipParenthesised();
        } else if (peek().isWord("WITH") && (peek(1).isWord("NOCHECK") || peek(1).isWord("FILLFACTOR"))) {
            take(), take();
            if (acceptSymbol("="))
                take();
        } else if (peek().isWord("ON") && peek(1).isName() && !peek(2).isSymbol("(")) {
            take(), take();
        } else if (peek().isWord("ON") && peek(1).isName() && peek(2).isSymbol("(")) {
            return;  // "ON table (columns)" belongs to CREATE INDEX
        } else {
            return;
        }
    }
}

TableConstraint Parser::tableConstraint()
{
    QString name;
    // The optional name applies to whichever constraint kind follows.
    if (acceptWord("CONSTRAINT"))
        name = expectName();
    if (acceptWord("PRIMARY")) {
        expectWord("KEY");
        TableConstraint c(TableConstraint::Kind::PrimaryKey);
        c.name = name;
        if (!acceptWord("CLUSTERED"))
            acceptWord("NONCLUSTERED");
        c.columns = keyColumnList();
        skipIndexOptions();
        return c;
    }
    if (acceptWord("UNIQUE")) {
        TableConstraint c(TableConstraint::Kind::Unique);
        c.name = name;
        if (!acceptWord("CLUSTERED"))
            acceptWord("NONCLUSTERED");
        c.columns = keyColumnList();
        skipIndexOptions();
        return c;
    }
    if (acceptWord("FOREIGN")) {
        expectWord("KEY");
        TableConstraint c(TableConstraint::Kind::ForeignKey);
        c.name = name;
        c.columns = keyColumnList();
        expectWord("REFERENCES");
        c.referencedTable = qualifiedName();
        if (peek().isSymbol("("))
            c.referencedColumns = keyColumnList();
        // Any number of ON DELETE / ON UPDATE actions are appended to referentialActions as text,
        // each with a leading space. For example, "ON DELETE CASCADE" adds " ON DELETE CASCADE".
        while (peek().isWord("ON") && (peek(1).isWord("DELETE") || peek(1).isWord("UPDATE"))) {
            take();
            QString action = QStringLiteral(" ON ") + take().text.toUpper();
            if (acceptWord("CASCADE")) {
                action += QStringLiteral(" CASCADE");
            } else if (acceptWord("NO")) {
                expectWord("ACTION");
                action += QStringLiteral(" NO ACTION");
            } else if (acceptWord("SET")) {
                // SET must be followed by NULL or DEFAULT. The comma expression runs expectWord
                // before yielding the text.
                action += acceptWord("NULL") ? QStringLiteral(" SET NULL") : (expectWord("DEFAULT"), QStringLiteral(" SET DEFAULT"));
            } else {
                syntaxError();
            }
            c.referentialActions += action;
        }
        if (peek().isWord("NOT") && peek(1).isWord("FOR")) {
            take(), take();
            expectWord("REPLICATION");
        }
        return c;
    }
    if (acceptWord("CHECK")) {
        TableConstraint c(TableConstraint::Kind::Check);
        c.name = name;
        expectSymbol("(");
        // The CHECK condition is stored in check, without its parentheses.
        c.check = expression();
        expectSymbol(")");
        return c;
    }
    // DEFAULT expr FOR column stores the default expression in check and the single target column
    // in columns.
    if (acceptWord("DEFAULT")) {
        TableConstraint c(TableConstraint::Kind::Default);
        c.name = name;
        c.check = expression();
        expectWord("FOR");
        c.columns << expectName();
        return c;
    }
    // Reached for any other token, including a CONSTRAINT name followed by no constraint kind.
    syntaxError();
}

StatementPtr Parser::createView()
{
    take();  // VIEW
    auto s = std::make_unique<Statement>(Statement::Kind::CreateView);
    s->target = qualifiedName();
    // An optional column list renames the view's output columns.
    if (acceptSymbol("(")) {
        do
            s->columns << expectName();
        while (acceptSymbol(","));
        expectSymbol(")");
    }
    // View attributes after WITH are read as names and dropped.
    if (acceptWord("WITH")) {
        do
            expectName();
        while (acceptSymbol(","));
    }
    expectWord("AS");
    s->select = select();
    // WITH CHECK OPTION after the query is rejected.
    if (peek().isWord("WITH") && peek(1).isWord("CHECK"))
        unsupported(QStringLiteral("WITH CHECK OPTION"));
    return s;
}

StatementPtr Parser::createIndex(bool unique)
{
    take();  // INDEX
    auto s = std::make_unique<Statement>(Statement::Kind::CreateIndex);
    // target holds only the index name. The indexed table becomes a one-element from list of kind
    // Table, and columns holds the key columns.
    s->unique = unique;
    s->target << expectName();
    expectWord("ON");
    s->from.push_back(std::make_unique<TableSource>(TableSource::Kind::Table));
    s->from.back()->name = qualifiedName();
    s->columns = keyColumnList();
    // INCLUDE and WHERE are checked before skipIndexOptions, which would otherwise leave them as
    // the next token.
    if (peek().isWord("INCLUDE"))
        unsupported(QStringLiteral("included index columns"));
    if (peek().isWord("WHERE"))
        unsupported(QStringLiteral("filtered indexes"));
    skipIndexOptions();
    return s;
}

StatementPtr Parser::createDatabase()
{
    take();  // DATABASE
    auto s = std::make_unique<Statement>(Statement::Kind::CreateDatabase);
    // Only the database name is kept.
    s->target << expectName();
    // File placement, sizes and collation belong to the server; the file
    // always lands in the data folder.
    const auto skipFileList = [this] {
        // Reads an optional PRIMARY, then a comma-separated list of parenthesised file
        // specifications or FILEGROUP name entries, all dropped.
        acceptWord("PRIMARY");
        do {
            if (peek().isSymbol("("))
                skipParenthesised();
            else if (acceptWord("FILEGROUP"))
                expectName();
            else
                syntaxError();
        } while (acceptSymbol(","));
    };
    if (acceptWord("ON"))
        skipFileList();
    // LOG ON introduces a second file list.
    if (peek().isWord("LOG") && peek(1).isWord("ON")) {
        take(), take();
        skipFileList();
    }
    if (acceptWord("COLLATE"))
        expectName();
    // WITH and FOR clauses are rejected.
    if (peek().isWord("WITH") || peek().isWord("FOR"))
        unsupported(QStringLiteral("CREATE DATABASE ... %1").arg(peek().text.toUpper()));
    return s;
}

StatementPtr Parser::alterStatement()
{
    take();  // ALTER
    if (peek().isWord("TABLE"))
        return alterTable();
    // Only the database name is kept. A COLLATE, the SET options and a MODIFY or ADD FILE are
    // consumed without effect.
    if (acceptWord("DATABASE")) {
        auto s = std::make_unique<Statement>(Statement::Kind::AlterDatabase);
        s->target << expectName();
        if (peek().isWord("MODIFY") && peek(1).isWord("NAME"))
            unsupported(QStringLiteral("renaming a database"));
        if (acceptWord("COLLATE")) {
            expectName();
        } else if (acceptWord("SET")) {
            // Options such as RECOVERY SIMPLE or AUTO_SHRINK ON have no meaning for a file.
            while (!atStatementEnd() && !startsStatement(peek())) {
                // WITH and the word after it are taken together, plus an optional IMMEDIATE or
                // AFTER. This keeps "WITH ROLLBACK IMMEDIATE" from being read as the start of a
                // ROLLBACK statement by startsStatement.
                if (peek().isWord("WITH")) {
                    take();
                    take();
                    if (peek().isWord("IMMEDIATE") || peek().isWord("AFTER"))
                        take();
                    continue;
                }
                take();
            }
        } else if (acceptWord("MODIFY") || acceptWord("ADD")) {
            // Requires FILE or LOG FILE, then one parenthesised file specification.
            if (!acceptWord("FILE"))
                expectWord("LOG"), expectWord("FILE");
            skipParenthesised();
        } else {
            unsupported(QStringLiteral("ALTER DATABASE ... %1").arg(peek().text.toUpper()));
        }
        return s;
    }
    if (peek().isWord("VIEW"))
        unsupported(QStringLiteral("ALTER VIEW; drop the view and create it again"));
    unsupported(QStringLiteral("ALTER %1").arg(peek().text.toUpper()));
}

StatementPtr Parser::alterTable()
{
    take();  // TABLE
    auto s = std::make_unique<Statement>(Statement::Kind::AlterTable);
    s->target = qualifiedName();
    // A WITH CHECK or WITH NOCHECK before the action is dropped.
    if (peek().isWord("WITH") && (peek(1).isWord("NOCHECK") || peek(1).isWord("CHECK")))
        take(), take();
    if (acceptWord("ADD")) {
        s->action = QStringLiteral("ADD");
        do {
            // Unlike CREATE TABLE, DEFAULT also opens a constraint here, so "ADD DEFAULT 0 FOR c"
            // becomes a Default constraint. No trailing comma is accepted.
            if (peek().isWord("CONSTRAINT") || peek().isWord("PRIMARY") || peek().isWord("UNIQUE")
                || peek().isWord("FOREIGN") || peek().isWord("CHECK") || peek().isWord("DEFAULT"))
                s->constraints.push_back(tableConstraint());
            else
                s->columnDefinitions.push_back(columnDefinition());
        } while (acceptSymbol(","));
        return s;
    }
    if (acceptWord("DROP")) {
        // Constraint names to drop are stored in columns, and action tells them apart from column
        // names.
        if (acceptWord("CONSTRAINT")) {
            s->action = QStringLiteral("DROP CONSTRAINT");
            do
                s->columns << expectName();
            while (acceptSymbol(","));
            return s;
        }
        expectWord("COLUMN");
        s->action = QStringLiteral("DROP COLUMN");
        do
            s->columns << expectName();
        while (acceptSymbol(","));
        return s;
    }
    if (acceptWord("ALTER")) {
        expectWord("COLUMN");
        s->action = QStringLiteral("ALTER COLUMN");
        // ALTER COLUMN parses one full column definition, type included.
        s->columnDefinitions.push_back(columnDefinition());
        return s;
    }
    // CHECK or NOCHECK CONSTRAINT only toggles constraint checking. Its arguments are consumed up
    // to the statement end or the next statement keyword, and a NoEffect statement replaces the
    // AlterTable one.
    if (peek().isWord("NOCHECK") || peek().isWord("CHECK")) {
        take();
        expectWord("CONSTRAINT");
        while (!atStatementEnd() && !startsStatement(peek()))
            take();
        return std::make_unique<Statement>(Statement::Kind::NoEffect);
    }
    unsupported(QStringLiteral("ALTER TABLE ... %1").arg(peek().text.toUpper()));
}

StatementPtr Parser::dropStatement()
{
    take();  // DROP
    // DROP DATABASE keeps just the name. Other drops record TABLE, VIEW or INDEX in action.
    if (acceptWord("DATABASE")) {
        auto s = std::make_unique<Statement>(Statement::Kind::DropDatabase);
        s->target << expectName();
        return s;
    }
    auto s = std::make_unique<Statement>(Statement::Kind::Drop);
    if (acceptWord("TABLE"))
        s->action = QStringLiteral("TABLE");
    else if (acceptWord("VIEW"))
        s->action = QStringLiteral("VIEW");
    else if (acceptWord("INDEX"))
        s->action = QStringLiteral("INDEX");
    else
        unsupported(QStringLiteral("DROP %1").arg(peek().text.toUpper()));
    // IF EXISTS is read after the object kind and sets ifExists.
    if (peek().isWord("IF") && peek(1).isWord("EXISTS")) {
        take(), take();
        s->ifExists = true;
    }
    s->target = qualifiedName();
    // For "DROP INDEX ix ON t" the table name is parsed and discarded.
    if (s->action == QLatin1String("INDEX") && acceptWord("ON"))
        qualifiedName();  // the index name alone identifies it here
    // A comma after the name is rejected.
    if (peek().isSymbol(","))
        unsupported(QStringLiteral("dropping several objects in one statement"));
    return s;
}

} // namespace kb::db::tsql
