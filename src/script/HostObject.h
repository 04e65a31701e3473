#pragma once

#include "script/Value.h"

#include <QHash>
#include <functional>
#include <optional>

namespace kb::script {

// An object of the program that scripts reach by name ("TFSDM", a form, a
// dataset, a field). Member names arrive as the script wrote them; matching
// is case-insensitive. Failures throw HostError (or any std::exception).
class HostObject {
public:
    virtual ~HostObject() = default;

    // Shown in messages about the object ("TFSDM", "TDDSet").
    virtual QString className() const = 0;
    // nullopt when the object has no property of that name.
    virtual std::optional<Value> property(const QString& name) = 0;
    // false when the object has no property of that name.
    virtual bool setProperty(const QString& name, const Value& value) = 0;
    // nullopt when the object has no method of that name.
    virtual std::optional<Value> callMethod(const QString& name, const ValueList& args) = 0;
    // What "=" compares: two wrappers of the same program object are equal.
    virtual const void* identity() const { return this; }

    // Indexed properties ("Cells[c, r]", "Strings[i]"); an empty name is the
    // default property that "Obj[i]" reads. nullopt / false when there is none.
    virtual std::optional<Value> indexedProperty(const QString& name, const ValueList& indices);
    virtual bool setIndexedProperty(const QString& name, const ValueList& indices, const Value& value);
};

// A host object assembled from functions: the usual way for the program to
// offer one of its own objects to scripts.
//
//   auto db = std::make_shared<BoundObject>("TZenvaroDB");
//   db->addMethod("Execute", 1, 1, [&](const ValueList& a) { run(a[0].toStringRef()); return Value(); });
class BoundObject : public HostObject {
public:
    using Getter = std::function<Value()>;
    using Setter = std::function<void(const Value&)>;
    using Method = std::function<Value(const ValueList& args)>;
    using IndexedGetter = std::function<Value(const ValueList& indices)>;
    using IndexedSetter = std::function<void(const ValueList& indices, const Value&)>;

    explicit BoundObject(QString className) : className_(std::move(className)) {}

    // A property without setter is read-only.
    BoundObject& addProperty(const QString& name, Getter get, Setter set = {});
    // An empty name makes it the default property; without setter it is read-only.
    BoundObject& addIndexedProperty(const QString& name, int indexCount, IndexedGetter get, IndexedSetter set = {});
    // maxArgs -1 takes any number of arguments from minArgs up.
    BoundObject& addMethod(const QString& name, int minArgs, int maxArgs, Method method);

    QString className() const override { return className_; }
    std::optional<Value> property(const QString& name) override;
    bool setProperty(const QString& name, const Value& value) override;
    std::optional<Value> callMethod(const QString& name, const ValueList& args) override;
    std::optional<Value> indexedProperty(const QString& name, const ValueList& indices) override;
    bool setIndexedProperty(const QString& name, const ValueList& indices, const Value& value) override;

private:
    struct IndexedProperty {
        QString name;
        int indexCount = 1;
        IndexedGetter get;
        IndexedSetter set;
    };
    const IndexedProperty* indexed(const QString& name, const ValueList& indices) const;

    struct Property {
        QString name;
        Getter get;
        Setter set;
    };
    struct MethodEntry {
        QString name;
        int minArgs = 0;
        int maxArgs = 0;
        Method call;
    };

    QString className_;
    QHash<QString, Property> properties_;
    QHash<QString, MethodEntry> methods_;
    QHash<QString, IndexedProperty> indexedProperties_;
};

} // namespace kb::script
