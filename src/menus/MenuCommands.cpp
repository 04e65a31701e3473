/*
 * Runs the command text stored on database menu items as scripts. RunMenuCommand reads an item's
 * KOMUT by its tag, and RunMenuScript compiles it against a host built fresh for each run. That
 * host exposes the data module, the main window and four functions, and those functions call
 * through the single shared MenuScriptHooks object. The hooks start out as stubs that throw until
 * other pieces install theirs. One process-wide stop flag is shared by every run: stopMenuScript
 * sets it and RunMenuScript(text) clears it.
 */
#include "menus/MenuCommands.h"

#include "menus/DataScriptObjects.h"
#include "menus/MenuItems.h"

#include "core/UserInterface.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "script/HostError.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QAction>

namespace kb::menus {

using script::HostError;
using script::Value;
using script::ValueList;

namespace {

// RunMenuScript(text) clears this at the start of each run, so a stop requested before a run
// begins has no effect on that run.
std::atomic<bool> stopRequested{false};

[[noreturn]] void notAvailable(const QString& name)
{
    throw HostError(QStringLiteral("%1 is not available in this version of the program yet").arg(name));
}

// Each stub throws a HostError naming the script function, so an uninstalled hook fails with a
// readable message instead of calling an empty std::function. The null main window keeps TFMain
// off the host.
MenuScriptHooks defaultHooks()
{
    MenuScriptHooks hooks;
    hooks.openFormClass = [](const QString&, int) { notAvailable(QStringLiteral("FCSR")); };
    hooks.runQueryReport = [](const QString&) { notAvailable(QStringLiteral("RaporHazirla")); };
    hooks.runFastReport = [](const QString&, data::DataSet*) { notAvailable(QStringLiteral("FRYazdir")); };
    hooks.mainWindow = [] { return static_cast<QObject*>(nullptr); };
    return hooks;
}

// A null script value is passed on as a null dataset; any other value that does not hold a
// data::DataSet object is rejected with an error.
data::DataSet* dataSetArgument(const Value& value)
{
    if (value.isNull())
        return nullptr;
    auto* dataSet = qobject_cast<data::DataSet*>(value.toVariant().value<QObject*>());
    if (!dataSet)
        throw HostError(QStringLiteral("FRYazdir needs a dataset as its second argument"));
    return dataSet;
}

} // namespace

MenuScriptHooks& menuScriptHooks()
{
    // Made on first use and then shared: installers assign into this object, and the host
    // functions look it up on every call, so hooks installed after a host was made still take
    // effect.
    static MenuScriptHooks hooks = defaultHooks();
    return hooks;
}

std::shared_ptr<script::ScriptHost> commandScriptHost()
{
    registerDataScriptObjects();
    auto host = std::make_shared<script::ScriptHost>();
    if (FSDM)
        host->setObject(QStringLiteral("TFSDM"), systemDataModuleObject(*FSDM));
    // The hook is checked before it is called because an installer may have left it empty.
    if (QObject* main = menuScriptHooks().mainWindow ? menuScriptHooks().mainWindow() : nullptr)
        host->setObject(QStringLiteral("TFMain"), script::QObjectAdapter::wrap(main));
    host->addFunction(QStringLiteral("FCSR"), 2, 2, [](const ValueList& args) {
        menuScriptHooks().openFormClass(args[0].toVariant().toString(), int(args[1].toVariant().toInt()));
        return Value();
    });
    host->addFunction(QStringLiteral("RaporHazirla"), 1, 1, [](const ValueList& args) {
        menuScriptHooks().runQueryReport(args[0].toVariant().toString());
        return Value();
    });
    host->addFunction(QStringLiteral("FRYazdir"), 2, 2, [](const ValueList& args) {
        menuScriptHooks().runFastReport(args[0].toVariant().toString(), dataSetArgument(args[1]));
        return Value();
    });
    host->addFunction(QStringLiteral("Confirm"), 1, 1,
                      [](const ValueList& args) { return Value(Confirm(args[0].toVariant().toString())); });
    return host;
}

script::CallOptions commandCallOptions()
{
    script::CallOptions options;
    options.stopRequested = &stopRequested;
    return options;
}

void stopMenuScript()
{
    stopRequested = true;
}

void RunMenuScript(const QString& text)
{
    stopRequested = false;
    RunMenuScript(text, commandCallOptions());
}

void RunMenuScript(const QString& text, const script::CallOptions& options)
{
    script::Script script(text, commandScriptHost());
    script.run(options);
}

void RunMenuCommand(const QAction& item)
{
    // The result is read from the data module's shared query FSDM->q right after this call. An
    // item whose tag is 0 looks up MENUID = 0.
    if (!RunSqlWide(QStringLiteral("SELECT KOMUT FROM TDMENU WHERE MENUID = ") + QString::number(itemTag(item))))
        return;
    data::TDDSet& query = FSDM->q;
    if (!query.active() || query.isEmpty())
        return;
    // Only the first column of the current row is used.
    const QString command = query.field(0).asString();
    if (command.trimmed().isEmpty())
        return;
    RunMenuScript(command);
}

void RunMenuCommandShowingErrors(const QAction& item)
{
    // SilentAbort ends the command without a message. Script errors show their own text, and other
    // std::exception types go through errorText. Anything not derived from std::exception reaches
    // the caller.
    try {
        RunMenuCommand(item);
    } catch (const data::SilentAbort&) {
    } catch (const script::ScriptError& error) {
        ui().showError(error.text());
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
    }
}

} // namespace kb::menus
