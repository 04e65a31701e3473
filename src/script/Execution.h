#pragma once

#include "script/Nodes.h"
#include "script/Script.h"

#include <cstdint>

namespace kb::script::detail {

struct Program;

// One run or call of a script from the host: counts steps and call depth,
// watches the stop flag, and knows the exceptions being handled.
class Execution {
public:
    Execution(Program& program, const CallOptions& options);

    Value* globals() const { return globals_; }
    const FormatSettings& formats() const { return formats_; }

    void tick(const Frame& frame, SourcePos pos)
    {
        if (++steps_ > budget_ || stop_->load(std::memory_order_relaxed) || steps_ % CallOptions::kPollSteps == 0)
            checkpoint(frame, pos);
    }

    // A call from script code: arguments are the caller's expressions.
    Value call(const Routine& routine, const ExprList& args, Frame& caller, SourcePos pos);
    // A call from the host; var parameters write back into args.
    Value call(const Routine& routine, ValueList& args);
    // The main block.
    void runMain(const Stmt& main);

    void runInherited() const;

    ScriptError error(ScriptError::Kind kind, const Frame& frame, SourcePos pos, const QString& message) const;

    // The exception an except block is handling, for "raise;" and ExceptionMessage.
    const ScriptError* handling() const { return handling_.empty() ? nullptr : &handling_.back(); }
    void beginHandling(const ScriptError& error) { handling_.push_back(error); }
    void endHandling() { handling_.pop_back(); }

private:
    // Polls the host, then halts when the budget ran out or a stop was asked.
    void checkpoint(const Frame& frame, SourcePos pos);
    [[noreturn]] void halt(const Frame& frame, SourcePos pos) const;
    void enter(const Frame& caller, SourcePos pos);
    Value runBody(const Routine& routine, std::vector<Value>& locals, std::vector<Value*>& refs);

    Value* globals_;
    const FormatSettings& formats_;
    qint64 steps_ = 0;
    qint64 budget_;
    std::atomic<bool> neverStop_{false};
    const std::atomic<bool>* stop_;
    int depth_ = 0;
    int maxDepth_;
    std::uintptr_t stackBase_;
    std::size_t maxStackBytes_;
    std::function<void()> inherited_;
    std::function<void()> poll_;
    std::vector<ScriptError> handling_;
};

} // namespace kb::script::detail
