#pragma once

#include "script/Value.h"

namespace kb::script::detail {

class Execution;

using BuiltinFunction = Value (*)(Execution& exec, const Value* args);

// A routine every script has (IntToStr, Copy, Format, Now, ...). Arguments
// beyond those given are Null.
struct Builtin {
    const char* name;
    int minArgs;
    int maxArgs;
    // Same arguments, same result, no effect: may run at compile time.
    bool pure;
    BuiltinFunction function;
};

constexpr int kMaxBuiltinArgs = 4;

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

} // namespace kb::script::detail
