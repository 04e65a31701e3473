/*
 * Gives HostObject its default indexed-property behaviour and implements BoundObject, which keeps
 * properties, indexed properties and methods in three hashes keyed by the lower-cased name,
 * alongside the name as registered for messages. Each lookup lower-cases the name the script
 * wrote, so matching ignores case. A name that is not found gives nullopt or false so the caller
 * can look elsewhere. A name that exists but is misused (read-only, wrong argument or index count)
 * throws HostError naming the class.
 */
#include "script/HostObject.h"

#include "script/HostError.h"

namespace kb::script {

// The base class has no indexed properties, so every name reads as absent.
std::optional<Value> HostObject::indexedProperty(const QString&, const ValueList&)
{
    return std::nullopt;
}

// Likewise, every write reports that no such indexed property exists.
bool HostObject::setIndexedProperty(const QString&, const ValueList&, const Value&)
{
    return false;
}

BoundObject& BoundObject::addProperty(const QString& name, Getter get, Setter set)
{
    // QHash::insert replaces an entry with the same lower-cased key, so registering "Name" after
    // "NAME" keeps only the later one.
    properties_.insert(name.toLower(), Property{name, std::move(get), std::move(set)});
    return *this;
}

BoundObject& BoundObject::addIndexedProperty(const QString& name, int indexCount, IndexedGetter get, IndexedSetter set)
{
    indexedProperties_.insert(name.toLower(), IndexedProperty{name, indexCount, std::move(get), std::move(set)});
    return *this;
}

BoundObject& BoundObject::addMethod(const QString& name, int minArgs, int maxArgs, Method method)
{
    methods_.insert(name.toLower(), MethodEntry{name, minArgs, maxArgs, std::move(method)});
    return *this;
}

std::optional<Value> BoundObject::property(const QString& name)
{
    const auto found = properties_.constFind(name.toLower());
    if (found == properties_.cend())
        return std::nullopt;
    // The getter runs on every read; nothing is cached.
    return found->get();
}

bool BoundObject::setProperty(const QString& name, const Value& value)
{
    const auto found = properties_.constFind(name.toLower());
    if (found == properties_.cend())
        return false;
    // An empty std::function marks a read-only property; the check follows the lookup, so an
    // unknown name still returns false instead of throwing.
    if (!found->set)
        throw HostError(QStringLiteral("Property '%1' of %2 is read-only").arg(found->name, className_));
    found->set(value);
    return true;
}

std::optional<Value> BoundObject::callMethod(const QString& name, const ValueList& args)
{
    const auto found = methods_.constFind(name.toLower());
    if (found == methods_.cend())
        return std::nullopt;
    const int count = int(args.size());
    // A negative maxArgs lifts the upper bound: minArgs 1, maxArgs -1 accepts 1, 2 or 20
    // arguments, while minArgs 1, maxArgs 1 rejects 0 and 2.
    if (count < found->minArgs || (found->maxArgs >= 0 && count > found->maxArgs))
        throw HostError(QStringLiteral("Wrong number of arguments for %1.%2: %3 given")
                            .arg(className_, found->name)
                            .arg(count));
    return found->call(args);
}

// Shared lookup for reading and writing: null for an unknown name, otherwise the index count must
// match exactly before a pointer into indexedProperties_ is returned.
const BoundObject::IndexedProperty* BoundObject::indexed(const QString& name, const ValueList& indices) const
{
    const auto found = indexedProperties_.constFind(name.toLower());
    if (found == indexedProperties_.cend())
        return nullptr;
    // The default property (empty name) is shown as the bare class name, a named one as
    // "Class.Name", e.g. "TGrid.Cells takes 2 index(es), 1 given".
    if (indices.size() != found->indexCount)
        throw HostError(QStringLiteral("%1%2 takes %3 index(es), %4 given")
                            .arg(className_, found->name.isEmpty() ? QString() : QLatin1Char('.') + found->name)
                            .arg(found->indexCount)
                            .arg(indices.size()));
    return &*found;
}

std::optional<Value> BoundObject::indexedProperty(const QString& name, const ValueList& indices)
{
    const IndexedProperty* property = indexed(name, indices);
    if (!property)
        return std::nullopt;
    return property->get(indices);
}

bool BoundObject::setIndexedProperty(const QString& name, const ValueList& indices, const Value& value)
{
    const IndexedProperty* property = indexed(name, indices);
    if (!property)
        return false;
    // Same read-only rule as setProperty, checked only after the index count has been validated.
    if (!property->set)
        throw HostError(QStringLiteral("Property '%1' of %2 is read-only").arg(property->name, className_));
    property->set(indices, value);
    return true;
}

} // namespace kb::script
