/*
 * Turns script text into a vector of Token values in one forward pass, ending with a token that
 * has only its position set, just past the last character. The Lexer keeps a read index plus the
 * current line and the index where that line starts, so each token and error gets a 1-based line
 * and column. All movement goes through advance() to keep that line count right. Before each
 * token, blanks and comments are skipped; then the first character picks the reader for a word,
 * number, text or symbol. Any failure throws a compile ScriptError at the start of the construct
 * that could not be read.
 */
#include "script/Lexer.h"

#include "script/ScriptError.h"

#include <QHash>
#include <limits>

namespace kb::script::detail {

namespace {

// Two-character symbols first, so that ":=" is not read as ':' and '='.
const struct {
    // The text is matched literally at the read position and is also what describe() prints; each
    // kind appears once, so describe finds its single spelling.
    const char* text;
    Tok kind;
} kSymbols[] = {
    {":=", Tok::Assign}, {"<>", Tok::NotEqual}, {"<=", Tok::LessEqual}, {">=", Tok::GreaterEqual},
    {"..", Tok::DotDot}, {"+", Tok::Plus},      {"-", Tok::Minus},      {"*", Tok::Star},
    {"/", Tok::Slash},   {"=", Tok::Equal},     {"<", Tok::Less},       {">", Tok::Greater},
    {"(", Tok::LParen},  {")", Tok::RParen},    {"[", Tok::LBracket},   {"]", Tok::RBracket},
    {",", Tok::Comma},   {";", Tok::Semicolon}, {":", Tok::Colon},      {".", Tok::Dot},
};

// Built once on first use; keys are lower case, so readWord lower-cases a word before the lookup,
// which makes keywords case-insensitive.
const QHash<QString, Tok>& keywords()
{
    static const QHash<QString, Tok> table = {
        {QStringLiteral("and"), Tok::And},         {QStringLiteral("array"), Tok::Array},
        {QStringLiteral("begin"), Tok::Begin},     {QStringLiteral("record"), Tok::Record},
        {QStringLiteral("type"), Tok::Type},
        {QStringLiteral("case"), Tok::Case},       {QStringLiteral("const"), Tok::Const},
        {QStringLiteral("div"), Tok::Div},         {QStringLiteral("do"), Tok::Do},
        {QStringLiteral("downto"), Tok::Downto},   {QStringLiteral("else"), Tok::Else},
        {QStringLiteral("end"), Tok::End},         {QStringLiteral("except"), Tok::Except},
        {QStringLiteral("finally"), Tok::Finally}, {QStringLiteral("for"), Tok::For},
        {QStringLiteral("forward"), Tok::Forward}, {QStringLiteral("function"), Tok::Function},
        {QStringLiteral("if"), Tok::If},           {QStringLiteral("in"), Tok::In},
        {QStringLiteral("inherited"), Tok::Inherited}, {QStringLiteral("mod"), Tok::Mod},
        {QStringLiteral("nil"), Tok::Nil},         {QStringLiteral("not"), Tok::Not},
        {QStringLiteral("of"), Tok::Of},           {QStringLiteral("or"), Tok::Or},
        {QStringLiteral("procedure"), Tok::Procedure}, {QStringLiteral("program"), Tok::Program},
        {QStringLiteral("raise"), Tok::Raise},     {QStringLiteral("repeat"), Tok::Repeat},
        {QStringLiteral("shl"), Tok::Shl},         {QStringLiteral("shr"), Tok::Shr},
        {QStringLiteral("then"), Tok::Then},       {QStringLiteral("to"), Tok::To},
        {QStringLiteral("try"), Tok::Try},         {QStringLiteral("until"), Tok::Until},
        {QStringLiteral("uses"), Tok::Uses},       {QStringLiteral("var"), Tok::Var},
        {QStringLiteral("while"), Tok::While},     {QStringLiteral("with"), Tok::With},
        {QStringLiteral("xor"), Tok::Xor},
    };
    return table;
}

// Reserved words the language does not offer; readWord tests them only after the keyword table and
// marks them Tok::Unsupported, so they cannot serve as identifiers.
bool isUnsupportedWord(const QString& lower)
{
    static const QStringList words = {
        QStringLiteral("as"),          QStringLiteral("asm"),
        QStringLiteral("class"),     QStringLiteral("constructor"), QStringLiteral("destructor"),
        QStringLiteral("file"),      QStringLiteral("finalization"), QStringLiteral("goto"),
        QStringLiteral("implementation"), QStringLiteral("initialization"), QStringLiteral("interface"),
        QStringLiteral("is"),        QStringLiteral("label"),       QStringLiteral("object"),
        QStringLiteral("packed"),      QStringLiteral("property"),
        QStringLiteral("set"),
        QStringLiteral("unit"),
    };
    return words.contains(lower);
}

// QChar::isLetter accepts any Unicode letter, not only ASCII ones.
bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

class Lexer {
public:
    explicit Lexer(const QString& source) : source_(source) {}

