// The script window's runs: starting, stepping, pausing and what a pause shows.
#include "designer/TFDebugForm.h"

#include "designer/ScriptCodeEditor.h"
#include "designer/TZenvaroDesigner.h"

#include "data/dataset/DataSetError.h"
#include "script/ScriptError.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace kb::designer {

using script::DebugStep;

void TFDebugForm::createDebugger()
{
    // The debugger may outlive the window (a script paused in a form's event
    // when the window goes): it reaches the window only while it exists.
    const QPointer<TFDebugForm> self(this);
    debugger_ = std::make_shared<script::Debugger>(
        [self](const script::PausedScript& script) {
            // pausedAt blocks in its own event loop until the script is told to go on, so this
            // callback returns only when the script resumes.
            if (self)
                self->pausedAt(script);
        },
        [self](const QString& text) {
            if (self)
                self->write(text);
        });
}

bool TFDebugForm::running() const
{
    // A command run counts from runCommand's start to its end; otherwise the debugger's own state
    // decides, which is how runs started by a form's events are seen.
    return commandRunning_ || debugger_->isRunning();
}

bool TFDebugForm::paused() const
{
    return debugger_->isPaused();
}

// All four go through go(): a paused script resumes in the chosen way, while an idle window starts
// a new run with it.
bool TFDebugForm::runScript() { return go(DebugStep::Run); }
void TFDebugForm::stepOver() { go(DebugStep::StepOver); }
void TFDebugForm::traceInto() { go(DebugStep::TraceInto); }
void TFDebugForm::runToCursor() { go(DebugStep::RunToLine); }

void TFDebugForm::runToReturn()
{
    // Without a pause there is no routine to leave, so Return is ignored.
    if (paused())
        go(DebugStep::Return);
}

void TFDebugForm::pauseScript()
{
    if (running() && !paused())
        debugger_->pause();
}

void TFDebugForm::resetScript()
{
    if (!running())
        return;
    // The flag is the one a command run's CallOptions point at.
    stopRequested_ = true;
    debugger_->resume(DebugStep::Reset);
    // Covers a reset that arrives before pausedAt has entered its loop, so the loop is never
    // started.
    resumeAsked_ = true;
    if (pauseLoop_)
        pauseLoop_->quit();
}

void TFDebugForm::toggleBreakpoint()
{
    Editor->toggleBreakpoint(Editor->cursorLine());
}

bool TFDebugForm::go(DebugStep how)
{
    // Paused: the script goes on the given way, with the cursor line as the target for
    // run-to-cursor, and the loop it waits in is ended.
    if (paused()) {
        debugger_->resume(how, Editor->cursorLine());
        // If a debugPaused handler resumes at once, pausedAt sees this flag and skips its loop.
        resumeAsked_ = true;
        if (pauseLoop_)
            pauseLoop_->quit();
        return true;
    }
    // A run that is not paused cannot take a new step, so false is returned.
    if (running())
        return false;
    // Breakpoints and the start mode reach the debugger before anything runs, both for a command
    // and for a form's script.
    debugger_->setBreakpoints(Editor->breakpoints());
    debugger_->start(how, Editor->cursorLine());
    return formMode_ ? armFormScript(how) : runCommand();
}

bool TFDebugForm::runCommand()
{
    // The flag is set before updateActions, so Pause and Reset are enabled for the run.
    commandRunning_ = true;
    stopRequested_ = false;
    Console->clear();
    updateActions();
    script::CallOptions options;
    options.stopRequested = &stopRequested_;
    // Keeps Reset and the window answering while the script runs on this thread.
    options.poll = [] { QCoreApplication::processEvents(); };
    options.debugger = debugger_;
    bool succeeded = false;
    try {
        // Returns only when the script has ended; every pause happens inside this call, in
        // pausedAt's nested loop.
        runner_(scriptText(), options);
        consoleMessage(QStringLiteral("Script finished"));
        succeeded = true;
    } catch (const std::exception& error) {
        showFailure(error);
    }
    commandRunning_ = false;
    Editor->setCurrentLine(0);
    Locals->clear();
    updateActions();
    return succeeded;
}

