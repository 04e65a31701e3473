#pragma once

#include "script/Value.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QObject;

namespace kb::data {
class DataSet;
}

namespace kb::designer {

// One line of SCRIPTEVENTS: "component,event,routine", with its line number.
struct EventBinding {
    QString component;
    QString event;
    QString routine;
    int line = 0;
};

// A line of SCRIPTEVENTS that cannot be bound, and why.
struct EventLineProblem {
    int line = 0;
    QString text;
};

// The lines of SCRIPTEVENTS that can be bound, and those that cannot ("Line
// 3: 'btnTamam,OnClick' needs a component, an event and a routine, ...").
// Empty lines are no lines.
struct ScriptEventLines {
    QList<EventBinding> bindings;
    QList<EventLineProblem> problems;
};
ScriptEventLines parseScriptEvents(const QString& text);

// Runs a script routine as an event handler: the event's arguments (Sender
// first; var arguments such as Key come back changed), and the component's
// own handler for "inherited" (null when it has none).
using RoutineCaller =
    std::function<void(const QString& routine, script::ValueList& arguments, const std::function<void()>& own)>;

// Hooks script routines to the events of a form's components and gives the
// own handlers back when released.
//
// Dataset events (BeforePost, AfterPost, BeforeDelete, ...) are taken over:
// the routine runs instead of the own handler, and "inherited" runs the own
// handler where it is called, so a first-call inherited runs it before the
// routine, a last-call one after, and none replaces it. Errors reach the
// dataset's caller, so a routine can refuse a post by raising.
//
// Control events are Qt signals or events whose own handling cannot be called
// on demand: the routine runs after the own connections and "inherited" does
// nothing there. OnClick (buttons, actions, list boxes, any other control on
// a left click), OnChange (edits, memos, combo boxes, spin and date edits, page
// controls), OnEnter/OnExit (focus), OnDblClick, OnCloseUp (a combo box's or
// date edit's drop-down closing), OnKeyDown/OnKeyUp (Sender, var Key as a
// virtual-key code, Shift) and OnKeyPress (Sender, var Key as a character):
// a routine that sets Key to 0 or #0 swallows the key, another value is typed
// instead. A failing routine's error is shown and the form goes on.
class ScriptEventBindings {
public:
    ScriptEventBindings() = default;
    ~ScriptEventBindings();
    ScriptEventBindings(const ScriptEventBindings&) = delete;
    ScriptEventBindings& operator=(const ScriptEventBindings&) = delete;

    // Why the line cannot be bound (no such component, or no such event for
    // it); nullopt when it is bound.
    std::optional<QString> bind(QObject& form, const EventBinding& binding, const RoutineCaller& caller);
    void releaseAll();

private:
    struct DataSetHook {
        QPointer<data::DataSet> dataSet;
        std::function<void(data::DataSet&)> data::DataSet::*event;
        std::function<void(data::DataSet&)> own;
    };
    QList<DataSetHook> dataSetHooks_;
    QList<QMetaObject::Connection> connections_;
    QList<QPointer<QObject>> relays_;
};

} // namespace kb::designer
