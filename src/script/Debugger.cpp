/*
 * Decides before each statement of a debugged script whether it pauses, using a pending pause
 * request, the breakpoints, and the step mode measured against the line and depth of the last
 * pause. start arms the mode for a new call and resume changes it while paused. attach and detach
 * count nested calls, so stepping and Reset clear only when the outermost call ends. While the
 * handler runs, paused_ stays set, so statements reached by calls made meanwhile run through.
 * debugText renders values for watches and variables.
 */
#include "script/Debugger.h"

#include "script/HostObject.h"

#include <QStringList>

namespace kb::script {

Debugger::Debugger(PauseHandler onPause, Output output) : onPause_(std::move(onPause)), output_(std::move(output)) {}

void Debugger::toggleBreakpoint(int line)
{
    if (!breakpoints_.remove(line))
        breakpoints_.insert(line);
}

void Debugger::start(DebugStep how, int line)
{
    reset_ = false;
    // Only RunToLine is kept as the running mode; StepOver and TraceInto set pauseRequested_
    // instead, so the first statement stops, and Return starts as plain Run.
    step_ = how == DebugStep::RunToLine ? how : DebugStep::Run;
    targetLine_ = line;
    pauseRequested_ = how == DebugStep::StepOver || how == DebugStep::TraceInto;
    // A fresh call is not held back by the line of an earlier pause.
    left_ = true;
}

void Debugger::resume(DebugStep how, int line)
{
    if (how == DebugStep::Reset) {
        // Nothing is reset between runs: the next start() arms the debugger again.
        reset_ = active_ > 0;
        pauseRequested_ = false;
        step_ = DebugStep::Run;
        return;
    }
    step_ = how;
    targetLine_ = line;
}

void Debugger::detach()
{
    // Stepping ends with the call: the next event runs to a breakpoint.
    if (--active_ > 0)
        return;
    step_ = DebugStep::Run;
    reset_ = false;
}

bool Debugger::atStatement(const PausedScript& script)
{
    if (paused_)
        return true;
    if (reset_)
        return false;
    const DebugPlace& at = script.place();
    if (!shouldPause(at))
        return true;
    // The pause place is recorded, and step_ falls back to Run, so the script runs to a breakpoint
    // unless the handler's resume sets another mode.
    paused_ = true;
    fromLine_ = at.line;
    fromDepth_ = at.depth;
    left_ = false;
    step_ = DebugStep::Run;
    // Clears paused_ however onPause_ ends, including by an exception.
    struct Unpause {
        bool& paused;
        ~Unpause() { paused = false; }
    } unpause{paused_};
    onPause_(script);
    // False when resume(Reset) was called during the handler.
    return !reset_;
}

bool Debugger::shouldPause(const DebugPlace& at)
{
    if (pauseRequested_) {
        pauseRequested_ = false;
        return true;
    }
    if (!left_) {
        if (at.line == fromLine_ && at.depth == fromDepth_)
            return false;
        left_ = true;
    }
    if (breakpoints_.contains(at.line))
        return true;
    switch (step_) {
    case DebugStep::TraceInto:
        return true;
    case DebugStep::StepOver:
        // Paused at depth 1, a call that reaches depth 2 runs through, and the next statement at
        // depth 1 or 0 stops.
        return at.depth <= fromDepth_;
    case DebugStep::Return:
        return at.depth < fromDepth_;
    case DebugStep::RunToLine:
        return at.line == targetLine_;
    case DebugStep::Run:
    case DebugStep::Reset:
        break;
    }
    return false;
}

QString debugText(const Value& value)
{
    // Arrays longer than this show their first 50 items, then "...".
    constexpr qsizetype kShownItems = 50;
    switch (value.type()) {
    case Value::Type::Null:
        return QStringLiteral("Null");
    case Value::Type::Boolean:
        return value.toBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Type::Integer:
        return QString::number(value.toInteger());
    case Value::Type::Float:
        return QString::number(value.toFloat(), 'g', 15);
    case Value::Type::String:
        // Inner quotes are doubled: it's shows as 'it''s'.
        return QLatin1Char('\'') + QString(value.toStringRef()).replace(QLatin1Char('\''), QStringLiteral("''"))
               + QLatin1Char('\'');
    case Value::Type::DateTime:
        return value.toDateTime().toQDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case Value::Type::Object:
        return QLatin1Char('(') + value.toObject()->className() + QLatin1Char(')');
    case Value::Type::Array: {
        const ValueList& items = value.toArray();
        QStringList texts;
        for (qsizetype i = 0; i < items.size() && i < kShownItems; ++i)
            texts.append(debugText(items[i]));
        if (items.size() > kShownItems)
            texts.append(QStringLiteral("..."));
        return QLatin1Char('[') + texts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    }
    return QString();
}

} // namespace kb::script
