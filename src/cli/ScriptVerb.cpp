#include "cli/Verbs.h"

#include "core/UserInterface.h"
#include "data/dataset/DataSetError.h"
#include "menus/MenuCommands.h"
#include "script/HostError.h"
#include "script/ScriptError.h"

namespace kb::cli {

int runScriptVerb(const QStringList& args)
{
    if (args.size() != 1)
        throw UsageError{QStringLiteral("script takes one script text")};
    menus::menuScriptHooks().openFormClass = [](const QString&, int) {
        throw script::HostError(QStringLiteral("FCSR opens a form window, which the command-line program has none of"));
    };
    try {
        menus::RunMenuScript(args.first());
        return Done;
    } catch (const script::ScriptError& error) {
        ui().showError(error.text());
    } catch (const data::SilentAbort&) {
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
    }
    return Failed;
}

} // namespace kb::cli
