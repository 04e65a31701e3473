#include "designer/ScriptEvents.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "script/ScriptError.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace kb::designer {

namespace {

using DataSetEvent = std::function<void(data::DataSet&)> data::DataSet::*;

DataSetEvent dataSetEvent(const QString& name)
{
    static const std::pair<const char*, DataSetEvent> events[] = {
        {"BeforeOpen", &data::DataSet::beforeOpen},     {"AfterOpen", &data::DataSet::afterOpen},
        {"BeforeClose", &data::DataSet::beforeClose},   {"AfterClose", &data::DataSet::afterClose},
        {"BeforeEdit", &data::DataSet::beforeEdit},     {"BeforeInsert", &data::DataSet::beforeInsert},
        {"OnNewRecord", &data::DataSet::onNewRecord},   {"BeforePost", &data::DataSet::beforePost},
        {"AfterPost", &data::DataSet::afterPost},       {"BeforeCancel", &data::DataSet::beforeCancel},
        {"AfterCancel", &data::DataSet::afterCancel},   {"BeforeDelete", &data::DataSet::beforeDelete},
        {"AfterDelete", &data::DataSet::afterDelete},   {"AfterScroll", &data::DataSet::afterScroll},
        {"OnCalcFields", &data::DataSet::onCalcFields},
    };
    for (const auto& [eventName, event] : events)
        if (name.compare(QLatin1String(eventName), Qt::CaseInsensitive) == 0)
            return event;
    return nullptr;
}

QObject* componentNamed(QObject& form, const QString& name)
{
    if (form.objectName().compare(name, Qt::CaseInsensitive) == 0)
        return &form;
    for (QObject* child : form.findChildren<QObject*>())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

bool is(const QString& name, const char* expected)
{
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

} // namespace

QList<EventBinding> parseScriptEvents(const QString& text)
{
    QList<EventBinding> bindings;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList parts = line.trimmed().split(QLatin1Char(','));
        if (parts.size() != 3 || parts.at(0).trimmed().isEmpty() || parts.at(2).trimmed().isEmpty())
            continue;
        bindings.append({parts.at(0).trimmed(), parts.at(1).trimmed(), parts.at(2).trimmed()});
    }
    return bindings;
}

ScriptEventBindings::~ScriptEventBindings()
{
    releaseAll();
}

bool ScriptEventBindings::bind(QObject& form, const EventBinding& binding, const RoutineCaller& caller)
{
    QObject* component = componentNamed(form, binding.component);
    if (!component)
        return false;
    const QString routine = binding.routine;
    if (auto* dataSet = qobject_cast<data::DataSet*>(component)) {
        const DataSetEvent event = dataSetEvent(binding.event);
        if (!event)
            return false;
        std::function<void(data::DataSet&)> own = dataSet->*event;
        dataSetHooks_.append({dataSet, event, own});
        dataSet->*event = [caller, routine, own](data::DataSet& sender) {
            caller(routine, {&sender}, own ? std::function<void()>([own, &sender] { own(sender); }) : nullptr);
        };
        return true;
    }
    // Nothing may leave a slot: the failure is shown where the click happened,
    // or by the outer call of the script that a limit ends as well.
    const auto runAfterOwn = [caller, routine, component] {
        try {
            caller(routine, {component}, nullptr);
        } catch (const script::ScriptError& error) {
            if (!error.endsOuterCall())
                ui().showError(error.text());
        } catch (const std::exception& error) {
            ui().showError(data::errorText(error));
        }
    };
    if (is(binding.event, "OnClick")) {
        if (auto* button = qobject_cast<QAbstractButton*>(component)) {
            connections_.append(QObject::connect(button, &QAbstractButton::clicked, button, runAfterOwn));
            return true;
        }
        if (auto* action = qobject_cast<QAction*>(component)) {
            connections_.append(QObject::connect(action, &QAction::triggered, action, runAfterOwn));
            return true;
        }
    }
    if (is(binding.event, "OnChange")) {
        if (auto* edit = qobject_cast<QLineEdit*>(component)) {
            connections_.append(QObject::connect(edit, &QLineEdit::textChanged, edit, runAfterOwn));
            return true;
        }
        if (auto* combo = qobject_cast<QComboBox*>(component)) {
            connections_.append(QObject::connect(combo, &QComboBox::currentIndexChanged, combo, runAfterOwn));
            return true;
        }
    }
    return false;
}

void ScriptEventBindings::releaseAll()
{
    // Last bound first, so that two routines on one event unwind to the original.
    for (auto hook = dataSetHooks_.crbegin(); hook != dataSetHooks_.crend(); ++hook)
        if (hook->dataSet)
            hook->dataSet.data()->*hook->event = hook->own;
    dataSetHooks_.clear();
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        QObject::disconnect(connection);
    connections_.clear();
}

} // namespace kb::designer
