/*
 * Runs one command script with the menus' host functions, with form opening replaced by a hook
 * that throws; the exit status is Done only when RunShowingErrors reports success.
 */
#include "cli/Verbs.h"

#include "data/dataset/DataSetError.h"

#include "menus/MenuCommands.h"
#include "script/HostError.h"

namespace kb::cli {

int runScriptVerb(const QStringList& args)
{
    if (args.size() != 1)
        throw UsageError{QStringLiteral("script takes one script text")};
    menus::menuScriptHooks().openFormClass = [](const QString&, int) {
        throw script::HostError(QStringLiteral("FCSR opens a form window, which the command-line program has none of"));
    };
    return data::RunShowingErrors([&] { menus::RunMenuScript(args.first()); }) ? Done : Failed;
}

} // namespace kb::cli
