/*
 * Supplies the form's seven fixed moments as caption and routine-name pairs, and the empty routine
 * text the routine menu inserts.
 */
#include "designer/ScriptMoments.h"

namespace kb::designer {

QList<ScriptMoment> scriptMoments()
{
    return {
        {"Before Show", "onFormBeforeShow"},     {"After Show", "onFormAfterShow"},
        {"Before Close", "onFormBeforeClose"},   {"Before Record Post", "onRecordBeforePost"},
        {"After Record Post", "onRecordAfterPost"}, {"Before Delete", "onRecordBeforeDelete"},
        {"After Delete", "onRecordAfterDelete"},
    };
}

QString emptyRoutine(const QString& routine)
{
    // The blank line between begin and end leaves room for the body.
    return QStringLiteral("procedure %1;\nbegin\n\nend;\n").arg(routine);
}

} // namespace kb::designer
