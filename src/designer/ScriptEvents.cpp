/*
 * Reads SCRIPTEVENTS text into bindings and hooks each binding's routine to a component of a form.
 * The component is found by its name in any case, the form included. A dataset's event member is
 * replaced by a closure that calls the routine and offers the old handler as "inherited". A
 * control event becomes either a Qt signal connection or an entry on the control's
 * WidgetEventRelay. ScriptEventBindings records every hook, connection and relay so that
 * releaseAll, which the destructor also calls, can restore the datasets' own handlers and drop the
 * rest.
 */
#include "designer/ScriptEvents.h"

#include "designer/WidgetEventRelay.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "script/QObjectAdapter.h"
#include "script/ScriptError.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>

namespace kb::designer {

namespace {

using DataSetEvent = std::function<void(data::DataSet&)> data::DataSet::*;

// Maps an event name in any case to the DataSet member that holds its handler; a name outside the
// table gives null, which bind reports as no such event.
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

// The form's own name is checked first, so a child with the same name is never reached; among
// children, the first that findChildren returns wins.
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

script::Value wrapped(QObject* object)
{
    return script::Value(script::ObjectRef(script::QObjectAdapter::wrap(object)));
}

// A control's event whose routine runs after the control's own connections.
template <typename Sender, typename Signal>
QMetaObject::Connection connectSignal(Sender* sender, Signal signal, const std::function<void()>& run)
{
    // The sender is the context object, so the connection ends when the sender is destroyed. Slots
    // run in connection order, so this one follows earlier connections. The signal's arguments are
    // dropped.
    return QObject::connect(sender, signal, sender, [run] { run(); });
}

// The Qt signal that stands for the event of the component; an invalid
// connection when the component has no such signal.
QMetaObject::Connection signalFor(QObject* component, const QString& event, const std::function<void()>& run)
{
    if (is(event, "OnClick")) {
        if (auto* button = qobject_cast<QAbstractButton*>(component))
            return connectSignal(button, &QAbstractButton::clicked, run);
        if (auto* action = qobject_cast<QAction*>(component))
            return connectSignal(action, &QAction::triggered, run);
        // A list box's OnClick follows the current row, so it also fires when the row changes by
        // keyboard or code.
        if (auto* list = qobject_cast<QListWidget*>(component))
            return connectSignal(list, &QListWidget::currentRowChanged, run);
    }
    if (is(event, "OnChange")) {
        if (auto* edit = qobject_cast<QLineEdit*>(component))
            return connectSignal(edit, &QLineEdit::textChanged, run);
        // An editable combo box reports changes of typed text; a fixed one reports only index
        // changes.
        if (auto* combo = qobject_cast<QComboBox*>(component))
            return combo->isEditable() ? connectSignal(combo, &QComboBox::currentTextChanged, run)
                                       : connectSignal(combo, &QComboBox::currentIndexChanged, run);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(component))
            return connectSignal(memo, &QPlainTextEdit::textChanged, run);
        if (auto* memo = qobject_cast<QTextEdit*>(component))
            return connectSignal(memo, &QTextEdit::textChanged, run);
        if (auto* spin = qobject_cast<QSpinBox*>(component))
            return connectSignal(spin, &QSpinBox::valueChanged, run);
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(component))
            return connectSignal(spin, &QDoubleSpinBox::valueChanged, run);
        if (auto* date = qobject_cast<QDateTimeEdit*>(component))
            return connectSignal(date, &QDateTimeEdit::dateTimeChanged, run);
        if (auto* pages = qobject_cast<QTabWidget*>(component))
            return connectSignal(pages, &QTabWidget::currentChanged, run);
    }
    // A default Connection tests false, which sends bind on to the widget event relay.
    return {};
}

} // namespace

ScriptEventLines parseScriptEvents(const QString& text)
{
    ScriptEventLines lines;
    // Line numbers count every row, empty ones included, so problems and bindings refer to the
    // text's own lines; trimming also removes a trailing carriage return.
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString line = rows[i].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QLatin1Char(','));
        if (parts.size() != 3 || parts.at(0).trimmed().isEmpty() || parts.at(1).trimmed().isEmpty()
            || parts.at(2).trimmed().isEmpty()) {
            lines.problems.append({int(i + 1), QStringLiteral("Line %1: '%2' needs a component, an event and a "
                                                              "routine, separated by commas")
                                                   .arg(i + 1)
                                                   .arg(line)});
            continue;
        }
        lines.bindings.append({parts.at(0).trimmed(), parts.at(1).trimmed(), parts.at(2).trimmed(), int(i + 1)});
    }
    return lines;
}

