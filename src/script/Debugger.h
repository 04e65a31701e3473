#pragma once

#include "script/Value.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <utility>

namespace kb::script {

// Where a script stands before one of its statements.
struct DebugPlace {
    int line = 0;
    int column = 0;
    // The routine running; empty in the main block.
    QString routine;
    // Script routines active (0 in the main block, 1 in a routine the host called).
    int depth = 0;
};

// A script stopped before a statement, as a debugger's window sees it. Valid
// only while the script is paused.
class PausedScript {
public:
    virtual ~PausedScript() = default;
    virtual const DebugPlace& place() const = 0;
    // A watch: an expression over the names the statement sees. Script
    // routines are not called. Throws ScriptError when it does not compile or fails.
    virtual Value evaluate(const QString& expression) const = 0;
    // The parameters, Result and variables of the running routine (the
    // script's globals in the main block), in the order they are declared.
    virtual QList<std::pair<QString, Value>> variables() const = 0;
};

// How a script goes on from where it is.
enum class DebugStep {
    Run,        // to the next breakpoint
    StepOver,   // to the next line of this routine or of its caller
    TraceInto,  // to the next line, into the routines it calls
    RunToLine,  // to the line given (or a breakpoint before it)
    Return,     // to the caller of this routine
    Reset,      // ends the script with a "stopped" error
};

// Decides before every statement of the scripts it is attached to
// (CallOptions::debugger) whether they pause, and pauses them in the handler
// given, which runs (a window's nested event loop) until resume() was called.
// Lives on the thread its scripts run on. The other statements of the line
// and call depth a pause was at do not pause again: a line is one stop.
// While a script is paused, script calls made meanwhile (watches, the form's
// other events) run through without stopping.
class Debugger {
public:
    using PauseHandler = std::function<void(const PausedScript&)>;
    using Output = std::function<void(const QString& text)>;
    explicit Debugger(PauseHandler onPause, Output output = {});
    Debugger(const Debugger&) = delete;
    Debugger& operator=(const Debugger&) = delete;

    void toggleBreakpoint(int line);
    void setBreakpoints(const QSet<int>& lines) { breakpoints_ = lines; }
    const QSet<int>& breakpoints() const { return breakpoints_; }

    // How the next script call starts: Run goes to a breakpoint, the steps
    // pause at its first statement, RunToLine at the line.
    void start(DebugStep how, int line = 0);
    // How the paused script goes on (also the way to end it: Reset). While a
    // script runs, Reset ends it at its next statement.
    void resume(DebugStep how, int line = 0);
    // The running script pauses at its next statement.
    void pause() { pauseRequested_ = true; }

    bool isPaused() const { return paused_; }
    // Whether a script call attached to this debugger is in progress.
    bool isRunning() const { return active_ > 0; }

    // The engine's side: a call attached and its end, and every statement.
    // atStatement returns false when the script is to end (Reset).
    void attach() { ++active_; }
    void detach();
    bool atStatement(const PausedScript& script);
    // What Writeln and ShowMessage of the scripts write (the console).
    void write(const QString& text) const
    {
        if (output_)
            output_(text);
    }

private:
    bool shouldPause(const DebugPlace& at);

    PauseHandler onPause_;
    Output output_;
    QSet<int> breakpoints_;
    DebugStep step_ = DebugStep::Run;
    int targetLine_ = 0;
    bool pauseRequested_ = false;
    bool paused_ = false;
    bool reset_ = false;
    int active_ = 0;
    // The line and depth of the last pause, and whether the script has left it.
    int fromLine_ = 0;
    int fromDepth_ = 0;
    bool left_ = true;
};

// A value as the debugger shows it: 'text', 12, 1.5, True, [1, 2], (TStringList).
QString debugText(const Value& value);

} // namespace kb::script
