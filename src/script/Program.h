#pragma once

#include "script/Nodes.h"
#include "script/Script.h"
#include "script/Types.h"

#include <QHash>

namespace kb::script::detail {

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
};

// A compiled script: its globals, routines and main block.
struct Program {
    std::shared_ptr<const ScriptHost> host;
    ScriptOptions options;
    std::vector<Value> globals;
    QHash<QString, int> globalSlots; // lower-case name -> slot
    QHash<QString, std::shared_ptr<Routine>> routines; // lower-case name
    // Routines declared inside routines, reached only from there.
    std::vector<std::shared_ptr<Routine>> nestedRoutines;
    StmtPtr main;
};

} // namespace kb::script::detail