    // Blanks and comments are skipped before the position is taken, so a token's position is that
    // of its first character.
    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        for (;;) {
            skipBlanksAndComments();
            Token token;
            token.pos = here();
            if (atEnd()) {
                tokens.push_back(token);
                return tokens;
            }
            readToken(token);
            tokens.push_back(std::move(token));
        }
    }

private:
    bool atEnd() const { return index_ >= source_.size(); }
    // Past the end this yields a null QChar, so lookahead tests such as peek(1) == '*' simply
    // compare false near the end.
    QChar peek(qsizetype ahead = 0) const
    {
        return index_ + ahead < source_.size() ? source_[index_ + ahead] : QChar();
    }
    // The column is 1-based: index_ equal to lineStart_ gives column 1.
    SourcePos here() const { return SourcePos{line_, int(index_ - lineStart_) + 1}; }

    // Every step over the text must go through here: a newline bumps line_ and moves lineStart_ to
    // the following character, which here() relies on. It must not be called at the end.
    void advance()
    {
        if (source_[index_] == QLatin1Char('\n')) {
            ++line_;
            lineStart_ = index_ + 1;
        }
        ++index_;
    }

    [[noreturn]] void fail(SourcePos pos, const QString& message) const
    {
        throw ScriptError(ScriptError::Kind::Compile, message, pos.line, pos.column);
    }

    // A '/' without a second '/' and a '(' without '*' stop the skipping, so they reach readSymbol
    // as division and parenthesis.
    void skipBlanksAndComments()
    {
        while (!atEnd()) {
            const QChar c = peek();
            if (c.isSpace()) {
                advance();
            } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
                // Stops before the newline; the next turn of the loop consumes it as a blank.
                while (!atEnd() && peek() != QLatin1Char('\n'))
                    advance();
            } else if (c == QLatin1Char('{')) {
                skipComment(QStringLiteral("}"));
            } else if (c == QLatin1Char('(') && peek(1) == QLatin1Char('*')) {
                skipComment(QStringLiteral("*)"));
            } else {
                return;
            }
        }
    }

    // Comments do not nest: the first closing text after the opener ends it, so in "{ a { b } c }"
    // the text "c }" is read as code. The comment is walked with advance() so that newlines inside
    // it are counted, and a missing close fails at the opener.
    void skipComment(const QString& closing)
    {
        const SourcePos start = here();
        const qsizetype end = source_.indexOf(closing, index_ + 1);
        if (end < 0)
            fail(start, QStringLiteral("Unterminated comment"));
        while (index_ < end + closing.size())
            advance();
    }

    // A '$' counts as a number only when a hex digit follows; otherwise it falls through to
    // readSymbol, which rejects it.
    void readToken(Token& token)
    {
        const QChar c = peek();
        if (isIdentifierStart(c))
            return readWord(token);
        if (c.isDigit() || (c == QLatin1Char('$') && isHexDigit(peek(1))))
            return readNumber(token);
        if (c == QLatin1Char('\'') || c == QLatin1Char('#'))
            return readText(token);
        readSymbol(token);
    }

    // token.text keeps the spelling as written; only the lookups use the lower-cased copy.
    void readWord(Token& token)
    {
        const qsizetype start = index_;
        while (!atEnd() && isIdentifierPart(peek()))
            advance();
        token.text = source_.mid(start, index_ - start);
        const QString lower = token.text.toLower();
        const auto keyword = keywords().constFind(lower);
        if (keyword != keywords().cend())
            token.kind = *keyword;
        else if (isUnsupportedWord(lower))
            token.kind = Tok::Unsupported;
        else
            token.kind = Tok::Identifier;
    }

    static bool isHexDigit(QChar c)
    {
        return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
    }

    // Digits of the given base as a number; false when it does not fit.
    bool readDigits(int base, qint64& value)
    {
        bool fits = true;
        value = 0;
        while (!atEnd() && (base == 16 ? isHexDigit(peek()) : peek().isDigit())) {
            const int digit = peek().isDigit() ? peek().digitValue() : peek().toLower().unicode() - 'a' + 10;
            // The test runs before multiplying: value*base+digit fits when value <=
            // (max-digit)/base. In base 10, value 922337203685477580 with digit 8 gives a bound of
            // 922337203685477579 and fails, while digit 7 gives a bound of 922337203685477580 and
            // fits. Digits are still consumed after an overflow, so the whole literal is stepped
            // over.
            if (value > (std::numeric_limits<qint64>::max() - digit) / base)
                fits = false;
            else
                value = value * base + digit;
            advance();
        }
        return fits;
    }

