/*
 * Splits T-SQL text into Tokens, each with a 1-based line and column, and ends with one End token.
 * Scanner walks the text once: blanks and comments are skipped, a GO line becomes a ';' symbol,
 * and next picks a token kind from the first character. Quoted strings and names, ODBC escapes,
 * numbers, words, variables, parameters and operators each have a reader. Unclosed quotes or
 * comments and unknown characters throw TranslationError. tokenize is the entry point, and Token's
 * helpers compare and display the results.
 */
#include "db/tsql/Tokenizer.h"

#include "db/tsql/TranslationError.h"

namespace kb::db::tsql {
namespace {

// '#' may start a name, so a name such as #work is one word; '$' and '@' may only continue a name.
bool isNameStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@'; }

class Scanner {
public:
    explicit Scanner(const QString& text) : text_(text) {}

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        // "SELECT 1\nGO\n" gives the tokens SELECT, 1, ';' and End.
        while (true) {
            skipBlanksAndComments();
            // Blanks and comments are skipped first, so an indented GO still counts; atLineStart_
            // stays true only until a token is read on the line.
            if (atLineStart_ && isGoLine()) {
                Token go = start(TokenKind::Symbol);
                go.text = QStringLiteral(";");
                // Skips only the two letters; the blanks left on the line are skipped on the next
                // pass.
                advance(2);
                tokens.push_back(go);
                continue;
            }
            if (pos_ >= text_.size()) {
                tokens.push_back(start(TokenKind::End));
                return tokens;
            }
            atLineStart_ = false;
            tokens.push_back(next());
        }
    }

private:
    // Past the end this gives a null QChar, so lookahead needs no bounds check of its own.
    QChar at(qsizetype i) const { return i < text_.size() ? text_.at(i) : QChar(); }
    QChar cur() const { return at(pos_); }

    void advance(qsizetype count = 1)
    {
        for (qsizetype i = 0; i < count && pos_ < text_.size(); ++i) {
            // Each newline passed moves the line number and the line start, which start uses to
            // work out columns.
            if (text_.at(pos_) == u'\n') {
                ++line_;
                lineStart_ = pos_ + 1;
                atLineStart_ = true;
            }
            ++pos_;
        }
    }

    Token start(TokenKind kind) const
    {
        Token t;
        t.kind = kind;
        t.line = line_;
        t.column = int(pos_ - lineStart_) + 1;
        return t;
    }

    [[noreturn]] void fail(const Token& at, const QString& what) const
    {
        throw TranslationError(QStringLiteral("Unclosed %1 (line %2, column %3).").arg(what).arg(at.line).arg(at.column));
    }

    void skipBlanksAndComments()
    {
        while (pos_ < text_.size()) {
            const QChar c = cur();
            if (c.isSpace()) {
                advance();
            } else if (c == u'-' && at(pos_ + 1) == u'-') {
                // The newline is left in place so that the next pass sets atLineStart_ through
                // advance.
                while (pos_ < text_.size() && cur() != u'\n')
                    advance();
            } else if (c == u'/' && at(pos_ + 1) == u'*') {
                const Token opening = start(TokenKind::Symbol);
                const bool wasAtLineStart = atLineStart_;
                int depth = 0;
                do {
                    if (pos_ >= text_.size())
                        fail(opening, QStringLiteral("comment"));
                    if (cur() == u'/' && at(pos_ + 1) == u'*') {
                        ++depth;
                        advance(2);
                    } else if (cur() == u'*' && at(pos_ + 1) == u'/') {
                        --depth;
                        advance(2);
                    } else {
                        advance();
                    }
                } while (depth > 0);
                atLineStart_ = atLineStart_ && wasAtLineStart;
            } else {
                return;
            }
        }
    }

    // "GO" alone on its line (an optional count is not supported).
    bool isGoLine() const
    {
        // Case-insensitive; "GO 2" and "GO -- x" fail and are read as ordinary tokens, and "GOTO"
        // fails because T is not a blank.
        if (cur().toUpper() != u'G' || at(pos_ + 1).toUpper() != u'O')
            return false;
        qsizetype i = pos_ + 2;
        while (i < text_.size() && text_.at(i) != u'\n') {
            if (!text_.at(i).isSpace())
                return false;
            ++i;
        }
        return true;
    }

    Token next()
    {
        const QChar c = cur();
        // Checked before names, since N is a letter: N'abc' is a national String with text abc.
        if ((c == u'N' || c == u'n') && at(pos_ + 1) == u'\'') {
            Token t = start(TokenKind::String);
            advance();
            t.text = quoted(u'\'', t, QStringLiteral("quotation mark"));
            t.national = true;
            return t;
        }
        if (c == u'\'') {
            Token t = start(TokenKind::String);
            t.text = quoted(u'\'', t, QStringLiteral("quotation mark"));
            return t;
        }
        if (c == u'{')
            return odbcLiteral();
        if (c == u'[') {
            Token t = start(TokenKind::QuotedName);
            t.text = quoted(u']', t, QStringLiteral("bracketed name"));
            return t;
        }
        if (c == u'"') {
            Token t = start(TokenKind::QuotedName);
            t.text = quoted(u'"', t, QStringLiteral("quoted name"));
            return t;
        }
        // A dot followed by a digit, as in .5, starts a number; a lone dot is a symbol.
        if (c.isDigit() || (c == u'.' && at(pos_ + 1).isDigit()))
            return number();
        if (isNameStart(c)) {
            Token t = start(TokenKind::Word);
            const qsizetype begin = pos_;
            while (pos_ < text_.size() && isNamePart(cur()))
                advance();
            t.text = text_.mid(begin, pos_ - begin);
            return t;
        }
        // '@' cannot start a word, so variables reach here; @x and @@x are each one Variable token
        // that keeps the signs.
        if (c == u'@') {
            Token t = start(TokenKind::Variable);
            const qsizetype begin = pos_;
            advance();
            if (cur() == u'@')
                advance();
            while (pos_ < text_.size() && isNamePart(cur()))
                advance();
            t.text = text_.mid(begin, pos_ - begin);
            return t;
        }
        if (c == u'?') {
            Token t = start(TokenKind::Parameter);
            t.text = QStringLiteral("?");
            advance();
            return t;
        }
        return symbol();
    }

