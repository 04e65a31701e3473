// Text routines of the script library.
#include "script/Builtins.h"
#include "script/Conversions.h"
#include "script/Execution.h"
#include "script/Formatting.h"
#include "script/HostError.h"
#include "script/Operators.h"

#include <algorithm>

namespace kb::script::detail {

namespace {

Value intToStr(Execution&, const Value* args)
{
    return QString::number(args[0].toInteger());
}

Value strToInt(Execution&, const Value* args)
{
    const QString& text = args[0].toStringRef();
    // parseInteger trims surrounding white space and takes a leading $ as hexadecimal, so
    // StrToInt('$1F') gives 31.
    if (const auto number = parseInteger(text))
        return *number;
    throw HostError(QStringLiteral("'%1' is not a valid integer value").arg(text), QStringLiteral("EConvertError"));
}

Value strToIntDef(Execution&, const Value* args)
{
    const auto number = parseInteger(args[0].toStringRef());
    // The default is converted only when the text fails to parse.
    return number ? Value(*number) : Value(args[1].toInteger());
}

// Copy(S, Index[, Count]): Index from 1; out-of-range parts are cut off.
Value copy(Execution&, const Value* args)
{
    const QString& text = args[0].toStringRef();
    // An index below 1 counts as 1, and a missing Count (Null) takes the whole text. Copy('Hello',
    // 2, 3) gives mid(1, 3) = 'ell', and Copy('Hello', 0, 2) gives 'He'.
    const qint64 index = std::max<qint64>(args[1].toInteger(), 1);
    const qint64 count = args[2].isNull() ? qint64(text.size()) : args[2].toInteger();
    if (count <= 0 || index > text.size())
        return QString();
    // Clamping count to the text size keeps the qsizetype conversion in range; mid itself stops at
    // the end, so Copy('Hello', 4, 10) gives 'lo'.
    return text.mid(qsizetype(index - 1), qsizetype(std::min<qint64>(count, text.size())));
}

Value pos(Execution&, const Value* args)
{
    const QString& part = args[0].toStringRef();
    // indexOf of an empty string would report position 0, which becomes 1 after the +1; the guard
    // makes an empty substring give 0.
    if (part.isEmpty())
        return qint64(0);
    // indexOf returns -1 when the part is absent, so the +1 turns that into 0 and a match at the
    // start into 1: Pos('l', 'Hello') gives 3.
    return qint64(args[1].toStringRef().indexOf(part) + 1);
}

Value length(Execution&, const Value* args)
{
    // Arrays count their elements; anything else counts the UTF-16 code units of its text.
    if (args[0].type() == Value::Type::Array)
        return qint64(args[0].toArray().size());
    return qint64(args[0].toStringRef().size());
}

// UpperCase and LowerCase change only a..z, as Delphi's do; the Ansi forms
// follow the language of the settings (Turkish i and İ).
Value asciiCase(const Value& value, bool upper)
{
    QString text = value.toStringRef();
    // Only code units below 128 change, so 'é' stays as it is in UpperCase.
    for (QChar& c : text) {
        if (c.unicode() < 128)
            c = upper ? c.toUpper() : c.toLower();
    }
    return text;
}

Value upperCase(Execution&, const Value* args)
{
    return asciiCase(args[0], true);
}

Value lowerCase(Execution&, const Value* args)
{
    return asciiCase(args[0], false);
}

Value ansiUpperCase(Execution& exec, const Value* args)
{
    // The Ansi forms use the case mapping of formats().names instead of the ASCII-only loop.
    return exec.formats().names.toUpper(args[0].toStringRef());
}

Value ansiLowerCase(Execution& exec, const Value* args)
{
    return exec.formats().names.toLower(args[0].toStringRef());
}

// Trim removes spaces and control characters, as Delphi's does.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 32;
}

Value trimLeft(Execution&, const Value* args)
{
    const QString& text = args[0].toStringRef();
    qsizetype start = 0;
    while (start < text.size() && isTrimmed(text[start]))
        ++start;
    return text.mid(start);
}

Value trimRight(Execution&, const Value* args)
{
    const QString& text = args[0].toStringRef();
    qsizetype end = text.size();
    while (end > 0 && isTrimmed(text[end - 1]))
        --end;
    return text.left(end);
}

Value trim(Execution& exec, const Value* args)
{
    const Value left = trimLeft(exec, args);
    // The trimmed-left value is passed as a one-element argument array, so Trim is TrimRight
    // applied to TrimLeft.
    return trimRight(exec, &left);
}

Value quotedStr(Execution&, const Value* args)
{
    QString text = args[0].toStringRef();
    // Each single quote is doubled before the text is wrapped: O'Neil becomes 'O''Neil'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

Value chr(Execution&, const Value* args)
{
    const qint64 code = args[0].toInteger();
    // 0x10FFFF is the highest Unicode code point; codes above 0xFFFF become a surrogate pair, so
    // Chr(128512) has a Length of 2.
    if (code < 0 || code > 0x10FFFF)
        throw HostError(QStringLiteral("Character code %1 out of range").arg(code));
    const char32_t character = char32_t(code);
    return QString::fromUcs4(&character, 1);
}

Value ord(Execution&, const Value* args)
{
    switch (args[0].type()) {
    case Value::Type::Boolean:
        return qint64(args[0].toBoolean() ? 1 : 0);
    case Value::Type::Integer:
        return args[0];
    default: {
        const QString& text = args[0].toStringRef();
        // Counting code points through toUcs4 lets a character stored as two UTF-16 units still
        // pass as a single character.
        const QList<uint> codes = text.toUcs4();
        if (codes.size() != 1)
            throw HostError(QStringLiteral("Ord needs a single character, not '%1'").arg(text));
        return qint64(codes[0]);
    }
    }
}

Value format(Execution& exec, const Value* args)
{
    // A Null second argument gives an empty value list instead of failing in toArray.
    const ValueList values = args[1].isNull() ? ValueList() : args[1].toArray();
    return formatText(args[0].toStringRef(), values, exec.formats());
}

Value compareText(Execution&, const Value* args)
{
    // compare gives any negative or positive number, not only -1 and 1.
    return qint64(args[0].toStringRef().compare(args[1].toStringRef(), Qt::CaseInsensitive));
}

Value sameText(Execution&, const Value* args)
{
    return args[0].toStringRef().compare(args[1].toStringRef(), Qt::CaseInsensitive) == 0;
}

Value stringOfChar(Execution&, const Value* args)
{
    const qint64 count = args[1].toInteger();
    // Dividing the limit by the pattern length avoids multiplying count by it, which could
    // overflow; an empty pattern counts as length 1. Negative counts pass this check and produce
    // empty text through the max below.
    if (count > kMaxTextLength / std::max<qint64>(args[0].toStringRef().size(), 1))
        throw HostError(QStringLiteral("Text longer than %1 characters").arg(kMaxTextLength));
    return args[0].toStringRef().repeated(qsizetype(std::max<qint64>(count, 0)));
}

Value intToHex(Execution&, const Value* args)
{
    // The cast to quint64 shows negatives in two's complement, so IntToHex(-1) gives sixteen F
    // digits.
    QString text = QString::number(quint64(args[0].toInteger()), 16).toUpper();
    // Digits are capped at 64, and rightJustified pads with zeros without ever cutting:
    // IntToHex(255, 4) gives '00FF', and IntToHex(255, 1) gives 'FF'.
    const qint64 digits = args[1].isNull() ? 0 : std::min<qint64>(args[1].toInteger(), 64);
    return text.rightJustified(qsizetype(digits), QLatin1Char('0'));
}

const Builtin kTable[] = {
    {"IntToStr", 1, 1, true, intToStr},
    {"StrToInt", 1, 1, true, strToInt},
    {"StrToIntDef", 2, 2, true, strToIntDef},
    {"Copy", 2, 3, true, copy},
    {"Pos", 2, 2, true, pos},
    {"Length", 1, 1, true, length},
    {"UpperCase", 1, 1, true, upperCase},
    {"LowerCase", 1, 1, true, lowerCase},
    {"AnsiUpperCase", 1, 1, true, ansiUpperCase},
    {"AnsiLowerCase", 1, 1, true, ansiLowerCase},
    {"Trim", 1, 1, true, trim},
    {"TrimLeft", 1, 1, true, trimLeft},
    {"TrimRight", 1, 1, true, trimRight},
    {"QuotedStr", 1, 1, true, quotedStr},
    {"Chr", 1, 1, true, chr},
    {"Ord", 1, 1, true, ord},
    {"Format", 2, 2, true, format},
    {"CompareText", 2, 2, true, compareText},
    {"SameText", 2, 2, true, sameText},
    {"StringOfChar", 2, 2, true, stringOfChar},
    {"IntToHex", 1, 2, true, intToHex},
};

} // namespace

BuiltinTable textBuiltins()
{
    return {kTable, int(std::size(kTable))};
}

} // namespace kb::script::detail