// Nothing runs here: the text becomes the form's script and the debugger is attached to the
// designer, so runs begin when the form's events call the script's routines.
bool TFDebugForm::armFormScript(DebugStep how)
{
    Console->clear();
    if (!designer_) {
        consoleMessage(QStringLiteral("The form of this script is closed"));
        return false;
    }
    // ApplyScript returns an error when the text cannot be applied, and nothing when it succeeded.
    if (const std::optional<script::ScriptError> error = designer_->ApplyScript(scriptText())) {
        showFailure(*error);
        return false;
    }
    designer_->setDebugger(debugger_);
    consoleMessage(how == DebugStep::Run
                       ? QStringLiteral("Script loaded: its routines run on the form's events")
                       : QStringLiteral("Script loaded: the next routine the form runs stops at its first line"));
    return true;
}

void TFDebugForm::showFailure(const std::exception& error)
{
    const auto* scriptError = dynamic_cast<const script::ScriptError*>(&error);
    if (!scriptError) {
        consoleMessage(data::errorText(error));
        return;
    }
    // A failure without a place (the form's script busy) is its message alone.
    consoleMessage(scriptError->line() > 0 ? scriptError->text() : scriptError->message());
    if (scriptError->line() > 0) {
        Editor->goToLine(scriptError->line(), scriptError->column());
        Editor->setFocus();
    }
}

// Runs on the script's own call stack: it fills the window for the paused place, then waits in a
// local event loop until go or resetScript quits it, and only then lets the script continue.
void TFDebugForm::pausedAt(const script::PausedScript& script)
{
    const script::DebugPlace& place = script.place();
    QEventLoop loop;
    // The QPointer becomes null when the loop is destroyed at the end of this call, so later quit
    // calls find nothing to quit.
    pauseLoop_ = &loop;
    pausedScript_ = &script;
    resumeAsked_ = false;
    Editor->setCurrentLine(place.line);
    refreshWatches(&script);
    showLocals(&script);
    Position->setText(place.routine.isEmpty()
                          ? QStringLiteral("Paused at line %1").arg(place.line)
                          : QStringLiteral("Paused at line %1 in %2").arg(place.line).arg(place.routine));
    updateActions();
    if (formMode_) {
        raise();
        activateWindow();
    }
    // Handlers of debugPaused may destroy the window; the QPointer shows afterwards whether it
    // still exists.
    const QPointer<TFDebugForm> self(this);
    emit debugPaused(place.line);
    if (self && !resumeAsked_)
        loop.exec();
    // The window may have gone while the script waited; its destructor reset the run.
    if (!self)
        return;
    // The paused script is only valid during the pause, so watches added after this keep their
    // last values.
    pausedScript_ = nullptr;
    updateActions();
}

void TFDebugForm::addWatch(const QString& expression)
{
    if (expression.trimmed().isEmpty())
        return;
    // The expression is stored trimmed, and the new watch becomes the current item.
    auto* item = new QTreeWidgetItem(Watches, {expression.trimmed(), QString()});
    Watches->setCurrentItem(item);
    // Evaluated at once only while paused; otherwise the value column stays empty until the next
    // pause.
    refreshWatches(pausedScript_);
}

void TFDebugForm::refreshWatches(const script::PausedScript* script)
{
    // Without a paused script the values shown last stay.
    if (!script)
        return;
    // Each watch is evaluated on its own, so one that fails shows its error message and the rest
    // still get their values.
    for (int i = 0; i < Watches->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Watches->topLevelItem(i);
        try {
            item->setText(1, script::debugText(script->evaluate(item->text(0))));
        } catch (const script::ScriptError& error) {
            item->setText(1, error.message());
        } catch (const std::exception& error) {
            item->setText(1, data::errorText(error));
        }
    }
}

void TFDebugForm::showLocals(const script::PausedScript* script)
{
    Locals->clear();
    if (!script)
        return;
    // Lists each variable the paused script reports, with its value as debugText formats it.
    for (const auto& [name, value] : script->variables())
        new QTreeWidgetItem(Locals, {name, script::debugText(value)});
}

} // namespace kb::designer