ScriptEventBindings::~ScriptEventBindings()
{
    releaseAll();
}

std::optional<QString> ScriptEventBindings::bind(QObject& form, const EventBinding& binding, const RoutineCaller& caller)
{
    QObject* component = componentNamed(form, binding.component);
    if (!component)
        return QStringLiteral("the form has no component '%1'").arg(binding.component);
    // Copied so the closures own the routine name rather than referring into binding.
    const QString routine = binding.routine;
    const auto noEvent = [&] {
        return QStringLiteral("%1 has no event '%2'")
            .arg(binding.component, binding.event);
    };
    if (auto* dataSet = qobject_cast<data::DataSet*>(component)) {
        const DataSetEvent event = dataSetEvent(binding.event);
        if (!event)
            return noEvent();
        // The current handler, which may be another routine's closure from an earlier bind,
        // becomes this routine's inherited and is kept for release.
        std::function<void(data::DataSet&)> own = dataSet->*event;
        dataSetHooks_.append({dataSet, event, own});
        // Calls the caller with no catch, so a routine's error reaches whatever dataset operation
        // fired the event. When there was no own handler, inherited is passed as null.
        dataSet->*event = [caller, routine, own](data::DataSet& sender) {
            script::ValueList arguments{wrapped(&sender)};
            caller(routine, arguments, own ? std::function<void()>([own, &sender] { own(sender); }) : nullptr);
        };
        return std::nullopt;
    }
    // Nothing may leave a control's event: the failure is shown where it
    // happened, or by the outer call of the script that a limit ends as well.
    const auto run = [caller](const QString& name, script::ValueList& arguments) {
        try {
            caller(name, arguments, nullptr);
        } catch (const script::ScriptError& error) {
            // A ScriptError that ends the outer call is left for that call to report; SilentAbort
            // is dropped without a message.
            if (!error.endsOuterCall())
                ui().showError(error.text());
        } catch (const data::SilentAbort&) {
        } catch (const std::exception& error) {
            ui().showError(data::errorText(error));
        }
    };
    // A QPointer reads as null once the component is gone, instead of dangling in the closure.
    const QPointer<QObject> sender(component);
    const QMetaObject::Connection connection = signalFor(component, binding.event, [run, routine, sender] {
        script::ValueList arguments{wrapped(sender)};
        run(routine, arguments);
    });
    if (connection) {
        connections_.append(connection);
        return std::nullopt;
    }
    // Only widgets can reach the relay; a non-widget without a matching signal is reported as
    // having no such event.
    auto* control = qobject_cast<QWidget*>(component);
    const auto kind = control ? WidgetEventRelay::kindOf(binding.event, *control) : std::nullopt;
    if (!kind)
        return noEvent();
    // A second binding on the same control can yield a relay already listed, so it is recorded
    // once and later deleted once.
    WidgetEventRelay& relay = WidgetEventRelay::of(*control, run);
    relay.add(*kind, routine);
    if (!relays_.contains(&relay))
        relays_.append(&relay);
    return std::nullopt;
}

void ScriptEventBindings::releaseAll()
{
    // Last bound first, so that two routines on one event unwind to the original.
    for (auto hook = dataSetHooks_.crbegin(); hook != dataSetHooks_.crend(); ++hook)
        if (hook->dataSet)
            hook->dataSet.data()->*hook->event = hook->own;
    // Hooks whose dataset was already destroyed were skipped through their null pointer. Every
    // record is cleared, so a second release does nothing.
    dataSetHooks_.clear();
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        QObject::disconnect(connection);
    connections_.clear();
    // A relay that is already destroyed reads as null here, and deleting null does nothing.
    for (const QPointer<QObject>& relay : std::as_const(relays_))
        delete relay.data();
    relays_.clear();
}

} // namespace kb::designer
