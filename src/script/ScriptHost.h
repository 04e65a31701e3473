#pragma once

#include "script/Value.h"

#include <QHash>
#include <functional>
#include <memory>

namespace kb::script {

using HostFunction = std::function<Value(const ValueList& args)>;

// The names the program offers to scripts: global functions and procedures
// (a procedure returns Value()), objects and constants, found without regard
// to letter case. Scripts resolve these names when they are compiled, so
// register first and compile afterwards. A host may sit on a parent host whose
// names it shows as well (a form's host on the program's); its own names win.
class ScriptHost {
public:
    struct Entry {
        QString name;
        // Null for a value (object or constant).
        HostFunction function;
        int minArgs = 0;
        int maxArgs = 0; // -1: any number
        Value value;
    };

    explicit ScriptHost(std::shared_ptr<const ScriptHost> parent = nullptr) : parent_(std::move(parent)) {}

    // maxArgs -1 takes any number of arguments from minArgs up.
    void addFunction(const QString& name, int minArgs, int maxArgs, HostFunction function);
    // Setting a name again replaces the value for scripts already compiled as
    // well, so a window created later can be handed to them.
    void setValue(const QString& name, Value value);
    void setObject(const QString& name, ObjectRef object) { setValue(name, Value(std::move(object))); }

    // Null when neither this host nor its parents know the name.
    std::shared_ptr<const Entry> find(const QString& name) const;

private:
    std::shared_ptr<const ScriptHost> parent_;
    QHash<QString, std::shared_ptr<Entry>> entries_;
};

} // namespace kb::script
