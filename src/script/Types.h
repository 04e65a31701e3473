#pragma once

#include "script/Conversions.h"
#include "script/HostObject.h"

#include <memory>
#include <vector>

namespace kb::script::detail {

struct TypeSpec;
using TypeRef = std::shared_ptr<const TypeSpec>;

struct RecordField {
    QString name;
    TypeRef type;
};

// A declared type: a simple one, an array (static with its bounds, or
// dynamic from 0) or a record with its fields.
struct TypeSpec {
    enum class Kind { Simple, Array, Record };
    Kind kind = Kind::Simple;
    VarType simple = VarType::Variant;
    QString name;
    bool dynamic = true;
    qint64 low = 0;
    qint64 high = -1;
    TypeRef element;
    std::vector<RecordField> fields;
    // What field values are converted with.
    FormatSettings formats;
    // The values a new value of the type holds, itself included: what a
    // declaration or SetLength costs.
    qint64 cells = 1;

    static TypeRef simpleType(VarType type);
    // The variable type a slot of this type is stored with.
    VarType storage() const { return kind == Kind::Simple ? simple : VarType::Variant; }
    bool isComposite() const { return kind != Kind::Simple; }
    // The field's index, -1 when the record has none of that name.
    int fieldIndex(const QString& name) const;
};

// What a new variable of the type holds: 0, '', an array of its length, a record of defaults.
Value newValueOf(const TypeRef& type);
// A value as a variable of the type keeps it: converted when simple, records copied.
Value valueFor(const TypeSpec* type, Value value, const FormatSettings& formats);
// Records are values: assigning one copies it (and the records inside arrays).
Value ownedCopy(Value value);

// More values than this in one declaration or SetLength are surely a mistake.
constexpr qint64 kMaxCells = 1'000'000;

// The object a record variable holds.
class RecordObject final : public HostObject {
public:
    RecordObject(TypeRef type, std::vector<Value> fields) : type_(std::move(type)), fields_(std::move(fields)) {}

    QString className() const override { return type_->name; }
    std::optional<Value> property(const QString& name) override;
    bool setProperty(const QString& name, const Value& value) override;
    std::optional<Value> callMethod(const QString&, const ValueList&) override { return std::nullopt; }
    std::optional<Value> indexedProperty(const QString& name, const ValueList& indices) override;
    bool setIndexedProperty(const QString& name, const ValueList& indices, const Value& value) override;

    std::shared_ptr<RecordObject> copy() const;

private:
    int field(const QString& name) const;

    TypeRef type_;
    std::vector<Value> fields_;
};

// An element of an array by a script's index; throws HostError out of range.
qsizetype arrayPosition(const ValueList& items, qint64 index, qint64 low);

} // namespace kb::script::detail
