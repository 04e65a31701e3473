#pragma once

#include "script/Debugger.h"
#include "script/Script.h"

#include <QDialog>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QEventLoop;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTreeWidget;

namespace kb::designer {

class ScriptCodeEditor;
class ScriptFindBar;
class TZenvaroDesigner;

// The script window "Vosku Designer IDE": the editor with line numbers,
// highlighting and breakpoints; run, pause, step over, trace into, run to
// cursor, return and reset with Delphi's keys; watches and the locals of the
// routine a paused script stands in; a console for Writeln and ShowMessage;
// find/replace, the code explorer, plain text files and the routine menu of
// the form's moments.
//
// A paused script waits in a nested event loop of this window, so the form
// whose event runs it stays responsive (it cannot be closed under it).
// Debugging a command (the menu designer's) runs the text here; debugging a
// form's script (design mode) loads the text as the form's script and its
// routines stop when the form's events run them.
//
// Split over TFDebugForm.cpp (the window, files, routine menu) and
// TFDebugFormRun.cpp (runs, steps, pauses, watches).
class TFDebugForm : public QDialog {
    Q_OBJECT

public:
    // Runs the text with the limits and debugger given; throws script::ScriptError.
    using Runner = std::function<void(const QString& text, const script::CallOptions& options)>;

    // Without a runner the text runs as a command (RunScriptText).
    explicit TFDebugForm(QWidget* parent = nullptr, Runner runner = {});
    // The window over a form's script, its text the script loaded last.
    explicit TFDebugForm(TZenvaroDesigner& designer, QWidget* parent = nullptr);
    ~TFDebugForm() override;

    QString scriptText() const;
    void setScriptText(const QString& text);
    // A debug run in progress (paused or not).
    bool running() const;
    bool paused() const;

    // Run (F9): runs the editor's text to a breakpoint, or goes on when
    // paused. A form's script is loaded and waits for the form's events.
    // False when it failed, was reset or did not compile.
    bool runScript();
    // Step over (F8), trace into (F7), run to cursor (F4), return (Shift+F8),
    // pause and reset (Ctrl+F2).
    void stepOver();
    void traceInto();
    void runToCursor();
    void runToReturn();
    void pauseScript();
    void resetScript();
    void toggleBreakpoint();
    void addWatch(const QString& expression);

    // "New": asks before the text is thrown away.
    void newScript();
    void insertRoutine(const QString& routine);
    void openFile();
    void saveFile();

    // The text edited in the window shown modally; nullopt when cancelled.
    static std::optional<QString> editScript(const QString& text, QWidget* parent = nullptr);

signals:
    // The script paused before the line (its mark shown, watches and locals filled).
    void debugPaused(int line);

public:
    ScriptCodeEditor* Editor = nullptr;
    QPlainTextEdit* Console = nullptr;
    QTreeWidget* Watches = nullptr;
    QLineEdit* WatchInput = nullptr;
    QTreeWidget* Locals = nullptr;
    QListWidget* CodeExplorer = nullptr;
    ScriptFindBar* FindBar = nullptr;
    QLabel* Position = nullptr;
    QAction* ARun = nullptr;
    QAction* APause = nullptr;
    QAction* AStepOver = nullptr;
    QAction* ATraceInto = nullptr;
    QAction* ARunToCursor = nullptr;
    QAction* AReturn = nullptr;
    QAction* AReset = nullptr;
    QAction* AToggleBreakpoint = nullptr;
    QAction* AAddWatch = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void accept() override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildMenus();
    void showPosition();
    void updateCodeExplorer();
    void updateActions();
    // A message on a line of its own in the console; write() continues the text.
    void consoleMessage(const QString& text);
    void write(const QString& text);
    // Closes (or, for OK, accepts) once the reset run has unwound.
    void closeWhenIdle(bool accepted);

    // TFDebugFormRun.cpp
    void createDebugger();
    // Starts a run of the text (or arms the form's script) the way given; or
    // tells the paused script how to go on.
    bool go(script::DebugStep how);
    bool runCommand();
    bool armFormScript(script::DebugStep how);
    void showFailure(const std::exception& error);
    void pausedAt(const script::PausedScript& script);
    void refreshWatches(const script::PausedScript* script);
    void showLocals(const script::PausedScript* script);
    // Asks "Script debug session in progress. Terminate?"; true when the run was ended.
    bool askToTerminate();

    Runner runner_;
    QPointer<TZenvaroDesigner> designer_;
    std::shared_ptr<script::Debugger> debugger_;
    bool formMode_ = false;
    // The loop a paused script waits in, and the script while it waits.
    QPointer<QEventLoop> pauseLoop_;
    const script::PausedScript* pausedScript_ = nullptr;
    // Set when the paused script was told to go on, even before its loop started.
    bool resumeAsked_ = false;
    // The run started here (a command) is in progress.
    bool commandRunning_ = false;
    // Closing was asked for during a run: the window goes once the run has ended.
    bool closeAfterRun_ = false;
    std::atomic<bool> stopRequested_{false};
};

} // namespace kb::designer
