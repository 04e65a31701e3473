#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kb::designer {

// Editing the event lines of a form (SCRIPTEVENTS: "component,event,routine"
// per line) as the inspector's events do. Lines that are not bindings are kept.

// The routine bound to the component's event; empty when none.
QString BoundRoutine(const QString& lines, const QString& component, const QString& event);
// The lines with the component's event bound to the routine (an empty routine unbinds).
QString WithEventBinding(const QString& lines, const QString& component, const QString& event, const QString& routine);
// The lines with a renamed component's bindings following it.
QString WithComponentRenamed(const QString& lines, const QString& oldName, const QString& newName);

// The routines a script declares (procedures and functions), in order.
QStringList ScriptRoutineNames(const QString& source);
// The events the inspector offers for a control.
QStringList ControlEventNames(const QWidget& control);

} // namespace kb::designer
