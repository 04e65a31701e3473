#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <variant>

namespace kb::script {

class HostObject;
class Value;

using ObjectRef = std::shared_ptr<HostObject>;
using ValueList = QList<Value>;

// A point in time as scripts count it: days since 30.12.1899, the fraction
// being the time of day, so that "Now + 1" is tomorrow at the same hour.
struct DateTime {
    double days = 0;

    static DateTime fromQDateTime(const QDateTime& value);
    // Rounded to the millisecond.
    QDateTime toQDateTime() const;
    bool operator==(const DateTime&) const = default;
};

// The variant every script value is: null, boolean, integer, float, text,
// date-time, a host object, or an open array (the "[a, b]" of Format).
// Conversions that cannot be made throw HostError with a text that names the
// value, so the engine can report it at the script's line.
class Value {
public:
    enum class Type { Null, Boolean, Integer, Float, String, DateTime, Object, Array };

    Value() = default;
    // Integers, the common case in loops, are copied without visiting the variant.
    Value(const Value& other) { assignFrom(other); }
    Value(Value&& other) noexcept { assignFrom(std::move(other)); }
    Value& operator=(const Value& other)
    {
        assignFrom(other);
        return *this;
    }
    Value& operator=(Value&& other) noexcept
    {
        assignFrom(std::move(other));
        return *this;
    }
    ~Value() = default;

    Value(bool value) : data_(value) {}
    Value(int value) : data_(qint64(value)) {}
    Value(qint64 value) : data_(value) {}
    Value(double value) : data_(value) {}
    Value(QString value) : data_(std::move(value)) {}
    Value(const char16_t* value) : data_(QString::fromUtf16(value)) {}
    // A plain char pointer would silently become a boolean.
    Value(const char*) = delete;
    Value(DateTime value) : data_(value) {}
    Value(ObjectRef object);
    Value(ValueList items) : data_(std::make_shared<ValueList>(std::move(items))) {}

    Type type() const { return Type(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isNumber() const { return type() == Type::Integer || type() == Type::Float; }

    // Exact access: the value must already be of that type (else HostError).
    bool toBoolean() const;
    qint64 toInteger() const;
    // Integers and date-times widen to a float.
    double toFloat() const;
    const QString& toStringRef() const;
    DateTime toDateTime() const;
    // Null when the value is no object.
    const ObjectRef& toObject() const;
    const ValueList& toArray() const;
    // The items to change in place; a copy first when another value shares them.
    ValueList& mutableArray();

    bool isBoolean() const { return type() == Type::Boolean; }
    bool isInteger() const { return type() == Type::Integer; }
    qint64 integerUnchecked() const { return *std::get_if<qint64>(&data_); }
    // An integer in place of whatever the value held.
    void setInteger(qint64 value)
    {
        if (qint64* own = std::get_if<qint64>(&data_))
            *own = value;
        else
            data_.template emplace<qint64>(value);
    }

    // For hosts and results shown to people: null is an invalid QVariant,
    // date-times are QDateTime, objects their QObject when they wrap one.
    QVariant toVariant() const;
    static Value fromVariant(const QVariant& variant);

    // The name of the type in messages ("Integer", "String", ...).
    static QString typeName(Type type);
    QString typeName() const { return typeName(type()); }

    // Same type and content; objects are equal when they are the same object.
    bool operator==(const Value& other) const;

private:
    template <typename Other>
    void assignFrom(Other&& other)
    {
        if (const qint64* integer = std::get_if<qint64>(&other.data_)) {
            if (qint64* own = std::get_if<qint64>(&data_))
                *own = *integer;
            else
                data_.template emplace<qint64>(*integer);
        } else {
            data_ = std::forward<Other>(other).data_;
        }
    }

    using ArrayRef = std::shared_ptr<ValueList>;
    std::variant<std::monostate, bool, qint64, double, QString, DateTime, ObjectRef, ArrayRef> data_;
};

} // namespace kb::script
