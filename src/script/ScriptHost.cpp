/*
 * Keeps the names scripts can reach in a hash keyed by the lower-cased name, each entry held by a
 * shared pointer, and looks a name up here first and then in the parent chain.
 */
#include "script/ScriptHost.h"

namespace kb::script {

void ScriptHost::addFunction(const QString& name, int minArgs, int maxArgs, HostFunction function)
{
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->function = std::move(function);
    entry->minArgs = minArgs;
    entry->maxArgs = maxArgs;
    // Inserting under the lower-cased key replaces any earlier function or value of that name,
    // whatever its case.
    entries_.insert(name.toLower(), std::move(entry));
}

void ScriptHost::setValue(const QString& name, Value value)
{
    const QString key = name.toLower();
    const auto found = entries_.constFind(key);
    // Only a value entry is updated in place, so compiled scripts holding this same Entry see the
    // new value; a function of that name is replaced by a new value entry.
    if (found != entries_.cend() && !(*found)->function) {
        (*found)->value = std::move(value);
        return;
    }
    auto entry = std::make_shared<Entry>();
    entry->name = name;
    entry->value = std::move(value);
    entries_.insert(key, std::move(entry));
}

std::shared_ptr<const ScriptHost::Entry> ScriptHost::find(const QString& name) const
{
    const auto found = entries_.constFind(name.toLower());
    if (found != entries_.cend())
        return *found;
    return parent_ ? parent_->find(name) : nullptr;
}

} // namespace kb::script
