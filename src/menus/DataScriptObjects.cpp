/*
 * Gives scripts access to the data layer. DataSetAdapter and ConnectionAdapter, created by a
 * factory registered with QObjectAdapter, add script-style properties and methods on top of the
 * generic QObject members. Fields, parameters and SQL lines are handed out as bound objects that
 * find their target again at every access through a QPointer, so a script that outlives its
 * dataset gets a HostError. Dataset failures reach the script as EDatabaseError.
 * systemDataModuleObject exposes the system data module's connections, queries and user details,
 * and registers the factory first.
 */
#include "menus/DataScriptObjects.h"

#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "script/HostError.h"
#include "script/HostObject.h"
#include "script/StringList.h"
#include "session/TFSDM.h"

namespace kb::menus {

using script::BoundObject;
using script::HostError;
using script::ObjectRef;
using script::Value;
using script::ValueList;

namespace {

bool is(const QString& name, const char* expected)
{
    // Member names are matched without regard to case, so "fieldbyname" and "FieldByName" are the
    // same.
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// A field is looked up by name at every use: a dataset makes its fields anew
// when it opens, so a reference held over a reopen stays valid.
ObjectRef fieldObject(QPointer<data::DataSet> owner, const QString& fieldName)
{
    auto field = std::make_shared<BoundObject>(QStringLiteral("TField"));
    // The field is found by name again at each access, through the dataset as it is at that
    // moment.
    const auto resolve = [owner, fieldName]() -> data::Field& {
        if (!owner)
            throw HostError(QStringLiteral("The dataset of field '%1' no longer exists").arg(fieldName));
        return owner->fieldByName(fieldName);
    };
    // Value, AsString and all the typed As* properties share the same setter. Only the getters
    // convert, and the field itself converts on setValue.
    field->addProperty(
        QStringLiteral("Value"), [resolve] { return Value::fromVariant(resolve().value()); },
        [resolve](const Value& value) { resolve().setValue(value.toVariant()); });
    field->addProperty(
        QStringLiteral("AsString"), [resolve] { return Value(resolve().asString()); },
        [resolve](const Value& value) { resolve().setValue(value.toVariant()); });
    const auto set = [resolve](const Value& value) { resolve().setValue(value.toVariant()); };
    field->addProperty(QStringLiteral("AsInteger"), [resolve] { return Value(qint64(resolve().asInteger())); }, set);
    field->addProperty(QStringLiteral("AsFloat"), [resolve] { return Value(resolve().asFloat()); }, set);
    field->addProperty(
        QStringLiteral("AsDateTime"),
        [resolve] {
            const QDateTime moment = resolve().asDateTime();
            // A null or invalid date and time gives a default script DateTime rather than an
            // error.
            return moment.isValid() ? Value(script::DateTime::fromQDateTime(moment)) : Value(script::DateTime{});
        },
        set);
    field->addProperty(QStringLiteral("AsBoolean"), [resolve] { return Value(resolve().asBoolean()); }, set);
    // IsNull and FieldName have no setter, so they are read-only.
    field->addProperty(QStringLiteral("IsNull"), [resolve] { return Value(resolve().isNull()); });
    field->addProperty(QStringLiteral("FieldName"), [resolve] { return Value(resolve().fieldName()); });
    return field;
}

// A query parameter ("ParamByName('ODANO').Value := ..."): read at every use.
ObjectRef paramObject(QPointer<data::DataSet> owner, const QString& paramName)
{
    auto param = std::make_shared<BoundObject>(QStringLiteral("TParameter"));
    const auto live = [owner, paramName]() -> data::DataSet& {
        if (!owner)
            throw HostError(QStringLiteral("The dataset of parameter '%1' no longer exists").arg(paramName));
        return *owner;
    };
    // All six names share one getter, so AsInteger and the rest return the raw parameter value
    // without conversion.
    const auto get = [live, paramName] { return Value::fromVariant(live().paramValue(paramName)); };
    const auto set = [live, paramName](const Value& value) { live().setParamValue(paramName, value.toVariant()); };
    for (const char* name : {"Value", "AsString", "AsInteger", "AsFloat", "AsDateTime", "AsBoolean"})
        param->addProperty(QString::fromLatin1(name), get, set);
    param->addProperty(QStringLiteral("Name"), [paramName] { return Value(paramName); });
    param->addMethod(QStringLiteral("Clear"), 0, 0, [live, paramName](const ValueList&) {
        // Clear sets the parameter to a null QVariant.
        live().setParamValue(paramName, QVariant());
        return Value();
    });
    return param;
}

// A failure of the data layer is an EDatabaseError to the script.
template <typename Run>
auto asDatabaseError(Run run) -> decltype(run())
{
    // Only DataSetError is translated. A HostError or any other exception passes through
    // unchanged.
    try {
        return run();
    } catch (const data::DataSetError& error) {
        throw HostError(error.text(), QStringLiteral("EDatabaseError"));
    }
}

QObject& liveObject(const script::QObjectAdapter& adapter)
{
    // Once the adapter no longer has an object, each member access raises a HostError.
    if (QObject* object = adapter.object())
        return *object;
    throw HostError(QStringLiteral("The object no longer exists"));
}

// The framework dataset's own settings; its branch settings follow the login
// and stay as the program set them.
const script::ScriptMembers& dataSetMembers()
{
    static const script::ScriptMembers members{
        {
            {"eTableName", "eTableName", true}, {"eFilter", "eFilter", true},   {"eFilterUser", "eFilterUser", true},
            {"eOrder", "eOrder", true},         {"eTop", "eTop", true},         {"eColumns", "eColumns", true},
            {"eDistinct", "eDistinct", true},   {"eNotClrCT", "eNotClrCT", true},
            {"eNotSetNumFZero", "eNotSetNumFZero", true},
            {"eFilterSube", "eFilterSube", false}, {"eSubeZorunlu", "eSubeZorunlu", false},
        },
        {},
    };
    return members;
}

ObjectRef adapterOf(QObject* object)
{
    // A null object gives an empty reference, which the script sees as nil.
    return object ? ObjectRef(script::QObjectAdapter::wrap(object)) : ObjectRef();
}

} // namespace

DataSetAdapter::DataSetAdapter(data::DataSet* dataSet) : QObjectAdapter(dataSet, &dataSetMembers()) {}

data::DataSet& DataSetAdapter::dataSet() const
{
    return static_cast<data::DataSet&>(liveObject(*this));
}

std::optional<Value> DataSetAdapter::property(const QString& name)
{
    return asDatabaseError([&] { return dataSetProperty(name); });
}

std::optional<Value> DataSetAdapter::callMethod(const QString& name, const ValueList& args)
{
    return asDatabaseError([&] { return dataSetMethod(name, args); });
}

std::optional<Value> DataSetAdapter::indexedProperty(const QString& name, const ValueList& indices)
{
    return asDatabaseError([&]() -> std::optional<Value> {
        data::DataSet& d = dataSet();
        // Only a single index is handled. Any other count falls through as an unknown indexed
        // property.
        if (indices.size() != 1)
            return std::nullopt;
        if (is(name, "Fields")) {
            const qint64 index = indices[0].toInteger();
            // For example, with 3 fields, index 3 raises "Field index 3 out of range (3 fields)".
            if (index < 0 || index >= d.fieldCount())
                throw HostError(QStringLiteral("Field index %1 out of range (%2 fields)").arg(index).arg(d.fieldCount()));
            // The field object is bound to the name at this index, so after a reopen it reaches
            // the field by that name, whatever its new position.
            return Value(fieldObject(&d, d.field(int(index)).fieldName()));
        }
        // An empty name stands for the default indexed property, so d['ODANO'] reads the same as
        // FieldValues['ODANO'].
        if (name.isEmpty() || is(name, "FieldValues"))
            return Value::fromVariant(d.fieldByName(indices[0].toStringRef()).value());
        return std::nullopt;
    });
}

bool DataSetAdapter::setIndexedProperty(const QString& name, const ValueList& indices, const Value& value)
{
    return asDatabaseError([&] {
        // Only FieldValues and the default property can be assigned. Assigning to Fields[i]
        // returns false.
        if (indices.size() != 1 || !(name.isEmpty() || is(name, "FieldValues")))
            return false;
        dataSet().fieldByName(indices[0].toStringRef()).setValue(value.toVariant());
        return true;
    });
}

ObjectRef DataSetAdapter::sqlLines()
{
    QPointer<data::DataSet> owner(&dataSet());
    const auto live = [owner]() -> data::DataSet& {
        if (!owner)
            throw HostError(QStringLiteral("The dataset no longer exists"));
        return *owner;
    };
    return std::make_shared<script::StringsObject>(
        QStringLiteral("TStrings"),
        [live] {
            const QString text = live().commandText();
            // An empty statement gives an empty list instead of a list holding one empty line.
            return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
        },
        [live](const QStringList& lines) {
            // A query whose statement changes is closed, as it no longer shows that statement.
            data::DataSet& d = live();
            if (d.active())
                d.close();
            // The lines are joined with '\n', the same separator the getter splits on.
            d.setCommandText(lines.join(QLatin1Char('\n')));
        });
}

std::optional<Value> DataSetAdapter::dataSetProperty(const QString& name)
{
    data::DataSet& d = dataSet();
    // The dataset's own names are checked first. Any other name falls back to the generic QObject
    // properties.
    if (is(name, "FieldCount"))
        return Value(d.fieldCount());
    if (is(name, "State"))
        return Value(int(d.state()));
    if (is(name, "Modified"))
        return Value(d.modified());
    if (is(name, "SQL"))
        return Value(sqlLines());
    if (is(name, "Eof"))
        return Value(d.eof());
    if (is(name, "Bof"))
        return Value(d.bof());
    if (is(name, "RecordCount"))
        return Value(d.recordCount());
    if (is(name, "Active"))
        return Value(d.active());
    if (is(name, "IsEmpty"))
        return Value(d.isEmpty());
    if (is(name, "RecNo"))
        return Value(d.recNo());
    return QObjectAdapter::property(name);
}

std::optional<Value> DataSetAdapter::dataSetMethod(const QString& name, const ValueList& args)
{
    data::DataSet& d = dataSet();
    if (is(name, "ParamByName")) {
        if (args.size() != 1)
            throw HostError(QStringLiteral("ParamByName takes one parameter name"));
        return Value(paramObject(&d, args[0].toStringRef()));
    }
    if (is(name, "Locate")) {
        // Locate('ODANO;KAT', VarArrayOf([...]), [loCaseInsensitive, loPartialKey])
        if (args.size() < 2 || args.size() > 3)
            throw HostError(QStringLiteral("Locate takes the field names, the values and the options"));
        QVariantList values;
        // A single value is wrapped in a one-item list; an array gives one value per field name.
        if (args[1].type() == Value::Type::Array)
            for (const Value& value : args[1].toArray())
                values.append(value.toVariant());
        else
            values.append(args[1].toVariant());
        data::LocateOptions options;
        if (args.size() == 3 && args[2].type() == Value::Type::Array) {
            for (const Value& option : args[2].toArray()) {
                // In the options array, 0 adds CaseInsensitive and 1 adds PartialKey. Other
                // values, and a third argument that is not an array, are ignored.
                if (option.toInteger() == 0)
                    options |= data::LocateOption::CaseInsensitive;
                else if (option.toInteger() == 1)
                    options |= data::LocateOption::PartialKey;
            }
        }
        return Value(d.locate(args[0].toStringRef(), values, options));
    }
    if (is(name, "Refresh")) {
        // Read the rows again and stay on the same row number where there still is one.
        const int row = d.recNo();
        d.close();
        d.open();
        if (!d.isEmpty() && row > 0)
            d.setRecNo(qMin(row, d.recordCount()));
        return Value();
    }
    if (is(name, "FieldByName")) {
        if (args.size() != 1)
            throw HostError(QStringLiteral("FieldByName takes one field name"));
        const QString fieldName = args[0].toStringRef();
        d.fieldByName(fieldName);  // an unknown field fails here, at the script's line
        return Value(fieldObject(&d, fieldName));
    }
    // The table below holds only methods without parameters, so a call with arguments goes
    // straight to the generic handler.
    if (!args.isEmpty())
        return QObjectAdapter::callMethod(name, args);
    using Action = void (data::DataSet::*)();
    // Script names map to parameterless DataSet members. Delete maps to deleteRecord.
    static const std::pair<const char*, Action> actions[] = {
        {"Open", &data::DataSet::open},     {"Close", &data::DataSet::close},
        {"First", &data::DataSet::first},   {"Last", &data::DataSet::last},
        {"Next", &data::DataSet::next},     {"Prior", &data::DataSet::prior},
        {"Edit", &data::DataSet::edit},     {"Insert", &data::DataSet::insert},
        {"Append", &data::DataSet::append}, {"Post", &data::DataSet::post},
        {"Cancel", &data::DataSet::cancel}, {"Delete", &data::DataSet::deleteRecord},
    };
    for (const auto& [actionName, action] : actions) {
        if (is(name, actionName)) {
            (d.*action)();
            return Value();
        }
    }
    // A name that is in neither the checks nor the table goes to the generic QObject methods.
    return QObjectAdapter::callMethod(name, args);
}

ConnectionAdapter::ConnectionAdapter(data::Connection* connection) : QObjectAdapter(connection) {}

data::Connection& ConnectionAdapter::connection() const
{
    return static_cast<data::Connection&>(liveObject(*this));
}

std::optional<Value> ConnectionAdapter::property(const QString& name)
{
    // Connected is the only property of its own; everything else is generic.
    if (is(name, "Connected"))
        return Value(connection().connected());
    return QObjectAdapter::property(name);
}

std::optional<Value> ConnectionAdapter::callMethod(const QString& name, const ValueList& args)
{
    if (is(name, "Execute")) {
        if (args.size() != 1)
            throw HostError(QStringLiteral("Execute takes one SQL text"));
        data::Connection& c = connection();
        // A negative affected-rows count is returned as 0, so a statement that reports no count
        // gives 0.
        c.execute(args[0].toStringRef());
        return Value(qint64(qMax(0LL, c.lastRecordsAffected())));
    }
    return QObjectAdapter::callMethod(name, args);
}

void registerDataScriptObjects()
{
    // The static is initialised once, so the factory is registered once per process however often
    // this is called.
    static const bool registered = [] {
        script::QObjectAdapter::registerFactory([](QObject* object) -> std::shared_ptr<script::QObjectAdapter> {
            // A DataSet is checked before a Connection, and any other object gets null from this
            // factory.
            if (auto* dataSet = qobject_cast<data::DataSet*>(object))
                return std::make_shared<DataSetAdapter>(dataSet);
            if (auto* connection = qobject_cast<data::Connection*>(object))
                return std::make_shared<ConnectionAdapter>(connection);
            return nullptr;
        });
        return true;
    }();
    (void)registered;
}

ObjectRef systemDataModuleObject(TFSDM& sdm)
{
    // The factory must be registered before adapterOf wraps the module's datasets and connections.
    registerDataScriptObjects();
    QPointer<TFSDM> module(&sdm);
    const auto live = [module]() -> TFSDM& {
        if (!module)
            throw HostError(QStringLiteral("The system data module no longer exists"));
        return *module;
    };
    auto object = std::make_shared<BoundObject>(QStringLiteral("TFSDM"));
    // Each member is looked up on the live module and wrapped again at every read, so the script
    // always gets the module's current object.
    const auto member = [&](const char* name, auto pointer) {
        object->addProperty(QString::fromLatin1(name), [live, pointer] { return Value(adapterOf(&(live().*pointer))); });
    };
    member("DB", &TFSDM::DB);
    member("DBSetup", &TFSDM::DBSetup);
    member("q", &TFSDM::q);
    member("q2", &TFSDM::q2);
    member("q3", &TFSDM::q3);
    member("q6", &TFSDM::q6);
    member("qL", &TFSDM::qL);
    member("qRapor", &TFSDM::qRapor);
    member("qRapor2", &TFSDM::qRapor2);
    const auto text = [&](const char* name, QString TFSDM::*pointer) {
        object->addProperty(QString::fromLatin1(name), [live, pointer] { return Value(live().*pointer); });
    };
    text("UserCode", &TFSDM::UserCode);
    text("UserGroup", &TFSDM::UserGroup);
    text("UserFullName", &TFSDM::UserFullName);
    text("LanguageCode", &TFSDM::LanguageCode);
    text("HotelName", &TFSDM::HotelName);
    // UserLevel has no QString member pointer, so it cannot use text() and is added on its own.
    object->addProperty(QStringLiteral("UserLevel"), [live] { return Value(live().UserLevel); });
    return object;
}

} // namespace kb::menus
