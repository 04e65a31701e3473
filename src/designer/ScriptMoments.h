#pragma once

#include <QList>
#include <QString>

namespace kb::designer {

// The routines a form script may declare for the form's fixed moments, with
// the captions of the script window's routine menu.
struct ScriptMoment {
    const char* caption;
    const char* routine;
};
QList<ScriptMoment> scriptMoments();

// An empty routine of that name, as the routine menu inserts it.
QString emptyRoutine(const QString& routine);

} // namespace kb::designer
