/*
 * Holds the param verb, which reads or stores one parameter by section and key and then prints its
 * value, and the upgrade verb, which accepts no arguments and returns Done.
 */
#include "cli/Verbs.h"

#include "data/ParameterStore.h"

#include <QTextStream>

namespace kb::cli {

int runUpgradeVerb(const QStringList& args)
{
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("upgrade takes no arguments")};
    return Done;
}

int runParamVerb(const QStringList& args)
{
    const QString action = args.value(0);
    const bool get = action == QLatin1String("get") && (args.size() == 3 || args.size() == 4);
    const bool set = action == QLatin1String("set") && args.size() == 4;
    if (!get && !set)
        throw UsageError{QStringLiteral("param get SECTION KEY [DEFAULT] | param set SECTION KEY VALUE")};
    if (set)
        SetParam(args.at(1), args.at(2), args.at(3));
    // After a set, the value is read back with the new value as its default. A get without DEFAULT
    // passes an empty default.
    QTextStream(stdout) << GetParam(args.at(1), args.at(2), get ? args.value(3) : args.at(3)) << '\n';
    return Done;
}

} // namespace kb::cli
