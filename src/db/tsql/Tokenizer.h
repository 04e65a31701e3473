#pragma once

#include <QString>
#include <vector>

namespace kb::db::tsql {

enum class TokenKind {
    Word,             // a plain name or keyword
    QuotedName,       // [name] or "name"
    String,           // '...' or N'...' (text holds the value, quotes undone)
    Number,
    Variable,         // @name or @@name (text keeps the at signs)
    Parameter,        // ?
    Symbol,           // operators and punctuation
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;
    bool national = false;  // N'...'
    QString escape;         // String: "ts", "d" or "t" for an ODBC {ts '...'} literal
    int line = 1;
    int column = 1;

    bool isWord(const char* upperWord) const;       // a plain word, compared without case
    bool isSymbol(const char* symbol) const;
    bool isName() const { return kind == TokenKind::Word || kind == TokenKind::QuotedName; }
    // The token as it reads in the statement, for messages.
    QString display() const;
};

// Splits a T-SQL text into tokens; comments are dropped. A line that holds only
// GO becomes a ";" so that script batches read as separate statements.
// Throws TranslationError on an unterminated string, name or comment.
std::vector<Token> tokenize(const QString& text);

} // namespace kb::db::tsql