    // A quoted run whose closing character is doubled to stand for itself.
    QString quoted(QChar closing, const Token& opening, const QString& what)
    {
        advance();  // the opening character
        QString value;
        while (true) {
            if (pos_ >= text_.size())
                fail(opening, what);
            // A doubled closing character is kept once: 'it''s' reads as it's, and [a]]b] as a]b.
            if (cur() == closing) {
                if (at(pos_ + 1) == closing) {
                    value += closing;
                    advance(2);
                    continue;
                }
                advance();
                return value;
            }
            value += cur();
            advance();
        }
    }

    // {ts 'yyyy-mm-dd hh:mi:ss'}, {d 'yyyy-mm-dd'}, {t 'hh:mi:ss'}
    Token odbcLiteral()
    {
        Token t = start(TokenKind::String);
        advance();
        const auto skipBlanks = [this] {
            while (pos_ < text_.size() && cur().isSpace())
                advance();
        };
        skipBlanks();
        const qsizetype begin = pos_;
        while (pos_ < text_.size() && cur().isLetter())
            advance();
        // The escape word is stored lowercased; only ts, d and t are accepted, and each failure is
        // reported at the '{'.
        t.escape = text_.mid(begin, pos_ - begin).toLower();
        if (t.escape != QLatin1String("ts") && t.escape != QLatin1String("d") && t.escape != QLatin1String("t"))
            throw TranslationError::syntax(QStringLiteral("{"), t.line, t.column);
        skipBlanks();
        if (cur() != u'\'')
            throw TranslationError::syntax(QStringLiteral("{"), t.line, t.column);
        // The token's text is the quoted literal alone, and escape tells which kind it is.
        t.text = quoted(u'\'', t, QStringLiteral("quotation mark"));
        skipBlanks();
        if (cur() != u'}')
            throw TranslationError::syntax(QStringLiteral("{"), t.line, t.column);
        advance();
        return t;
    }

    Token number()
    {
        Token t = start(TokenKind::Number);
        const qsizetype begin = pos_;
        while (cur().isDigit())
            advance();
        if (cur() == u'.') {
            advance();
            while (cur().isDigit())
                advance();
        }
        // An exponent is taken only when a digit follows the e, directly or after a sign: 2.5E+3
        // is one token, while 3e stops before the e.
        if ((cur() == u'e' || cur() == u'E')
            && (at(pos_ + 1).isDigit() || ((at(pos_ + 1) == u'+' || at(pos_ + 1) == u'-') && at(pos_ + 2).isDigit()))) {
            // Skips the e together with its sign or first digit; the loop takes the remaining
            // digits.
            advance(2);
            while (cur().isDigit())
                advance();
        }
        t.text = text_.mid(begin, pos_ - begin);
        return t;
    }

    Token symbol()
    {
        // Two-character operators are matched first so that <> is not read as < followed by >.
        static const char* const twoCharacter[] = {"<>", "!=", "<=", ">=", "!<", "!>"};
        Token t = start(TokenKind::Symbol);
        for (const char* s : twoCharacter) {
            if (cur() == QLatin1Char(s[0]) && at(pos_ + 1) == QLatin1Char(s[1])) {
                t.text = QLatin1String(s);
                advance(2);
                return t;
            }
        }
        static const QString single = QStringLiteral("+-*/%=<>(),.;&|^~:");
        // Any character outside this set throws a syntax error at its own position.
        if (!single.contains(cur()))
            throw TranslationError::syntax(QString(cur()), t.line, t.column);
        t.text = QString(cur());
        advance();
        return t;
    }

    // Refers to the caller's string, which must outlive the scanner; tokenize keeps it alive for
    // the whole run.
    const QString& text_;
    qsizetype pos_ = 0;
    qsizetype lineStart_ = 0;
    int line_ = 1;
    bool atLineStart_ = true;
};

} // namespace

bool Token::isWord(const char* upperWord) const
{
    // Matches a Word token against the given text case-insensitively.
    return kind == TokenKind::Word && text.compare(QLatin1String(upperWord), Qt::CaseInsensitive) == 0;
}

bool Token::isSymbol(const char* symbol) const
{
    return kind == TokenKind::Symbol && text == QLatin1String(symbol);
}

// Rebuilds a readable form for messages: strings are requoted with their N prefix, and quoted
// names are shown in brackets whichever quote they used.
QString Token::display() const
{
    switch (kind) {
    case TokenKind::String: return (national ? QStringLiteral("N'") : QStringLiteral("'")) + text + u'\'';
    case TokenKind::QuotedName: return u'[' + text + u']';
    case TokenKind::End: return QStringLiteral("end of text");
    default: return text;
    }
}

std::vector<Token> tokenize(const QString& text) { return Scanner(text).run(); }

} // namespace kb::db::tsql
