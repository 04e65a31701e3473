/*
 * Offers a QObject to scripts by mapping script member names, matched without regard to case, onto
 * Qt meta-object properties and public methods. Each lookup tries the adapter's own member table
 * before the common one, and Left, Top, Width and Height go through the geometry rectangle when
 * the object has one. A name matching no property falls back to a descendant with that object
 * name, wrapped in turn through the registered factories. Script values are converted to the Qt
 * type a property or parameter expects, and a failed conversion or a rejected write ends in a
 * HostError.
 */
#include "script/QObjectAdapter.h"

#include "script/HostError.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QRect>
#include <array>

namespace kb::script {

namespace {

// The members of controls that forms' scripts use; a Delphi name may stand
// for several Qt properties, tried in order.
const ScriptMembers& commonMembers()
{
    // Built once, on first call. Each property entry is a script name, a Qt property name and
    // whether scripts may write it; a script name listed more than once, such as Caption, gives
    // alternatives tried in this order against the properties the object really has.
    static const ScriptMembers members{
        {
            {"Caption", "text", true},        {"Caption", "title", true},       {"Caption", "windowTitle", true},
            {"Text", "text", true},           {"Text", "plainText", true},      {"Text", "currentText", true},
            {"ItemIndex", "currentIndex", true}, {"ItemIndex", "currentRow", true},
            {"Hint", "toolTip", true},        {"Enabled", "enabled", true},     {"Visible", "visible", true},
            {"Checked", "checked", true},     {"ReadOnly", "readOnly", true},   {"MaxLength", "maxLength", true},
            {"Value", "value", true},         {"Date", "date", true},
            {"Name", "objectName", false},    {"Count", "count", false},        {"Focused", "focus", false},
        },
        {
            {"Clear", "clear"},   {"SetFocus", "setFocus"}, {"Show", "show"},           {"Hide", "hide"},
            {"Close", "close"},   {"SelectAll", "selectAll"}, {"Repaint", "repaint"},
        },
    };
    return members;
}

// Gives 0 to 3 for left, top, width and height, the order of the values and setters it indexes in
// property and setProperty, or -1 for any other name; callers lower-case the name first.
int geometryPart(const QString& lowerName)
{
    static const QStringList parts = {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("width"),
                                      QStringLiteral("height")};
    return int(parts.indexOf(lowerName));
}

// Matches regardless of case; propertyCount includes inherited properties, so a property declared
// in a base class is found too.
int propertyIndex(const QMetaObject* meta, const QString& name)
{
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Tries Qt's exact, case-sensitive recursive search first, then scans every descendant for a
// case-insensitive match, taking the first in findChildren's order.
QObject* descendantNamed(QObject& parent, const QString& name)
{
    if (QObject* exact = parent.findChild<QObject*>(name))
        return exact;
    const QList<QObject*> all = parent.findChildren<QObject*>();
    for (QObject* child : all) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

// A QVariant target takes the variant as it is, and an invalid variant becomes a value of the
// target type in its default state; everything else goes through QVariant::convert. what names the
// target in the error messages.
QVariant convertedTo(const Value& value, QMetaType type, const QString& what)
{
    QVariant variant = value.toVariant();
    if (type.id() == QMetaType::QVariant)
        return variant;
    if (!variant.isValid())
        return QVariant(type);
    // Qt would read any text as true; a script must say True or False.
    if (type.id() == QMetaType::Bool && !value.isBoolean())
        throw HostError(QStringLiteral("%1 cannot take a value of type %2").arg(what, value.typeName()));
    if (!variant.convert(type))
        throw HostError(QStringLiteral("%1 cannot take a value of type %2").arg(what, value.typeName()));
    return variant;
}

} // namespace

// The name is kept now so that errors and className can still name the object after it has been
// destroyed; own must outlive the adapter.
QObjectAdapter::QObjectAdapter(QObject* object, const ScriptMembers* own)
    : object_(object), name_(object->objectName()), own_(own)
{
}

namespace {

// A function-local static, created on first use and shared by every call of wrap in the process.
QList<QObjectAdapter::Factory>& factories()
{
    static QList<QObjectAdapter::Factory> registered;
    return registered;
}

} // namespace

void QObjectAdapter::registerFactory(Factory factory)
{
    factories().append(std::move(factory));
}

// Factories are asked in registration order and the first non-null adapter wins; only an object
// that no factory claims gets the plain adapter, with no own members.
std::shared_ptr<QObjectAdapter> QObjectAdapter::wrap(QObject* object)
{
    if (!object)
        return nullptr;
    for (const Factory& factory : factories())
        if (auto adapter = factory(object))
            return adapter;
    return std::make_shared<QObjectAdapter>(object);
}

// Every member access goes through this: the QPointer turns null once the QObject is destroyed, so
// a script holding an adapter to a closed form gets a HostError naming the object rather than
// touching it.
QObject& QObjectAdapter::live() const
{
    if (!object_)
        throw HostError(QStringLiteral("The object '%1' no longer exists").arg(name_));
    return *object_;
}

// After deletion the saved object name takes the class name's place. Otherwise any namespace is
// stripped, e.g. "ns::MyForm" gives "MyForm", and a name without ':' is kept whole because
// lastIndexOf gives -1.
QString QObjectAdapter::className() const
{
    if (!object_)
        return name_;
    const QString qualified = QString::fromLatin1(object_->metaObject()->className());
    return qualified.mid(qualified.lastIndexOf(QLatin1Char(':')) + 1);
}

// Collects the Qt names mapped to the script name, own table first, in order; writable ends up as
// the flag of the last entry matched. Gives nullopt when neither table knows the name.
std::optional<QStringList> QObjectAdapter::qtPropertiesFor(const QString& name, bool* writable) const
{
    QStringList qtNames;
    for (const ScriptMembers* members : {own_, &commonMembers()}) {
        if (!members)
            continue;
        for (const ScriptMembers::Property& property : members->properties) {
            if (name.compare(QLatin1String(property.name), Qt::CaseInsensitive) != 0)
                continue;
            qtNames << QString::fromLatin1(property.qtName);
            *writable = property.writable;
        }
    }
    if (qtNames.isEmpty())
        return std::nullopt;
    return qtNames;
}

// Tried in this order: a geometry part, then a mapped Qt property, then a descendant. The geometry
// route needs a geometry property, so Left on an object without one falls through to the tables
// and the children.
std::optional<Value> QObjectAdapter::property(const QString& name)
{
    QObject& object = live();
    const int part = geometryPart(name.toLower());
    if (part >= 0 && propertyIndex(object.metaObject(), QStringLiteral("geometry")) >= 0) {
        const QRect rect = object.property("geometry").toRect();
        const int values[] = {rect.x(), rect.y(), rect.width(), rect.height()};
        return Value(values[part]);
    }
    bool writable = false;
    // The first mapped Qt name the object really has is read; e.g. Caption on an object with a
    // title property but no text property reads title.
    for (const QString& qtName : qtPropertiesFor(name, &writable).value_or(QStringList())) {
        const int index = propertyIndex(object.metaObject(), qtName);
        if (index >= 0)
            return Value::fromVariant(object.metaObject()->property(index).read(&object));
    }
    if (QObject* child = descendantNamed(object, name))
        return Value(ObjectRef(wrap(child)));
    return std::nullopt;
}

// Gives false when the name maps to no property the object has; unlike property, it never falls
// back to descendants.
bool QObjectAdapter::setProperty(const QString& name, const Value& value)
{
    QObject& object = live();
    const QString what = QStringLiteral("Property '%1' of %2").arg(name, className());
    const int part = geometryPart(name.toLower());
    if (part >= 0 && propertyIndex(object.metaObject(), QStringLiteral("geometry")) >= 0) {
        QRect rect = object.property("geometry").toRect();
        // The value is converted to int before the rectangle changes. Setting Width to 200 on
        // (10,20,100,50) gives (10,20,200,50); Left uses moveLeft, so the width is kept and the
        // rectangle is moved, not stretched.
        const int number = convertedTo(value, QMetaType::fromType<int>(), what).toInt();
        const std::array<void (QRect::*)(int), 4> moves = {&QRect::moveLeft, &QRect::moveTop, &QRect::setWidth,
                                                           &QRect::setHeight};
        (rect.*moves[std::size_t(part)])(number);
        // The whole rectangle is written back, since the geometry property holds all four parts
        // together.
        object.setProperty("geometry", rect);
        return true;
    }
    bool writable = false;
    for (const QString& qtName : qtPropertiesFor(name, &writable).value_or(QStringList())) {
        const int index = propertyIndex(object.metaObject(), qtName);
        if (index < 0)
            continue;
        const QMetaProperty property = object.metaObject()->property(index);
        // A write needs both the table entry's flag and Qt's own writability. The first mapped
        // property that exists decides the outcome, and later alternatives are not tried.
        if (!writable || !property.isWritable())
            throw HostError(QStringLiteral("%1 is read-only").arg(what));
        if (!property.write(&object, convertedTo(value, property.metaType(), what)))
            throw HostError(QStringLiteral("%1 did not accept the value").arg(what));
        return true;
    }
    return false;
}

// The script name selects one Qt method name, the first match with the own table searched first.
// The first public overload that is neither a signal nor a constructor and takes exactly as many
// parameters as there are arguments is invoked. Gives nullopt when the name is unmapped or no
// overload fits both name and count.
std::optional<Value> QObjectAdapter::callMethod(const QString& name, const ValueList& args)
{
    QObject& object = live();
    QByteArray qtName;
    for (const ScriptMembers* members : {own_, &commonMembers()}) {
        for (const ScriptMembers::Method& method : members ? members->methods : QList<ScriptMembers::Method>()) {
            if (qtName.isEmpty() && name.compare(QLatin1String(method.name), Qt::CaseInsensitive) == 0)
                qtName = method.qtName;
        }
    }
    if (qtName.isEmpty())
        return std::nullopt;
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal
            || method.methodType() == QMetaMethod::Constructor || method.parameterCount() != args.size()
            || method.name() != qtName)
            continue;
        // QMetaMethod::invoke takes at most ten arguments.
        if (args.size() > 10)
            throw HostError(QStringLiteral("Too many arguments for %1.%2").arg(className(), name));
        // converted keeps the argument values alive while passed points into them; unused slots
        // keep default QGenericArguments, which invoke treats as arguments not given.
        std::array<QVariant, 10> converted;
        std::array<QGenericArgument, 10> passed;
        for (int a = 0; a < int(args.size()); ++a) {
            const QMetaType type = method.parameterMetaType(a);
            converted[a] = convertedTo(args[a], type,
                                       QStringLiteral("Argument %1 of %2.%3").arg(a + 1).arg(className(), name));
            // A QVariant parameter receives the variant itself; any other type receives a pointer
            // to the variant's stored data, labelled with the parameter's type name.
            passed[a] = type.id() == QMetaType::QVariant
                            ? QGenericArgument("QVariant", &converted[a])
                            : QGenericArgument(type.name(), converted[a].constData());
        }
        const QMetaType returnType = method.returnMetaType();
        // invoke writes the return value into storage it is given, so a typed return needs result
        // to hold a value of that type beforehand; a QVariant return is written straight into
        // result, and a void method leaves it invalid.
        QVariant result = returnType.id() == QMetaType::Void || returnType.id() == QMetaType::QVariant
                              ? QVariant()
                              : QVariant(returnType);
        QGenericReturnArgument returned;
        if (returnType.id() == QMetaType::QVariant)
            returned = QGenericReturnArgument("QVariant", &result);
        else if (returnType.id() != QMetaType::Void)
            returned = QGenericReturnArgument(returnType.name(), result.data());
        if (!method.invoke(&object, Qt::DirectConnection, returned, passed[0], passed[1], passed[2], passed[3],
                           passed[4], passed[5], passed[6], passed[7], passed[8], passed[9]))
            throw HostError(QStringLiteral("%1.%2 could not be called").arg(className(), name));
        return Value::fromVariant(result);
    }
    return std::nullopt;
}

} // namespace kb::script
