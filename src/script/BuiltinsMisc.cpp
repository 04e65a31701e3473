// Variant helpers, messages and exceptions of the script library.
#include "script/Builtins.h"
#include "script/Conversions.h"
#include "script/Execution.h"

#include "core/UserInterface.h"

namespace kb::script::detail {

namespace {

Value showMessage(Execution& exec, const Value* args)
{
    const QString text = textOf(args[0], exec.formats());
    exec.write(text + QLatin1Char('\n'));
    kb::ui().showMessage(text);
    return {};
}

// Writes into the script window's console while it debugs the script; elsewhere nowhere.
template <bool newLine>
Value write(Execution& exec, const Value* args)
{
    QString text;
    // Arguments not given are Null, which writes nothing.
    for (int i = 0; i < kMaxBuiltinArgs; ++i)
        text += textOf(args[i], exec.formats());
    exec.write(newLine ? text + QLatin1Char('\n') : text);
    return {};
}

Value varToStr(Execution& exec, const Value* args)
{
    return textOf(args[0], exec.formats());
}

Value isNull(Execution&, const Value* args)
{
    return args[0].isNull();
}

Value assigned(Execution&, const Value* args)
{
    return !args[0].isNull();
}

// The message of the exception the enclosing except block handles.
Value exceptionMessageBuiltin(Execution& exec, const Value*)
{
    const ScriptError* handling = exec.handling();
    return handling ? handling->message() : QString();
}

const Builtin kTable[] = {
    {"ShowMessage", 1, 1, false, showMessage},
    {"Writeln", 0, kMaxBuiltinArgs, false, write<true>},
    {"Write", 1, kMaxBuiltinArgs, false, write<false>},
    {"VarToStr", 1, 1, true, varToStr},
    {"VarIsNull", 1, 1, true, isNull},
    {"IsNull", 1, 1, true, isNull},
    {"Assigned", 1, 1, true, assigned},
    {"ExceptionMessage", 0, 0, false, exceptionMessageBuiltin},
};

} // namespace

BuiltinTable miscBuiltins()
{
    return {kTable, int(std::size(kTable))};
}

} // namespace kb::script::detail
