#pragma once

#include "db/tsql/Ast.h"
#include "db/tsql/Tokenizer.h"

namespace kb::db::tsql {

// Recursive-descent parser of a T-SQL batch: statements follow each other with
// or without ";", as T-SQL allows. Throws TranslationError with the place of a
// syntax error, or naming a construct it does not cover.
class Parser {
public:
    explicit Parser(const QString& text);

    std::vector<StatementPtr> parseBatch();
    // Number of "?" parameters met so far.
    int parameterCount() const { return parameterCount_; }

private:
    // Token access.
    const Token& peek(int ahead = 0) const;
    const Token& take();
    bool acceptWord(const char* word);
    bool acceptSymbol(const char* symbol);
    void expectWord(const char* word);
    void expectSymbol(const char* symbol);
    QString expectName();                 // a plain or quoted name
    QStringList qualifiedName();          // a.b.c
    [[noreturn]] void syntaxError() const;
    [[noreturn]] void unsupported(const QString& construct) const;
    bool atStatementEnd() const;
    bool isReservedWord(const Token& t) const;

    // Statements (ParseStatements.cpp).
    StatementPtr statement();
    StatementPtr selectStatement();
    StatementPtr insertStatement();
    StatementPtr updateStatement();
    StatementPtr deleteStatement();
    StatementPtr createStatement();
    StatementPtr createTable();
    StatementPtr createView();
    StatementPtr createIndex(bool unique);
    StatementPtr createDatabase();
    StatementPtr alterStatement();
    StatementPtr alterTable();
    StatementPtr dropStatement();
    StatementPtr ifStatement();
    StatementPtr blockStatement();
    StatementPtr setStatement();
    StatementPtr transactionStatement(const QString& action);
    ColumnDefinition columnDefinition();
    TableConstraint tableConstraint();
    QStringList keyColumnList();
    void skipIndexOptions();
    void skipParenthesised();
    TypeName typeName();

    // Queries (ParseSelect.cpp).
    SelectPtr select();
    SelectCore selectCore();
    std::vector<TableSourcePtr> fromList();
    TableSourcePtr tableSource();
    TableSourcePtr tablePrimary();
    void tableHints();
    QString optionalAlias();

    // Expressions (ParseExpressions.cpp), loosest binding first.
    ExprPtr expression();
    ExprPtr orExpr();
    ExprPtr andExpr();
    ExprPtr notExpr();
    ExprPtr predicate();
    ExprPtr additive();
    ExprPtr multiplicative();
    ExprPtr unary();
    ExprPtr primary();
    ExprPtr nameOrCall();
    ExprPtr caseExpr();
    ExprPtr castExpr();
    ExprPtr convertExpr();
    std::vector<ExprPtr> argumentList();
    bool startsSelect() const;

    std::vector<Token> tokens_;
    size_t pos_ = 0;
    int parameterCount_ = 0;
    int nesting_ = 0;  // of the expression being read
};

} // namespace kb::db::tsql
