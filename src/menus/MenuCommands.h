#pragma once

#include "script/Script.h"
#include "script/ScriptHost.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class QAction;
class QObject;

namespace kb::data {
class DataSet;
}

namespace kb::menus {

// What command scripts reach beyond the data module. The pieces that own
// these install them; until then each says plainly that it is not available.
struct MenuScriptHooks {
    // "FCSR": opens the form named in FORMLAR (or the table-driven form of that
    // name) in a mode, modally.
    std::function<void(const QString& formName, int mode)> openFormClass;
    // "RaporHazirla": runs the query report of that file, version "1.0".
    std::function<void(const QString& reportFile)> runQueryReport;
    // "FRYazdir": runs the FastReport file over a dataset.
    std::function<void(const QString& reportFile, data::DataSet* dataSet)> runFastReport;
    // "TFMain": the main window, when there is one.
    std::function<QObject*()> mainWindow;
};
MenuScriptHooks& menuScriptHooks();

// The names a command script sees: "TFSDM", "TFMain" (when it exists),
// "FCSR", "RaporHazirla", "FRYazdir", "Confirm"; datasets offer FieldByName,
// fields Value, connections Execute; "inherited" does nothing.
std::shared_ptr<script::ScriptHost> commandScriptHost();

// The limits of a command: a runaway loop or recursion ends with an error
// that names its line; Stop (stopMenuScript) ends a running one.
script::CallOptions commandCallOptions();
// Asks the running command script to stop at its next statement.
void stopMenuScript();

// Compiles and runs the text with the host above. Compile and run-time
// errors are thrown to the caller as script::ScriptError.
void RunMenuScript(const QString& text);
// The same with the caller's limits (a window's Stop button and poll).
void RunMenuScript(const QString& text, const script::CallOptions& options);

// The command of the item's TDMENU row (by its tag); a blank one does nothing.
void RunMenuCommand(const QAction& item);
// The click handler of database items: RunMenuCommand with its errors shown.
void RunMenuCommandShowingErrors(const QAction& item);

} // namespace kb::menus
