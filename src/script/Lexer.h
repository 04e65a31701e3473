#pragma once

#include "script/Token.h"

#include <vector>

namespace kb::script::detail {

// Splits a script into tokens: case-insensitive keywords, identifiers,
// integers (decimal and $hex), floats, texts ('it''s', #13#10'joined'), the
// symbols of Pascal, and skips { }, (* *) and // comments. Throws ScriptError
// (Compile) at the first character it cannot read.
std::vector<Token> tokenize(const QString& source);

// How a token kind reads in messages ("';'", "'begin'", "identifier").
QString describe(Tok kind);

} // namespace kb::script::detail
