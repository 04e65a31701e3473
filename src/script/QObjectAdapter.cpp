#include "script/QObjectAdapter.h"

#include "script/HostError.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QRect>
#include <array>

namespace kb::script {

namespace {

// Qt properties tried, in order, for a Delphi property name.
QStringList qtNamesFor(const QString& lowerName)
{
    if (lowerName == QLatin1String("caption"))
        return {QStringLiteral("text"), QStringLiteral("title"), QStringLiteral("windowTitle")};
    if (lowerName == QLatin1String("text"))
        return {QStringLiteral("text"), QStringLiteral("plainText"), QStringLiteral("currentText")};
    if (lowerName == QLatin1String("itemindex"))
        return {QStringLiteral("currentIndex"), QStringLiteral("currentRow")};
    if (lowerName == QLatin1String("hint"))
        return {QStringLiteral("toolTip")};
    if (lowerName == QLatin1String("name"))
        return {QStringLiteral("objectName")};
    return {lowerName};
}

int geometryPart(const QString& lowerName)
{
    static const QStringList parts = {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("width"),
                                      QStringLiteral("height")};
    return int(parts.indexOf(lowerName));
}

int propertyIndex(const QMetaObject* meta, const QString& name)
{
    for (int i = 0; i < meta->propertyCount(); ++i) {
        if (QString::fromLatin1(meta->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArray dynamicPropertyName(const QObject& object, const QString& name)
{
    for (const QByteArray& candidate : object.dynamicPropertyNames()) {
        if (QString::fromLatin1(candidate).compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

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

QObjectAdapter::QObjectAdapter(QObject* object) : object_(object), name_(object->objectName()) {}

namespace {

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

std::shared_ptr<QObjectAdapter> QObjectAdapter::wrap(QObject* object)
{
    if (!object)
        return nullptr;
    for (const Factory& factory : factories())
        if (auto adapter = factory(object))
            return adapter;
    return std::make_shared<QObjectAdapter>(object);
}

QObject& QObjectAdapter::live() const
{
    if (!object_)
        throw HostError(QStringLiteral("The object '%1' no longer exists").arg(name_));
    return *object_;
}

QString QObjectAdapter::className() const
{
    return object_ ? QString::fromLatin1(object_->metaObject()->className()) : name_;
}

std::optional<Value> QObjectAdapter::property(const QString& name)
{
    QObject& object = live();
    const QString lower = name.toLower();
    const int part = geometryPart(lower);
    if (part >= 0 && propertyIndex(object.metaObject(), QStringLiteral("geometry")) >= 0) {
        const QRect rect = object.property("geometry").toRect();
        const int values[] = {rect.x(), rect.y(), rect.width(), rect.height()};
        return Value(values[part]);
    }
    for (const QString& qtName : qtNamesFor(lower)) {
        const int index = propertyIndex(object.metaObject(), qtName);
        if (index >= 0)
            return Value::fromVariant(object.metaObject()->property(index).read(&object));
        const QByteArray dynamicName = dynamicPropertyName(object, qtName);
        if (!dynamicName.isEmpty())
            return Value::fromVariant(object.property(dynamicName.constData()));
    }
    if (QObject* child = descendantNamed(object, name))
        return Value(ObjectRef(wrap(child)));
    return std::nullopt;
}

bool QObjectAdapter::setProperty(const QString& name, const Value& value)
{
    QObject& object = live();
    const QString lower = name.toLower();
    const QString what = QStringLiteral("Property '%1' of %2").arg(name, className());
    const int part = geometryPart(lower);
    if (part >= 0 && propertyIndex(object.metaObject(), QStringLiteral("geometry")) >= 0) {
        QRect rect = object.property("geometry").toRect();
        const int number = convertedTo(value, QMetaType::fromType<int>(), what).toInt();
        const std::array<void (QRect::*)(int), 4> moves = {&QRect::moveLeft, &QRect::moveTop, &QRect::setWidth,
                                                           &QRect::setHeight};
        (rect.*moves[std::size_t(part)])(number);
        object.setProperty("geometry", rect);
        return true;
    }
    for (const QString& qtName : qtNamesFor(lower)) {
        const int index = propertyIndex(object.metaObject(), qtName);
        if (index >= 0) {
            const QMetaProperty property = object.metaObject()->property(index);
            if (!property.isWritable())
                throw HostError(QStringLiteral("%1 is read-only").arg(what));
            if (!property.write(&object, convertedTo(value, property.metaType(), what)))
                throw HostError(QStringLiteral("%1 did not accept the value").arg(what));
            return true;
        }
        const QByteArray dynamicName = dynamicPropertyName(object, qtName);
        if (!dynamicName.isEmpty()) {
            object.setProperty(dynamicName.constData(), value.toVariant());
            return true;
        }
    }
    return false;
}

std::optional<Value> QObjectAdapter::callMethod(const QString& name, const ValueList& args)
{
    QObject& object = live();
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal
            || method.methodType() == QMetaMethod::Constructor || method.parameterCount() != args.size()
            || QString::fromLatin1(method.name()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // QMetaMethod::invoke takes at most ten arguments.
        if (args.size() > 10)
            throw HostError(QStringLiteral("Too many arguments for %1.%2").arg(className(), name));
        std::array<QVariant, 10> converted;
        std::array<QGenericArgument, 10> passed;
        for (int a = 0; a < int(args.size()); ++a) {
            const QMetaType type = method.parameterMetaType(a);
            converted[a] = convertedTo(args[a], type,
                                       QStringLiteral("Argument %1 of %2.%3").arg(a + 1).arg(className(), name));
            passed[a] = type.id() == QMetaType::QVariant
                            ? QGenericArgument("QVariant", &converted[a])
                            : QGenericArgument(type.name(), converted[a].constData());
        }
        const QMetaType returnType = method.returnMetaType();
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