    void readNumber(Token& token)
    {
        const SourcePos start = here();
        const qsizetype first = index_;
        // Hex literals are integers only; no fraction or exponent is looked for, and an overflow
        // is reported at the '$'.
        if (peek() == QLatin1Char('$')) {
            advance();
            token.kind = Tok::IntegerLiteral;
            if (!readDigits(16, token.integer))
                fail(start, QStringLiteral("Integer constant too large"));
            return;
        }
        // An overflow of the integer part is reported only if the literal turns out not to be a
        // float, so "99999999999999999999.0" is still a valid float.
        const bool fits = readDigits(10, token.integer);
        bool isFloat = false;
        // "1..5" is a range, not the float "1." followed by ".5".
        if (peek() == QLatin1Char('.') && peek(1).isDigit()) {
            isFloat = true;
            advance();
            while (!atEnd() && peek().isDigit())
                advance();
        }
        // An exponent needs a digit after the 'e' or after its sign; otherwise the 'e' is left for
        // the next token, so "2e" reads as 2 followed by the identifier e, while "1e5" is a float
        // without a dot.
        if (peek().toLower() == QLatin1Char('e')
            && (peek(1).isDigit()
                || ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && peek(2).isDigit()))) {
            isFloat = true;
            // The two steps pass the 'e' and then either the sign or the first exponent digit; the
            // loop takes the remaining digits.
            advance();
            advance();
            while (!atEnd() && peek().isDigit())
                advance();
        }
        if (isFloat) {
            token.kind = Tok::FloatLiteral;
            // The value comes from converting the whole spelling, e.g. "1.5e3" gives 1500.
            token.number = source_.mid(first, index_ - first).toDouble();
            return;
        }
        if (!fits)
            fail(start, QStringLiteral("Integer constant too large"));
        token.kind = Tok::IntegerLiteral;
    }

    // Quoted parts and #n characters written next to each other are one text.
    void readText(Token& token)
    {
        token.kind = Tok::StringLiteral;
        // Any other character ends the text, including a blank, so "'a' 'b'" gives two string
        // tokens.
        while (!atEnd() && (peek() == QLatin1Char('\'') || peek() == QLatin1Char('#'))) {
            if (peek() == QLatin1Char('#'))
                token.text += readCharacterCode();
            else
                token.text += readQuoted();
        }
    }

    QString readCharacterCode()
    {
        const SourcePos start = here();
        advance();
        qint64 code = 0;
        const bool hex = peek() == QLatin1Char('$');
        if (hex)
            advance();
        if (!(hex ? isHexDigit(peek()) : peek().isDigit()))
            fail(start, QStringLiteral("Character code expected after '#'"));
        // Codes above 0x10FFFF, the last Unicode code point, fail, as do codes too large for
        // qint64.
        if (!readDigits(hex ? 16 : 10, code) || code > 0x10FFFF)
            fail(start, QStringLiteral("Character code out of range"));
        const char32_t character = char32_t(code);
        // A code above 0xFFFF becomes a surrogate pair, so the text grows by two QChars.
        return QString::fromUcs4(&character, 1);
    }

    QString readQuoted()
    {
        const SourcePos start = here();
        advance();
        QString text;
        for (;;) {
            // A text must close on its own line; a line break or the end of the script before the
            // closing quote fails at the opening quote.
            if (atEnd() || peek() == QLatin1Char('\n') || peek() == QLatin1Char('\r'))
                fail(start, QStringLiteral("Unterminated string"));
            // A doubled quote stands for one quote: the second quote is not taken as the end but
            // falls through and is appended, so 'it''s' gives it's.
            if (peek() == QLatin1Char('\'')) {
                advance();
                if (peek() != QLatin1Char('\''))
                    return text;
            }
            text += peek();
            advance();
        }
    }

    void readSymbol(Token& token)
    {
        for (const auto& symbol : kSymbols) {
            const QLatin1String text(symbol.text);
            // On a match, the symbol text is copied into the token and each of its characters is
            // stepped over with advance().
            if (QStringView(source_).mid(index_).startsWith(text)) {
                token.kind = symbol.kind;
                token.text = text;
                for (qsizetype i = 0; i < text.size(); ++i)
                    advance();
                return;
            }
        }
        // No symbol matched, so the character itself is named in the message, e.g. "Unexpected
        // character '@'".
        fail(here(), QStringLiteral("Unexpected character '%1'").arg(peek()));
    }

    // Only a reference is held, so the string given to tokenize must outlive the Lexer; it does,
    // because run() finishes inside tokenize.
    const QString& source_;
    qsizetype index_ = 0;
    qsizetype lineStart_ = 0;
    int line_ = 1;
};

} // namespace

std::vector<Token> tokenize(const QString& source)
{
    return Lexer(source).run();
}

// Literal kinds get generic names. Any other kind is looked up first among the symbols and then
// among the keywords, giving its spelling in quotes. Only a kind found in neither reads as
// "keyword".
QString describe(Tok kind)
{
    switch (kind) {
    case Tok::EndOfFile:
        return QStringLiteral("end of script");
    case Tok::Identifier:
        return QStringLiteral("identifier");
    case Tok::IntegerLiteral:
    case Tok::FloatLiteral:
        return QStringLiteral("number");
    case Tok::StringLiteral:
        return QStringLiteral("string");
    default:
        break;
    }
    for (const auto& symbol : kSymbols) {
        if (symbol.kind == kind)
            return QStringLiteral("'%1'").arg(QLatin1String(symbol.text));
    }
    // QHash iteration order is unspecified, but each keyword kind occurs once, so the result does
    // not depend on it.
    for (auto it = keywords().cbegin(); it != keywords().cend(); ++it) {
        if (it.value() == kind)
            return QLatin1Char('\'') + it.key() + QLatin1Char('\'');
    }
    return QStringLiteral("keyword");
}

} // namespace kb::script::detail
