#pragma once

#include "script/Expressions.h"
#include "script/Nodes.h"
#include "script/Script.h"
#include "script/Types.h"

#include <QHash>

namespace kb::script::detail {

// What a declared name stands for: a constant or a variable's slot.
struct Symbol {
    bool isConstant = false;
    Storage storage = Storage::Global;
    int index = 0;
    VarType type = VarType::Variant;
    Value constant;
    TypeRef spec; // arrays and records
    int up = 0;   // routines outwards (a nested routine's use of its parent's variable)
};

struct Parameter {
    QString name;
    VarType type = VarType::Variant;
    bool byRef = false;
    // Slot of a value parameter, or index among the var parameters.
    int index = 0;
    std::optional<Value> defaultValue;
    TypeRef spec; // arrays and records
};

struct Routine {
    QString name;
    bool isFunction = false;
    // False while the routine is only known from a call above its declaration.
    bool defined = false;
    SourcePos firstUse;
    std::vector<Parameter> params;
    // Arguments a call must give (the rest have defaults).
    int requiredArgs = 0;
    // Every slot as a call starts: parameters and locals by their types.
    std::vector<Value> initialSlots;
    // Slots of arrays and records, made anew at each call.
    std::vector<std::pair<int, TypeRef>> freshSlots;
    // 0 for a routine of the script, 1 for one declared inside it, ...
    int level = 0;
    int refCount = 0;
    int resultSlot = -1;
    StmtPtr body;
    // The names declared in it (lower case) and, as written, its parameters,
    // Result and variables in order: what watches and the debugger's locals see.
    QHash<QString, Symbol> scope;
    QStringList declared;
    // The routine this one is declared in; null for a routine of the script.
    const Routine* parent = nullptr;
};

// A compiled script: its globals, routines and main block.
struct Program {
    std::shared_ptr<const ScriptHost> host;
    ScriptOptions options;
    std::vector<Value> globals;
    QHash<QString, int> globalSlots; // lower-case name -> slot
    // The script's own global names, as for a routine's scope and declared.
    QHash<QString, Symbol> globalScope;
    QStringList globalNames;
    QHash<QString, std::shared_ptr<Routine>> routines; // lower-case name
    // Routines declared inside routines, reached only from there.
    std::vector<std::shared_ptr<Routine>> nestedRoutines;
    StmtPtr main;
};

} // namespace kb::script::detail
