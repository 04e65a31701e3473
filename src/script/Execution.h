#pragma once

#include "script/Nodes.h"
#include "script/Script.h"

#include <cstdint>
#include <optional>

namespace kb::script::detail {

struct Program;

// What the calls of one script on one thread spend together: a call the host
// makes while an outer call of the same script runs on the thread (an event
// its statement raised) continues the outer one's count of steps and depth,
// so a script that re-enters itself through the program meets its limits.
struct Budget {
    qint64 steps = 0;
    qint64 stepLimit = 0;
    int depth = 0;
    int maxDepth = 0;
    // The limit that ran out: every call sharing the budget ends with it.
    std::optional<ScriptError> exhausted;
};

// One run or call of a script from the host: counts steps and call depth,
// watches the stop flag, and knows the exceptions being handled. Executions
// nest on their thread's stack; the outermost one marks the stack that all
// script calls on the thread may take together.
class Execution {
public:
    Execution(Program& program, const CallOptions& options);
    ~Execution();
    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

    // Whether an outer call of the same script runs on this thread and has
    // run out of the budget it shares with this one, so that it ends too.
    bool outerCallEnds() const { return reentered_ != nullptr && budget_->exhausted.has_value(); }

    Value* globals() const { return globals_; }
    const Program& program() const { return program_; }
    const FormatSettings& formats() const { return formats_; }

    // Before each statement and loop round: counts the step; the slow path
    // (limit, poll, debugger) only when checkAt_ is reached or a stop was asked.
    void tick(Frame& frame, SourcePos pos)
    {
        at_ = pos;
        atRoutine_ = frame.routine;
        if (++budget_->steps >= checkAt_ || stop_->load(std::memory_order_relaxed))
            checkpoint(frame, pos);
    }
    // Before the single statement a branch or loop runs (not a begin..end
    // block, whose statements tick themselves): a stop for the debugger only.
    void beforeBody(Frame& frame, const Stmt& body)
    {
        if (debugger_) [[unlikely]]
            debugBody(frame, body);
    }

    // A call from script code: arguments are the caller's expressions.
    Value call(const Routine& routine, const ExprList& args, Frame& caller, SourcePos pos);
    // A call from the host; var parameters write back into args.
    Value call(const Routine& routine, ValueList& args);
    // The main block.
    void runMain(const Stmt& main);

    void runInherited() const;
    // Writeln's text for the debugger's console, when one watches.
    void write(const QString& text) const;

    ScriptError error(ScriptError::Kind kind, const Frame& frame, SourcePos pos, const QString& message) const;

    // The exception an except block is handling, for "raise;" and ExceptionMessage.
    const ScriptError* handling() const { return handling_.empty() ? nullptr : &handling_.back(); }
    void beginHandling(const ScriptError& error) { handling_.push_back(error); }
    void endHandling() { handling_.pop_back(); }

private:
    // Polls the host, halts when the budget ran out or a stop was asked, and
    // lets the debugger look at the statement.
    void checkpoint(Frame& frame, SourcePos pos);
    void scheduleCheck();
    void debugBody(Frame& frame, const Stmt& body);
    // The debugger's stop before a statement; throws when it ends the script.
    void debugStop(Frame& frame, SourcePos pos);
    [[noreturn]] void halt(const Frame& frame, SourcePos pos);
    // Records the limit that ran out for every call sharing the budget, and throws it.
    [[noreturn]] void exhaust(const ScriptError& error);
    // A call that returned while a nested one ran out of the shared budget ends too.
    void endIfExhausted() const;
    // Counts a routine entered from a place of the script (its routine and position).
    void enter(const Routine* from, SourcePos pos);
    Value runBody(const Routine& routine, std::vector<Value>& locals, std::vector<Value*>& refs, Frame* outer);

    Program& program_;
    Execution* outer_;
    // The outer call of the same script, whose statement made the host call this one.
    const Execution* reentered_ = nullptr;
    // The statement running last: where a nested call of the host came from.
    SourcePos at_{};
    const Routine* atRoutine_ = nullptr;
    Budget ownBudget_;
    Budget* budget_;
    Value* globals_;
    const FormatSettings& formats_;
    std::atomic<bool> neverStop_{false};
    const std::atomic<bool>* stop_;
    std::uintptr_t stackBase_;
    std::size_t maxStackBytes_;
    std::function<void()> inherited_;
    std::function<void()> poll_;
    std::shared_ptr<Debugger> debugger_;
    // The step count at which tick takes the slow path, and the next poll's.
    qint64 checkAt_ = 0;
    qint64 nextPoll_ = 0;
    std::vector<ScriptError> handling_;
};

} // namespace kb::script::detail
