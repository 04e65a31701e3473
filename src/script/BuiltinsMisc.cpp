// Variant helpers, messages and exceptions of the script library.
#include "script/Builtins.h"
#include "script/Conversions.h"
#include "script/Execution.h"

#include "core/UserInterface.h"

namespace kb::script::detail {

namespace {

Value showMessage(Execution& exec, const Value* args)
{
    kb::ui().showMessage(textOf(args[0], exec.formats()));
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
