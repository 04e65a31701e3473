#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>

class QObject;

namespace kb::data {
class DataSet;
}

namespace kb::designer {

// One line of SCRIPTEVENTS: "component,event,routine".
struct EventBinding {
    QString component;
    QString event;
    QString routine;
};
// Lines that do not have three parts are skipped.
QList<EventBinding> parseScriptEvents(const QString& text);

// Runs a script routine as an event handler: the event's arguments, and the
// component's own handler for "inherited" (null when it has none).
using RoutineCaller =
    std::function<void(const QString& routine, const QList<QObject*>& arguments, const std::function<void()>& own)>;

// Hooks script routines to the events of a form's components and gives the
// own handlers back when released.
//
// Dataset events (BeforePost, AfterPost, BeforeDelete, ...) are taken over:
// the routine runs instead of the own handler, and "inherited" runs the own
// handler where it is called, so a first-call inherited runs it before the
// routine, a last-call one after, and none replaces it. Errors reach the
// dataset's caller, so a routine can refuse a post by raising.
//
// Widget events (OnClick of buttons and actions, OnChange of edits and
// combo boxes) are Qt signals whose own connections cannot be called on
// demand: the routine runs after them and "inherited" does nothing there.
class ScriptEventBindings {
public:
    ScriptEventBindings() = default;
    ~ScriptEventBindings();
    ScriptEventBindings(const ScriptEventBindings&) = delete;
    ScriptEventBindings& operator=(const ScriptEventBindings&) = delete;

    // False when the form has no such component or the component no such event.
    bool bind(QObject& form, const EventBinding& binding, const RoutineCaller& caller);
    void releaseAll();

private:
    struct DataSetHook {
        QPointer<data::DataSet> dataSet;
        std::function<void(data::DataSet&)> data::DataSet::*event;
        std::function<void(data::DataSet&)> own;
    };
    QList<DataSetHook> dataSetHooks_;
    QList<QMetaObject::Connection> connections_;
};

} // namespace kb::designer
