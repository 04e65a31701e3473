/*
 * Loads a form's stored layout and script, and connects the script's routines to the form's
 * controls. PrepareDesign picks the connection and root. LoadDesign replays the layout rows and
 * then LoadScript reads the FORMLAR row. ApplyScript compiles the source against a host that names
 * the form and its components, then binds each event line. Bound events arrive through callBound
 * and direct calls through CallScriptRoutine; both count themselves in running_, which stops
 * ApplyScript from replacing the script under a running routine.
 */
#include "designer/TZenvaroDesigner.h"

#include "designer/LayoutReplay.h"
#include "designer/WidgetScriptObjects.h"

#include "menus/DataScriptObjects.h"
#include "menus/MenuCommands.h"

#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "script/QObjectAdapter.h"
#include "session/TFSDM.h"

#include <QWidget>

namespace kb::designer {

using script::ScriptError;
using script::Value;

namespace {

// Counts a call of the form's script for as long as it runs.
class RunningCall {
public:
    // Binds to the counter after raising it, so the count lasts the object's whole life, exception
    // unwinding included.
    explicit RunningCall(int& running) : running_(++running) {}
    ~RunningCall() { --running_; }
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;

private:
    int& running_;
};

// Shown where the form goes on after a script failed.
void showScriptError(const std::exception& error)
{
    // Script errors show their own text; any other exception goes through data::errorText.
    if (const auto* scriptError = dynamic_cast<const ScriptError*>(&error))
        ui().showError(scriptError->text());
    else
        ui().showError(data::errorText(error));
}

} // namespace

// The form is the QObject parent, so Qt deletes the designer with the form.
TZenvaroDesigner::TZenvaroDesigner(QWidget& form) : QObject(&form), form_(form)
{
    setObjectName(QStringLiteral("VoskuDesigner"));
}

TZenvaroDesigner::~TZenvaroDesigner() = default;

bool TZenvaroDesigner::DesigningOn()
{
    // Anything but "0" turns designing on, and a missing parameter counts as "1": "2" is on, "0"
    // is off.
    return GetParam(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("1"))
        != QLatin1String("0");
}

void TZenvaroDesigner::PrepareDesign(QWidget* recordPanel)
{
    // Without FSDM the Connection set earlier is kept.
    if (FSDM)
        Connection = &FSDM->DB;
    Root = recordPanel ? recordPanel : &form_;
    LoadDesign();
}

void TZenvaroDesigner::LoadDesign()
{
    // Connection must be a TZenvaroDB; anything else, or none, stops here before layout and script
    // are loaded.
    auto* connection = qobject_cast<data::TZenvaroDB*>(Connection);
    if (!connection) {
        ui().showError(QStringLiteral("Connection not defined."));
        return;
    }
    QStringList problems;
    try {
        // An exception while reading or replaying becomes one problem line, so the script below is
        // still loaded.
        problems = ReplayLayout(form_, ReadLayoutRows(*connection, form_.objectName()), connection);
    } catch (const std::exception& error) {
        problems << data::errorText(error);
    }
    if (!problems.isEmpty())
        ui().showError(QStringLiteral("Form tasarımının bazı satırları uygulanamadı:\n") + problems.join(QLatin1Char('\n')));
    LoadScript();
}

void TZenvaroDesigner::LoadScript()
{
    auto* connection = qobject_cast<data::TZenvaroDB*>(Connection);
    if (!connection) {
        ui().showError(QStringLiteral("Connection not defined."));
        return;
    }
    std::unique_ptr<data::TDDSet> row;
    // When OpenNewQuery gives false, empty script and event lines are loaded, dropping any earlier
    // script and bindings unless a routine is running.
    if (!OpenNewQuery(row, QStringLiteral("SELECT FSCRIPT, SCRIPTEVENTS FROM FORMLAR WHERE FORMADI = ")
                               + QuotedSql(form_.objectName()),
                      connection)) {
        LoadScript(QString(), QString());
        return;
    }
    LoadScript(row->field(0).asString(), row->field(1).asString());
}

std::shared_ptr<script::ScriptHost> TZenvaroDesigner::formHost()
{
    menus::registerDataScriptObjects();
    registerWidgetScriptObjects();
    auto host = std::make_shared<script::ScriptHost>(menus::commandScriptHost());
    // Components by name first, so that the form's own names win over them.
    for (QObject* component : form_.findChildren<QObject*>()) {
        if (!component->objectName().isEmpty())
            host->setObject(component->objectName(), script::QObjectAdapter::wrap(component));
    }
    const auto self = script::QObjectAdapter::wrap(&form_);
    host->setObject(QStringLiteral("Self"), self);
    if (!form_.objectName().isEmpty())
        host->setObject(form_.objectName(), self);
    return host;
}

void TZenvaroDesigner::LoadScript(const QString& source, const QString& scriptEvents)
{
    // The form shown again by its own running routine keeps that script.
    if (running_ > 0)
        return;
    // Stored before ApplyScript, which reads scriptEvents_ to bind the event lines.
    scriptEvents_ = scriptEvents;
    if (const std::optional<ScriptError> error = ApplyScript(source))
        showScriptError(*error);
}

std::optional<ScriptError> TZenvaroDesigner::ApplyScript(const QString& source)
{
    // Freeing the script or its event hooks under a running routine would end the station.
    if (running_ > 0)
        return ScriptError(ScriptError::Kind::Runtime,
                           QStringLiteral("The form's script is running; it can be replaced once it has ended"), 0, 0);
    // Bindings go before the script they call into; script_ stays null until a compile succeeds.
    bindings_.releaseAll();
    script_.reset();
    source_ = source;
    // A blank or whitespace-only source leaves no script and no bindings; source_ still keeps the
    // text.
    if (source.trimmed().isEmpty())
        return std::nullopt;
    try {
        // A compile failure leaves script_ null while source_ holds the failed text for the script
        // window.
        script_ = std::make_unique<script::Script>(source, formHost(), script::ScriptOptions{.shortCircuitBooleans = false});
    } catch (const ScriptError& error) {
        return error;
    }
    const RoutineCaller caller = [this](const QString& routine, script::ValueList& arguments,
                                        const std::function<void()>& own) { callBound(routine, arguments, own); };
    const ScriptEventLines lines = parseScriptEvents(scriptEvents_);
    QList<EventLineProblem> problems = lines.problems;
    for (const EventBinding& binding : lines.bindings) {
        std::optional<QString> problem;
        if (!script_->hasRoutine(binding.routine))
            problem = QStringLiteral("the script has no routine '%1'").arg(binding.routine);
        else
            problem = bindings_.bind(form_, binding, caller);
        if (problem)
            problems.append({binding.line, QStringLiteral("Line %1: '%2,%3,%4': %5")
                                               .arg(binding.line)
                                               .arg(binding.component, binding.event, binding.routine, *problem)});
    }
    // One message for the whole list, when the form loads; the rest of the form works.
    if (problems.isEmpty())
        return std::nullopt;
    std::stable_sort(problems.begin(), problems.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
    QStringList texts;
    for (const EventLineProblem& problem : std::as_const(problems))
        texts.append(problem.text);
    ui().showWarning(QStringLiteral("Script events of form '%1' that were not bound:\n%2")
                         .arg(form_.objectName(), texts.join(QLatin1Char('\n'))));
    // Bind problems are only warned about; only a compile error is returned.
    return std::nullopt;
}

script::CallOptions TZenvaroDesigner::callOptions()
{
    // Each call starts with the flag cleared, so a Stop from an earlier call does not end this
    // one.
    stopRequested_ = false;
    script::CallOptions options;
    options.stopRequested = &stopRequested_;
    options.debugger = debugger_;
    return options;
}

void TZenvaroDesigner::callBound(const QString& routine, script::ValueList& arguments,
                                 const std::function<void()>& own)
{
    if (!script_)
        return;
    // Handlers take as many of the event's arguments as they declare.
    script::ValueList args = arguments.mid(0, qMax(0, script_->parameterCount(routine)));
    script::CallOptions options = callOptions();
    options.inherited = own;
    const RunningCall call(running_);
    // An exception from the routine skips the copy-back below; RunningCall still restores
    // running_.
    script_->callUpdatingArgs(routine, args, options);
    // Only the arguments passed in are written back: in the example, Key returns changed and Shift
    // stays.
    for (qsizetype i = 0; i < args.size(); ++i)
        arguments[i] = args[i];
}

bool TZenvaroDesigner::CallScriptRoutine(const QString& routine)
{
    // A form without a script, or whose script lacks the routine, counts as success.
    if (!script_ || !script_->hasRoutine(routine))
        return true;
    try {
        const RunningCall call(running_);
        script_->call(routine, {}, callOptions());
        return true;
    } catch (const data::SilentAbort&) {
    } catch (const ScriptError& error) {
        // Errors that end the outer call are not shown here; like a SilentAbort they only make the
        // result false.
        if (!error.endsOuterCall())
            showScriptError(error);
    } catch (const std::exception& error) {
        showScriptError(error);
    }
    return false;
}

void RunScriptText(const QString& text)
{
    menus::RunMenuScript(text);
}

} // namespace kb::designer
