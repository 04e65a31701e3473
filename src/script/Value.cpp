/*
 * Implements the script value variant. Checked accessors throw HostError naming both the wanted
 * and the found type, arrays are shared until mutableArray detaches them, and equality and
 * conversion to and from QVariant serve hosts. Date-times are held as fractional days since
 * kDayZero. They become QDateTime by date plus time of day.
 */
#include "script/Value.h"

#include "script/HostError.h"
#include "script/QObjectAdapter.h"

#include <cmath>
#include <limits>

namespace kb::script {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMillisecondsPerDay = 86400000.0;

// Marked noreturn, so the accessors below need no return after it.
[[noreturn]] void wrongType(const Value& value, Value::Type wanted)
{
    throw HostError(QStringLiteral("Type mismatch: %1 expected but %2 found")
                        .arg(Value::typeName(wanted), value.typeName()));
}

} // namespace

QDateTime DateTime::toQDateTime() const
{
    // Built from date and time of day rather than by adding milliseconds, so
    // that a daylight-saving change cannot move the clock time.
    auto wholeDays = qint64(std::floor(days));
    // Example: days 1.5 gives whole day 1 and 43200000 ms, which is 31.12.1899 12:00; days -0.25
    // floors to -1 with 0.75 left, which is 29.12.1899 18:00.
    auto milliseconds = qint64(std::llround((days - double(wholeDays)) * kMillisecondsPerDay));
    // A fraction just below 1 can round to a full day; it is carried into the next day's midnight,
    // which keeps the time within fromMSecsSinceStartOfDay's range.
    if (milliseconds >= qint64(kMillisecondsPerDay)) {
        ++wholeDays;
        milliseconds -= qint64(kMillisecondsPerDay);
    }
    return QDateTime(kDayZero.addDays(wholeDays), QTime::fromMSecsSinceStartOfDay(int(milliseconds)));
}

DateTime DateTime::fromQDateTime(const QDateTime& value)
{
    // The time of day is added as a positive fraction, matching the floor in toQDateTime for dates
    // before day zero.
    const double wholeDays = double(kDayZero.daysTo(value.date()));
    return DateTime{wholeDays + value.time().msecsSinceStartOfDay() / kMillisecondsPerDay};
}

Value::Value(ObjectRef object)
{
    // A null pointer leaves the value Null, so an Object value always holds a non-null pointer,
    // which operator== relies on.
    if (object)
        data_ = std::move(object);
}

bool Value::toBoolean() const
{
    if (const bool* value = std::get_if<bool>(&data_))
        return *value;
    wrongType(*this, Type::Boolean);
}

qint64 Value::toInteger() const
{
    if (const qint64* value = std::get_if<qint64>(&data_))
        return *value;
    wrongType(*this, Type::Integer);
}

double Value::toFloat() const
{
    // Only these three widen; text is not parsed into a number.
    switch (type()) {
    case Type::Float:
        return std::get<double>(data_);
    case Type::Integer:
        return double(std::get<qint64>(data_));
    case Type::DateTime:
        return std::get<DateTime>(data_).days;
    default:
        wrongType(*this, Type::Float);
    }
}

const QString& Value::toStringRef() const
{
    if (const QString* value = std::get_if<QString>(&data_))
        return *value;
    wrongType(*this, Type::String);
}

DateTime Value::toDateTime() const
{
    if (const DateTime* value = std::get_if<DateTime>(&data_))
        return *value;
    wrongType(*this, Type::DateTime);
}

const ObjectRef& Value::toObject() const
{
    static const ObjectRef none;
    const ObjectRef* value = std::get_if<ObjectRef>(&data_);
    return value ? *value : none;
}

const ValueList& Value::toArray() const
{
    if (const ArrayRef* value = std::get_if<ArrayRef>(&data_))
        return **value;
    wrongType(*this, Type::Array);
}

ValueList& Value::mutableArray()
{
    ArrayRef* items = std::get_if<ArrayRef>(&data_);
    if (!items)
        wrongType(*this, Type::Array);
    // Example: after b = a both hold one list, so the count is 2; b.mutableArray() gives b its own
    // copy and a is unchanged. The copied items still share their objects.
    if (items->use_count() > 1)
        *items = std::make_shared<ValueList>(**items);
    return **items;
}

bool Value::operator==(const Value& other) const
{
    if (type() != other.type())
        return false;
    // Arrays compare item by item through this operator, and objects compare by identity, not by
    // content.
    if (type() == Type::Array)
        return toArray() == other.toArray();
    if (type() == Type::Object)
        return toObject()->identity() == other.toObject()->identity();
    // Integer 1 and Float 1.0 are unequal because their types differ.
    return data_ == other.data_;
}

QVariant Value::toVariant() const
{
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Boolean:
        return std::get<bool>(data_);
    case Type::Integer:
        return qlonglong(std::get<qint64>(data_));
    case Type::Float:
        return std::get<double>(data_);
    case Type::String:
        return std::get<QString>(data_);
    case Type::DateTime:
        return std::get<DateTime>(data_).toQDateTime();
    case Type::Object: {
        // An object that wraps no QObject becomes an invalid QVariant.
        const auto* adapter = dynamic_cast<const QObjectAdapter*>(toObject().get());
        return adapter ? QVariant::fromValue(adapter->object()) : QVariant();
    }
    case Type::Array: {
        QVariantList items;
        for (const Value& item : toArray())
            items.append(item.toVariant());
        return items;
    }
    }
    return {};
}

Value Value::fromVariant(const QVariant& variant)
{
    if (!variant.isValid() || variant.isNull())
        return {};
    // Types that point to QObject carry their own type ids, so a flag catches them before the
    // switch, and they are wrapped in an adapter.
    if (variant.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return ObjectRef(QObjectAdapter::wrap(variant.value<QObject*>()));
    switch (variant.typeId()) {
    case QMetaType::Bool:
        return variant.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return qint64(variant.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        // Values above the qint64 maximum become a float rather than wrapping, e.g. 2^63 becomes
        // 9.223372036854776e18.
        if (variant.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return variant.toDouble();
        return qint64(variant.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return variant.toDouble();
    case QMetaType::QDateTime:
        return DateTime::fromQDateTime(variant.toDateTime());
    case QMetaType::QDate:
        // A date alone becomes midnight of that day, and a time alone becomes a fraction of day
        // zero.
        return DateTime::fromQDateTime(QDateTime(variant.toDate(), QTime(0, 0)));
    case QMetaType::QTime:
        return DateTime{variant.toTime().msecsSinceStartOfDay() / kMillisecondsPerDay};
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        ValueList items;
        for (const QVariant& item : variant.toList())
            items.append(fromVariant(item));
        return items;
    }
    default:
        // Any other type is taken as text when Qt can convert it; the rest throw with Qt's type
        // name.
        if (variant.canConvert<QString>())
            return variant.toString();
        throw HostError(QStringLiteral("Values of type %1 cannot be used in scripts")
                            .arg(QString::fromLatin1(variant.typeName())));
    }
}

QString Value::typeName(Type type)
{
    switch (type) {
    case Type::Null:
        return QStringLiteral("Null");
    case Type::Boolean:
        return QStringLiteral("Boolean");
    case Type::Integer:
        return QStringLiteral("Integer");
    case Type::Float:
        return QStringLiteral("Float");
    case Type::String:
        return QStringLiteral("String");
    case Type::DateTime:
        return QStringLiteral("TDateTime");
    case Type::Object:
        return QStringLiteral("Object");
    case Type::Array:
        return QStringLiteral("Array");
    }
    return {};
}

} // namespace kb::script
