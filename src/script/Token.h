#pragma once

#include <QString>

namespace kb::script::detail {

struct SourcePos {
    int line = 0;
    int column = 0;
};

enum class Tok {
    EndOfFile,
    Identifier,
    IntegerLiteral,
    FloatLiteral,
    StringLiteral,
    // Symbols
    Plus, Minus, Star, Slash, Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, Assign,
    LParen, RParen, LBracket, RBracket, Comma, Semicolon, Colon, Dot, DotDot,
    // Keywords
    And, Array, Begin, Case, Const, Div, Do, Downto, Else, End, Except, Finally, For, Forward, Function, If, In,
    Inherited, Mod, Nil, Not, Of, Or, Procedure, Program, Raise, Record, Repeat, Shl, Shr, Then, To, Try, Type, Until,
    Uses, Var, While, With, Xor,
    // Pascal words that scripts cannot use here; named in the error.
    Unsupported,
};

struct Token {
    Tok kind = Tok::EndOfFile;
    SourcePos pos;
    // The identifier or keyword as written, or the value of a text literal.
    QString text;
    qint64 integer = 0;
    double number = 0;
};

} // namespace kb::script::detail
