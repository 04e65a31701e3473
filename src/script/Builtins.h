#pragma once

#include "script/Value.h"

namespace kb::script::detail {

class Execution;

using BuiltinFunction = Value (*)(Execution& exec, const Value* args);
// A routine that changes some of its arguments (Delete, DecodeDate, ...):
// they are variables of the caller, written back after the call.
using RefBuiltinFunction = Value (*)(Execution& exec, Value* args);

// A routine every script has (IntToStr, Copy, Format, Now, ...). Arguments
// beyond those given are Null.
struct Builtin {
    const char* name;
    int minArgs;
    int maxArgs;
    // Same arguments, same result, no effect: may run at compile time.
    bool pure;
    BuiltinFunction function;
    // Bit i set: argument i is a variable the routine writes (withRefs then).
    unsigned refArgs = 0;
    RefBuiltinFunction withRefs = nullptr;
};

constexpr int kMaxBuiltinArgs = 5;

// Null when no routine has that name.
const Builtin* findBuiltin(const QString& name);

// The tables of the groups, each in its own file.
struct BuiltinTable {
    const Builtin* entries;
    int count;
};
BuiltinTable textBuiltins();
BuiltinTable numberBuiltins();
BuiltinTable dateBuiltins();
BuiltinTable miscBuiltins();
BuiltinTable libraryBuiltins();

// A date argument: a date-time, or a number of days as Delphi allows.
DateTime dateArgument(const Value& value);

// The named constants of the library (rfReplaceAll, mbYes, mrYes, dsEdit, ...).
const Value* findLibraryConstant(const QString& name);

} // namespace kb::script::detail
