/*
 * Builds and copies the values of declared script types and serves record fields to scripts.
 * newValueOf makes a declaration's starting value, valueFor shapes a value before a variable keeps
 * it, and RecordObject reads and writes fields through the HostObject interface, converting each
 * write with the field's TypeSpec. Records act as values: the storing paths here pass through
 * ownedCopy, while arrays keep sharing their list until mutableArray detaches it.
 */
#include "script/Types.h"

#include "script/HostError.h"

namespace kb::script::detail {

TypeRef TypeSpec::simpleType(VarType type)
{
    auto spec = std::make_shared<TypeSpec>();
    spec->simple = type;
    return spec;
}

// Linear and case-insensitive; if two fields differ only in case, the first one wins.
int TypeSpec::fieldIndex(const QString& name) const
{
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Value newValueOf(const TypeRef& spec)
{
    const TypeSpec& type = *spec;
    switch (type.kind) {
    case TypeSpec::Kind::Simple:
        return defaultValue(type.simple);
    case TypeSpec::Kind::Array: {
        ValueList items;
        // Dynamic arrays start empty. A static one gets high - low + 1 values, so bounds 1..3 give
        // three, and each is built by recursion so that nested records are distinct objects.
        if (!type.dynamic) {
            items.reserve(qsizetype(type.high - type.low + 1));
            for (qint64 i = type.low; i <= type.high; ++i)
                items.append(newValueOf(type.element));
        }
        return items;
    }
    case TypeSpec::Kind::Record: {
        std::vector<Value> fields;
        fields.reserve(type.fields.size());
        for (const RecordField& field : type.fields)
            fields.push_back(newValueOf(field.type));
        return Value(ObjectRef(std::make_shared<RecordObject>(spec, std::move(fields))));
    }
    }
    return {};
}

Value valueFor(const TypeSpec* type, Value value, const FormatSettings& formats)
{
    // Without a declared type the value is coerced as Variant; either way ownedCopy follows, so a
    // stored record is never the caller's own object.
    if (!type || type->kind == TypeSpec::Kind::Simple)
        return ownedCopy(coerce(std::move(value), type ? type->simple : VarType::Variant, formats));
    // Only being an array is checked; the elements and the length are not compared with the
    // declaration.
    if (type->kind == TypeSpec::Kind::Array && value.type() != Value::Type::Array)
        throw HostError(QStringLiteral("Type mismatch: array expected but %1 found").arg(value.typeName()));
    if (type->kind == TypeSpec::Kind::Record) {
        const auto* record = dynamic_cast<const RecordObject*>(value.toObject().get());
        // The class name must equal the type name exactly, case included, so any object other than
        // a record of that type fails.
        if (!record || record->className() != type->name)
            throw HostError(QStringLiteral("Type mismatch: %1 expected but %2 found")
                                .arg(type->name, record ? record->className() : value.typeName()));
    }
    return ownedCopy(std::move(value));
}

namespace {

// Arrays nested deeper than declared types go are variants built at run time;
// records are not looked for down there.
constexpr int kMaxCopyDepth = 64;

Value copyAt(Value value, int depth);

} // namespace

Value ownedCopy(Value value)
{
    return copyAt(std::move(value), 0);
}

namespace {

// Records are copied through RecordObject::copy, and other objects stay shared. Items before the
// first record or array are scalars and need no work. From that item on, the list is detached and
// every later item is copied. Past 64 levels the value is returned shared.
Value copyAt(Value value, int depth)
{
    if (value.type() == Value::Type::Object) {
        if (const auto* record = dynamic_cast<const RecordObject*>(value.toObject().get()))
            return Value(ObjectRef(record->copy()));
        return value;
    }
    if (value.type() != Value::Type::Array || depth >= kMaxCopyDepth)
        return value;
    const ValueList& items = value.toArray();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Value::Type itemType = items[i].type();
        if (itemType != Value::Type::Object && itemType != Value::Type::Array)
            continue;
        // The detach acts on this call's own Value and leaves the caller's list untouched; the
        // loop breaks right after, so items is not read again once the list may have moved.
        ValueList& own = value.mutableArray();
        for (qsizetype j = i; j < own.size(); ++j)
            own[j] = copyAt(own[j], depth + 1);
        break;
    }
    return value;
}

} // namespace

qsizetype arrayPosition(const ValueList& items, qint64 index, qint64 low)
{
    // Example: low 1 with three items and index 4 gives position 3, which raises 'Index 4 out of
    // bounds (1..3)'.
    const qint64 position = index - low;
    if (position < 0 || position >= items.size())
        throw HostError(QStringLiteral("Index %1 out of bounds (%2..%3)").arg(index).arg(low).arg(low + items.size() - 1));
    return qsizetype(position);
}

int RecordObject::field(const QString& name) const
{
    const int index = type_->fieldIndex(name);
    if (index < 0)
        throw HostError(QStringLiteral("%1 has no field '%2'").arg(type_->name, name));
    return index;
}

// Unknown names give nullopt here, and false in setProperty, where field() would throw.
std::optional<Value> RecordObject::property(const QString& name)
{
    const int index = type_->fieldIndex(name);
    if (index < 0)
        return std::nullopt;
    return fields_[std::size_t(index)];
}

bool RecordObject::setProperty(const QString& name, const Value& value)
{
    const int index = type_->fieldIndex(name);
    if (index < 0)
        return false;
    // Converted to the field's declared type with the record's formats; a record assigned to a
    // field is copied.
    fields_[std::size_t(index)] = valueFor(type_->fields[std::size_t(index)].type.get(), value, type_->formats);
    return true;
}

std::optional<Value> RecordObject::indexedProperty(const QString& name, const ValueList& indices)
{
    const int index = field(name);
    const TypeSpec& type = *type_->fields[std::size_t(index)].type;
    const Value& items = fields_[std::size_t(index)];
    // Only fields declared as arrays take an index, and exactly one; it is shifted by the declared
    // low bound.
    if (type.kind != TypeSpec::Kind::Array || indices.size() != 1)
        throw HostError(QStringLiteral("Field '%1' of %2 is no array").arg(name, type_->name));
    return items.toArray()[arrayPosition(items.toArray(), indices[0].toInteger(), type.low)];
}

bool RecordObject::setIndexedProperty(const QString& name, const ValueList& indices, const Value& value)
{
    const int index = field(name);
    const TypeSpec& type = *type_->fields[std::size_t(index)].type;
    if (type.kind != TypeSpec::Kind::Array || indices.size() != 1)
        throw HostError(QStringLiteral("Field '%1' of %2 is no array").arg(name, type_->name));
    // The list is copied first when another value shares it, so the write is not seen through
    // other variables.
    ValueList& items = fields_[std::size_t(index)].mutableArray();
    items[arrayPosition(items, indices[0].toInteger(), type.low)] = valueFor(type.element.get(), value, type_->formats);
    return true;
}

// Each field passes through ownedCopy, so records inside fields or arrays are duplicated too; the
// TypeSpec itself stays shared.
std::shared_ptr<RecordObject> RecordObject::copy() const
{
    std::vector<Value> fields;
    fields.reserve(fields_.size());
    for (const Value& field : fields_)
        fields.push_back(ownedCopy(field));
    return std::make_shared<RecordObject>(type_, std::move(fields));
}

} // namespace kb::script::detail
