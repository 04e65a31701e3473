// Library routines sites' scripts use besides the basic ones: text and list
// editing, dates in parts, dialogs with their constants, random numbers.
#include "script/Builtins.h"
#include "script/Conversions.h"
#include "script/Execution.h"
#include "script/Formatting.h"
#include "script/HostError.h"
#include "script/Operators.h"

#include "core/UserInterface.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cmath>

namespace kb::script::detail {

namespace {

// Values of the Delphi enumerations scripts name.
enum { rfReplaceAll = 0, rfIgnoreCase = 1 };
enum { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };
// Button and result numbers differ: mbYes is 0 while mrYes is 6, so a dialog's answer must be
// compared with the mr constants.
enum { mbYes = 0, mbNo = 1, mbOK = 2, mbCancel = 3, mbAbort = 4, mbRetry = 5, mbIgnore = 6, mbAll = 7 };
enum { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8 };
enum { ffGeneral = 0, ffExponent = 1, ffFixed = 2, ffNumber = 3, ffCurrency = 4 };

// A set argument ("[rfReplaceAll]", or a single member).
bool hasMember(const Value& set, qint64 member)
{
    // Null is the empty set, a single value matches by equality, and an array matches when any
    // element does: [rfReplaceAll, rfIgnoreCase] holds 1.
    if (set.isNull())
        return false;
    if (set.type() != Value::Type::Array)
        return set.toInteger() == member;
    for (const Value& item : set.toArray())
        if (item.toInteger() == member)
            return true;
    return false;
}

Value stringReplace(Execution&, const Value* args)
{
    QString text = args[0].toStringRef();
    const QString& from = args[1].toStringRef();
    const QString& to = args[2].toStringRef();
    // An empty search text leaves S unchanged.
    if (from.isEmpty())
        return text;
    const Qt::CaseSensitivity sensitivity = hasMember(args[3], rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // StringReplace('aXbx', 'x', '-', [rfReplaceAll, rfIgnoreCase]) gives 'a-b-'. With [] only the
    // first exact match changes, giving 'aXb-'.
    if (hasMember(args[3], rfReplaceAll))
        return text.replace(from, to, sensitivity);
    const qsizetype at = text.indexOf(from, 0, sensitivity);
    return at < 0 ? text : text.replace(at, from.size(), to);
}

// Delete(S, Index, Count): characters from Index (1-based) out of S.
Value deleteText(Execution&, Value* args)
{
    QString text = args[0].toStringRef();
    const qint64 index = args[1].toInteger();
    const qint64 count = args[2].toInteger();
    // Delete('abcdef', 2, 3) leaves 'aef', and index 5 with count 10 leaves 'abcd'. An index
    // outside the text, or a count of 0 or less, changes nothing.
    if (index >= 1 && index <= text.size() && count > 0)
        text.remove(qsizetype(index - 1), qsizetype(std::min<qint64>(count, text.size() - index + 1)));
    // The result goes back through argument 0, the variable marked by bit 0 in the table.
    args[0] = std::move(text);
    return {};
}

// Insert(Source, S, Index): Source into S before Index (at the end past it).
Value insertText(Execution&, Value* args)
{
    QString text = args[1].toStringRef();
    // Indexes below 1 insert at the front and indexes past the end append: Insert('X', 'abc', 2)
    // gives 'aXbc', and index 9 gives 'abcX'.
    const qint64 index = std::clamp<qint64>(args[2].toInteger(), 1, text.size() + 1);
    text.insert(qsizetype(index - 1), args[0].toStringRef());
    args[1] = std::move(text);
    return {};
}

Value maxOf(Execution&, const Value* args)
{
    return compareValues(args[0], args[1]) >= 0 ? args[0] : args[1];
}

Value minOf(Execution&, const Value* args)
{
    return compareValues(args[0], args[1]) <= 0 ? args[0] : args[1];
}

Value randomNumber(Execution&, const Value* args)
{
    // With no argument the result is a float from 0 up to but not including 1. Random(n) gives an
    // integer from 0 to n-1, and n of 0 or less gives 0.
    if (args[0].isNull())
        return QRandomGenerator::global()->generateDouble();
    const qint64 range = args[0].toInteger();
    if (range <= 0)
        return qint64(0);
    return qint64(QRandomGenerator::global()->bounded(quint64(range)));
}

// The generator is seeded by the system already.
Value randomize(Execution&, const Value*)
{
    return {};
}

Value incMonth(Execution&, const Value* args)
{
    const DateTime moment = dateArgument(args[0]);
    // A missing count adds one month and negative counts go back. 31 January 2023 plus one gives
    // 28 February 2023, at the same time of day.
    const qint64 months = args[1].isNull() ? 1 : args[1].toInteger();
    const QDateTime value = moment.toQDateTime();
    // The day is kept where the month has it, else the month's last day.
    return DateTime::fromQDateTime(QDateTime(value.date().addMonths(int(months)), value.time()));
}

Value decodeDate(Execution&, Value* args)
{
    // Arguments 1 to 3 (mask 0b1110) receive year, month and day; argument 0 is only read.
    const QDate day = dateArgument(args[0]).toQDateTime().date();
    args[1] = qint64(day.year());
    args[2] = qint64(day.month());
    args[3] = qint64(day.day());
    return {};
}

Value decodeTime(Execution&, Value* args)
{
    // The seconds are whole, and the milliseconds go to argument 4 separately.
    const QTime time = dateArgument(args[0]).toQDateTime().time();
    args[1] = qint64(time.hour());
    args[2] = qint64(time.minute());
    args[3] = qint64(time.second());
    args[4] = qint64(time.msec());
    return {};
}

Value encodeTime(Execution&, const Value* args)
{
    const qint64 hour = args[0].toInteger(), minute = args[1].toInteger(), second = args[2].toInteger(),
                 msec = args[3].toInteger();
    // Each part is checked against its clock range, so EncodeTime(24, 0, 0, 0) throws
    // EConvertError.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw HostError(QStringLiteral("Invalid argument to time encode"), QStringLiteral("EConvertError"));
    // 12:00:00.000 is 43,200,000 / 86,400,000 = 0.5 of a day.
    return DateTime{double(((hour * 60 + minute) * 60 + second) * 1000 + msec) / 86400000.0};
}

Value strToTime(Execution& exec, const Value* args)
{
    const QString& text = args[0].toStringRef();
    // The separator is escaped so that a '.' separator matches only a dot; ':' is accepted in any
    // case.
    const QString separator = QRegularExpression::escape(QString(exec.formats().timeSeparator));
    // Hours and minutes take one or two digits, seconds are optional, and blanks may surround the
    // text.
    static const QString pattern = QStringLiteral("^\\s*(\\d{1,2})(?:%1|:)(\\d{1,2})(?:(?:%1|:)(\\d{1,2}))?\\s*$");
    const QRegularExpressionMatch match = QRegularExpression(pattern.arg(separator)).match(text);
    // Captures of a failed match are empty and read as 0, so the values count only after the match
    // check. "7:5" gives 7:05:00, which is 25,500 / 86,400 of a day.
    const int hour = match.captured(1).toInt(), minute = match.captured(2).toInt(), second = match.captured(3).toInt();
    if (!match.hasMatch() || hour > 23 || minute > 59 || second > 59)
        throw HostError(QStringLiteral("'%1' is not a valid time").arg(text), QStringLiteral("EConvertError"));
    return DateTime{double((hour * 60 + minute) * 60 + second) / 86400.0};
}

Value floatToStrF(Execution& exec, const Value* args)
{
    const double value = args[0].toFloat();
    const qint64 format = args[1].toInteger();
    // Precision is clamped to 1..18 and digits to 0..18: digits 2 builds ".00", and digits 0 gives
    // no decimal part.
    const qint64 precision = std::clamp<qint64>(args[2].toInteger(), 1, 18);
    const qint64 digits = std::clamp<qint64>(args[3].toInteger(), 0, 18);
    const QString decimals = digits > 0 ? QStringLiteral(".") + QString(qsizetype(digits), QLatin1Char('0')) : QString();
    switch (format) {
    // ffCurrency is formatted like ffNumber, with thousands grouping; ffFixed has none.
    case ffFixed:
        return formatFloat(QStringLiteral("0") + decimals, value, exec.formats());
    case ffNumber:
    case ffCurrency:
        return formatFloat(QStringLiteral("#,##0") + decimals, value, exec.formats());
    case ffExponent: {
        // Precision counts significant digits, one of them before the point: 12345 at precision 3
        // gives "1.23E+04" before the dot becomes the decimal separator.
        QString text = QString::number(value, 'E', int(precision - 1));
        return text.replace(QLatin1Char('.'), exec.formats().decimalSeparator);
    }
    default: {
        // ffGeneral and any unknown format number use 'g', with the precision as significant
        // digits.
        QString text = QString::number(value, 'g', int(precision));
        return text.replace(QLatin1Char('.'), exec.formats().decimalSeparator);
    }
    }
}

// InputBox(Caption, Prompt, Default): the default when the person cancels.
Value inputBox(Execution& exec, const Value* args)
{
    // Arguments that are not text are turned into text with the execution's formats.
    const QString initial = textOf(args[2], exec.formats());
    return ui().askText(textOf(args[0], exec.formats()), textOf(args[1], exec.formats()), initial, false).value_or(initial);
}

// InputQuery(Caption, Prompt, var Value): False when cancelled, Value unchanged.
Value inputQuery(Execution& exec, Value* args)
{
    const auto answer = ui().askText(textOf(args[0], exec.formats()), textOf(args[1], exec.formats()),
                                     textOf(args[2], exec.formats()), false);
    if (!answer)
        return false;
    // Only an accepted answer is written back to argument 2, the variable marked by bit 2.
    args[2] = *answer;
    return true;
}

// MessageDlg(Text, Type, Buttons, HelpContext): the button pressed as mrYes, mrNo, ...
Value messageDlg(Execution& exec, const Value* args)
{
    const QString text = textOf(args[0], exec.formats());
    const Value& buttons = args[2];
    const bool yes = hasMember(buttons, mbYes), no = hasMember(buttons, mbNo), ok = hasMember(buttons, mbOK),
               cancel = hasMember(buttons, mbCancel);
    // The offered buttons pick the dialog. Yes, No and Cancel together ask three ways; Yes and No,
    // or OK and Cancel, ask for confirmation; anything else only shows the text. mbYesNo returns
    // mrYes (6) or mrNo (7).
    if (yes && no && cancel) {
        switch (ui().askYesNoCancel(text)) {
        case YesNoCancel::Yes:
            return qint64(mrYes);
        case YesNoCancel::No:
            return qint64(mrNo);
        case YesNoCancel::Cancel:
            return qint64(mrCancel);
        }
    }
    if (yes && no)
        return qint64(ui().confirm(text) ? mrYes : mrNo);
    if (ok && cancel)
        return qint64(ui().confirm(text) ? mrOk : mrCancel);
    // The type matters only for the plain message: mtError and mtWarning get their own kind, and
    // every other type shows as information.
    switch (args[1].toInteger()) {
    case mtError:
        ui().showError(text);
        break;
    case mtWarning:
        ui().showWarning(text);
        break;
    default:
        ui().showInfo(text);
        break;
    }
    // A message that offers Yes but not OK returns mrYes, as with [mbYes]; any other button set
    // returns mrOk.
    return qint64(ok || !yes ? mrOk : mrYes);
}

Value lowBound(Execution&, const Value* args)
{
    // Strings start at 1 and arrays at 0.
    return qint64(args[0].type() == Value::Type::String ? 1 : 0);
}

Value highBound(Execution&, const Value* args)
{
    if (args[0].type() == Value::Type::String)
        return qint64(args[0].toStringRef().size());
    // An empty array gives -1, so a loop from Low to High runs no times.
    return qint64(args[0].toArray().size() - 1);
}

// VarArrayOf([a, b]): the values as one, for Locate.
Value varArrayOf(Execution&, const Value* args)
{
    // A single value becomes a one-element list; an array passes as it is.
    return args[0].type() == Value::Type::Array ? args[0] : Value(ValueList{args[0]});
}

Value freeAndNil(Execution&, Value* args)
{
    // Sets the caller's variable (bit 0) to Null.
    args[0] = Value();
    return {};
}

// Routines that write arguments have a null plain function and their mask in refArgs. The dialogs
// and the random routines are not pure, as their results change between calls.
const Builtin kTable[] = {
    {"StringReplace", 4, 4, true, stringReplace},
    {"Delete", 3, 3, false, nullptr, 0b1, deleteText},
    {"Insert", 3, 3, false, nullptr, 0b10, insertText},
    {"Max", 2, 2, true, maxOf},
    {"Min", 2, 2, true, minOf},
    {"Random", 0, 1, false, randomNumber},
    {"Randomize", 0, 0, false, randomize},
    {"IncMonth", 1, 2, true, incMonth},
    {"DecodeDate", 4, 4, false, nullptr, 0b1110, decodeDate},
    {"DecodeTime", 5, 5, false, nullptr, 0b11110, decodeTime},
    {"EncodeTime", 4, 4, true, encodeTime},
    {"StrToTime", 1, 1, true, strToTime},
    {"FloatToStrF", 4, 4, true, floatToStrF},
    {"InputBox", 3, 3, false, inputBox},
    {"InputQuery", 3, 3, false, nullptr, 0b100, inputQuery},
    {"MessageDlg", 4, 4, false, messageDlg},
    {"Low", 1, 1, true, lowBound},
    {"High", 1, 1, true, highBound},
    {"VarArrayOf", 1, 1, true, varArrayOf},
    {"FreeAndNil", 1, 1, false, nullptr, 0b1, freeAndNil},
};

} // namespace

BuiltinTable libraryBuiltins()
{
    return {kTable, int(std::size(kTable))};
}

const Value* findLibraryConstant(const QString& name)
{
    static const QHash<QString, Value> constants = [] {
        // Scripts may write these names in any letter case; the VK_ numbers are the Windows
        // virtual-key codes.
        const std::pair<const char*, qint64> numbers[] = {
            {"rfReplaceAll", rfReplaceAll}, {"rfIgnoreCase", rfIgnoreCase},
            {"mtWarning", mtWarning}, {"mtError", mtError}, {"mtInformation", mtInformation},
            {"mtConfirmation", mtConfirmation}, {"mtCustom", mtCustom},
            {"mbYes", mbYes}, {"mbNo", mbNo}, {"mbOK", mbOK}, {"mbCancel", mbCancel}, {"mbAbort", mbAbort},
            {"mbRetry", mbRetry}, {"mbIgnore", mbIgnore}, {"mbAll", mbAll},
            {"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}, {"mrAbort", mrAbort}, {"mrRetry", mrRetry},
            {"mrIgnore", mrIgnore}, {"mrYes", mrYes}, {"mrNo", mrNo}, {"mrAll", mrAll},
            {"ffGeneral", ffGeneral}, {"ffExponent", ffExponent}, {"ffFixed", ffFixed}, {"ffNumber", ffNumber},
            {"ffCurrency", ffCurrency},
            {"loCaseInsensitive", 0}, {"loPartialKey", 1},
            {"ssShift", 0}, {"ssAlt", 1}, {"ssCtrl", 2},
            {"dsInactive", 0}, {"dsBrowse", 1}, {"dsEdit", 2}, {"dsInsert", 3},
            {"VK_BACK", 8}, {"VK_TAB", 9}, {"VK_RETURN", 13}, {"VK_ESCAPE", 27}, {"VK_SPACE", 32},
            {"VK_PRIOR", 33}, {"VK_NEXT", 34}, {"VK_END", 35}, {"VK_HOME", 36}, {"VK_LEFT", 37}, {"VK_UP", 38},
            {"VK_RIGHT", 39}, {"VK_DOWN", 40}, {"VK_INSERT", 45}, {"VK_DELETE", 46},
            {"VK_F1", 112}, {"VK_F2", 113}, {"VK_F3", 114}, {"VK_F4", 115}, {"VK_F5", 116}, {"VK_F6", 117},
            {"VK_F7", 118}, {"VK_F8", 119}, {"VK_F9", 120}, {"VK_F10", 121}, {"VK_F11", 122}, {"VK_F12", 123},
        };
        QHash<QString, Value> table;
        for (const auto& [constantName, value] : numbers)
            table.insert(QString::fromLatin1(constantName).toLower(), Value(value));
        // Button sets are arrays, so hasMember finds each button: mbYesNoCancel is [0, 1, 3].
        table.insert(QStringLiteral("mbyesnocancel"), ValueList{qint64(mbYes), qint64(mbNo), qint64(mbCancel)});
        table.insert(QStringLiteral("mbyesno"), ValueList{qint64(mbYes), qint64(mbNo)});
        table.insert(QStringLiteral("mbokcancel"), ValueList{qint64(mbOK), qint64(mbCancel)});
        table.insert(QStringLiteral("mbabortretryignore"), ValueList{qint64(mbAbort), qint64(mbRetry), qint64(mbIgnore)});
        return table;
    }();
    const auto found = constants.constFind(name.toLower());
    // The table is never changed after it is built, so the pointer stays valid for the rest of the
    // program.
    return found == constants.cend() ? nullptr : &*found;
}

} // namespace kb::script::detail
