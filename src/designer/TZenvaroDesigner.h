#pragma once

#include "designer/ScriptEvents.h"

#include "script/Script.h"
#include "script/ScriptHost.h"

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <optional>

class QWidget;

namespace kb::data {
class Connection;
}

namespace kb::designer {

// The script side of a form's designer component ("VoskuDesigner" on forms,
// "ZenvaroScripter" on the system data module): the form's script engine,
// made once per form, with the form's script compiled at each show and its
// routines hooked to the components' events.
//
// Scripts see the host functions of the menu commands, the form as "Self"
// and by its name, and every named component of the form by its name.
class TZenvaroDesigner : public QObject {
    Q_OBJECT

public:
    // The form owns the designer.
    explicit TZenvaroDesigner(QWidget& form);
    ~TZenvaroDesigner() override;

    // The connection FORMLAR is read from (the main connection at PrepareDesign).
    data::Connection* Connection = nullptr;
    // The control whose children are designed: the form's record panel, the form when unset.
    QPointer<QWidget> Root;

    // Whether layouts, scripts and design mode are on ("Tasarim" / "Form Tasarimi Aktif").
    static bool DesigningOn();

    // At the form's show, when designing is on: the connection, the root,
    // then the form's layout and script (LoadDesign).
    void PrepareDesign(QWidget* recordPanel = nullptr);
    // Replays the form's FORMDETAY rows, then loads its script. The rows that
    // could not be replayed are shown together; the form goes on without them.
    void LoadDesign();
    // Reads FSCRIPT and SCRIPTEVENTS of the form's FORMLAR row and loads them.
    void LoadScript();
    // Compiles the script and hooks its event lines, replacing what was
    // loaded before. A script that does not compile is shown; the form goes
    // on without one. Event lines that cannot be bound (too few parts, no
    // such component, event or routine) are listed in one warning. While a routine of the loaded script runs (it showed
    // its own form again), the script and its bindings stay as they are.
    void LoadScript(const QString& source, const QString& scriptEvents);

    // The script window's run: compiles the text as the form's script and
    // hooks the form's event lines again, as LoadScript does, but gives the
    // compile error back instead of showing it.
    std::optional<script::ScriptError> ApplyScript(const QString& source);
    // The script window debugging the form's script watches every call of
    // its routines; null ends that.
    void setDebugger(std::shared_ptr<script::Debugger> debugger) { debugger_ = std::move(debugger); }

    // Switches the form into design mode (the tool window and the inspector
    // shown when Show); nothing when it is already designed. Only one form is
    // designed at a time: another form's design mode is closed first (with its
    // question), and stays when the person keeps it. The callers check the
    // gates first (StartFormDesign). Defined with design mode (DesignSession.cpp).
    void StartDesign(bool show = true);

    QWidget& form() const { return form_; }
    // The event lines loaded last (SCRIPTEVENTS).
    const QString& scriptEvents() const { return scriptEvents_; }

    // Calls the routine when the script declares it. Its error is shown and
    // the form goes on; false then.
    bool CallScriptRoutine(const QString& routine);

    // The source loaded last (what the script window opens).
    const QString& source() const { return source_; }
    bool hasScript() const { return script_ != nullptr; }

    // The limits every call runs with; Stop ends the running call.
    script::CallOptions callOptions();
    void stop() { stopRequested_ = true; }

private:
    std::shared_ptr<script::ScriptHost> formHost();
    void callBound(const QString& routine, script::ValueList& arguments, const std::function<void()>& own);

    QWidget& form_;
    std::unique_ptr<script::Script> script_;
    // Calls of the script's routines in progress.
    int running_ = 0;
    QString source_;
    QString scriptEvents_;
    ScriptEventBindings bindings_;
    std::shared_ptr<script::Debugger> debugger_;
    std::atomic<bool> stopRequested_{false};
};

// Runs a command script on the plain engine with the menu commands' host
// functions; errors reach the caller as script::ScriptError.
void RunScriptText(const QString& text);

} // namespace kb::designer
