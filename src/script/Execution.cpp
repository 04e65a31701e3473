/*
 * Runs a script's main block and routines for one host call, keeping the thread's calls in a chain
 * through a thread_local pointer. A call that finds an outer call of the same Program on the chain
 * shares its Budget, so steps, depth and a limit that ran out carry across re-entry. tick counts
 * steps and reaches checkpoint only at checkAt_; checkpoint polls the host, enforces the step
 * limit and stop flag, and lets the debugger stop. Executions must be destroyed in reverse order
 * of construction, since the destructor puts back the outer one as innermost.
 */
#include "script/Execution.h"

#include "script/Debugger.h"
#include "script/HostError.h"
#include "script/Program.h"

#include <algorithm>

namespace kb::script::detail {

namespace {

// The innermost script call running on this thread; each one links to the one outside it.
thread_local Execution* innermost = nullptr;

// Keeps the call depth right however a call ends.
class DepthGuard {
public:
    // Only undoes the increment that enter made, so it must be created after enter has succeeded.
    explicit DepthGuard(int& depth) : depth_(depth) {}
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

} // namespace

Execution::Execution(Program& program, const CallOptions& options)
    : program_(program),
      outer_(innermost),
      budget_(&ownBudget_),
      globals_(program.globals.data()),
      formats_(program.options.formats),
      stop_(options.stopRequested ? options.stopRequested : &neverStop_),
      // The outermost call lives on the stack below every script call of the
      // thread, so the distance to a later call's frame is the stack they have
      // taken together, whatever the program did in between. Frame addresses,
      // not addresses of locals: a sanitizer may keep locals off the stack.
      stackBase_(outer_ ? outer_->stackBase_ : reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0))),
      maxStackBytes_(options.maxStackBytes),
      inherited_(options.inherited),
      poll_(options.poll),
      debugger_(options.debugger)
{
    ownBudget_.stepLimit = options.stepBudget;
    ownBudget_.maxDepth = options.maxCallDepth;
    // The nearest outer call of the same program supplies the budget; this call's own limits then
    // go unused.
    for (Execution* outer = outer_; outer; outer = outer->outer_) {
        if (&outer->program_ == &program) {
            budget_ = outer->budget_;
            reentered_ = outer;
            break;
        }
    }
    innermost = this;
    // The next poll comes at the next multiple of the poll interval above the steps already spent:
    // with an interval of 1000 and 2500 steps spent, at 3000.
    nextPoll_ = (budget_->steps / CallOptions::kPollSteps + 1) * CallOptions::kPollSteps;
    scheduleCheck();
    if (debugger_)
        debugger_->attach();
}

Execution::~Execution()
{
    // Detached before innermost is restored, while this call still counts as running.
    if (debugger_)
        debugger_->detach();
    innermost = outer_;
}

void Execution::scheduleCheck()
{
    // A debugger looks at every statement; otherwise only limits and polls stop tick.
    checkAt_ = debugger_ ? budget_->steps + 1 : std::min(budget_->stepLimit + 1, nextPoll_);
}

void Execution::checkpoint(Frame& frame, SourcePos pos)
{
    const qint64 steps = budget_->steps;
    if (steps >= nextPoll_) {
        nextPoll_ = (steps / CallOptions::kPollSteps + 1) * CallOptions::kPollSteps;
        // Once past the limit the host is not polled, since the call halts right after.
        if (poll_ && steps <= budget_->stepLimit)
            poll_();
    }
    // halt never returns, so the debugger is not consulted once the limit is exceeded or a stop
    // was asked.
    if (budget_->steps > budget_->stepLimit || stop_->load())
        halt(frame, pos);
    if (debugger_)
        debugStop(frame, pos);
    scheduleCheck();
}

void Execution::halt(const Frame& frame, SourcePos pos)
{
    // A limit already recorded is thrown again, so every call sharing the budget ends with the
    // same error.
    if (budget_->exhausted)
        throw *budget_->exhausted;
    // A stop is thrown without being recorded in the budget.
    if (stop_->load())
        throw error(ScriptError::Kind::Stopped, frame, pos, QStringLiteral("Script stopped by the user"));
    exhaust(error(ScriptError::Kind::LimitExceeded, frame, pos,
                  QStringLiteral("Script ran more than %1 steps; it may be caught in an endless loop")
                      .arg(budget_->stepLimit)));
}

void Execution::exhaust(const ScriptError& error)
{
    // The first limit to run out is kept; later ones rethrow it.
    if (!budget_->exhausted)
        budget_->exhausted = error;
    // Every later statement of a call sharing the budget stops at once.
    budget_->steps = qMax(budget_->steps, budget_->stepLimit + 1);
    throw *budget_->exhausted;
}

void Execution::endIfExhausted() const
{
    if (budget_->exhausted)
        throw *budget_->exhausted;
}

void Execution::enter(const Routine* from, SourcePos pos)
{
    const auto limit = [&](const QString& message) {
        // The error points at the calling statement and names the caller's routine, not the
        // routine being entered.
        return ScriptError(ScriptError::Kind::LimitExceeded, message, pos.line, pos.column, from ? from->name : QString());
    };
    if (budget_->exhausted)
        throw *budget_->exhausted;
    if (budget_->depth >= budget_->maxDepth)
        exhaust(limit(QStringLiteral("More than %1 nested routine calls; check for endless recursion")
                          .arg(budget_->maxDepth)));
    // The distance is taken in either direction from the outermost call's frame, so either
    // direction of stack growth is covered.
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const std::uintptr_t used = here < stackBase_ ? stackBase_ - here : here - stackBase_;
    if (used > maxStackBytes_)
        exhaust(limit(QStringLiteral("Routine calls nest too deeply (%1 levels); check for endless recursion")
                          .arg(budget_->depth)));
    // Counted only after both checks pass; the caller's DepthGuard takes it back.
    ++budget_->depth;
}

Value Execution::call(const Routine& routine, const ExprList& args, Frame& caller, SourcePos pos)
{
    enter(caller.routine, pos);
    DepthGuard guard(budget_->depth);
    std::vector<Value> locals = routine.initialSlots;
    for (const auto& [slot, type] : routine.freshSlots)
        locals[std::size_t(slot)] = newValueOf(type);
    // Var parameters hold pointers to the caller's variables, indexed by each parameter's slot.
    std::vector<Value*> refs(std::size_t(routine.refCount));
    for (std::size_t i = 0; i < routine.params.size(); ++i) {
        const Parameter& param = routine.params[i];
        if (param.byRef) {
            // The argument must be an expression that names a variable; otherwise reference gives
            // null and the call fails.
            Value* variable = args[i]->reference(caller);
            if (!variable)
                throw HostError(QStringLiteral("Variable required for var parameter '%1'").arg(param.name));
            refs[std::size_t(param.index)] = variable;
        } else if (i < args.size()) {
            locals[std::size_t(param.index)] = valueFor(param.spec.get(), args[i]->evaluate(caller), formats_);
            // Parameters declared without a spec but with a type other than Variant are coerced as
            // an assignment would.
            if (!param.spec && param.type != VarType::Variant)
                locals[std::size_t(param.index)] = coerce(std::move(locals[std::size_t(param.index)]), param.type, formats_);
        } else {
            // Arguments left out take the parameter's default.
            locals[std::size_t(param.index)] = *param.defaultValue;
        }
    }
    // A nested routine reaches the variables of the routine it is declared in.
    Frame* outer = nullptr;
    if (routine.level > 0) {
        outer = &caller;
        // Starting from the caller's level, outer frames are walked until one level above the
        // routine. For a routine of level 1 called from the main block (-1) or from its own
        // level-0 parent, no step is taken and the caller's frame is the outer one. A level-2
        // sibling called from another level-2 routine gets that routine's outer frame.
        for (int level = caller.routine ? caller.routine->level : -1; level >= routine.level; --level)
            outer = outer->outer;
    }
    return runBody(routine, locals, refs, outer);
}

Value Execution::call(const Routine& routine, ValueList& args)
{
    // A host call has no calling frame; this one serves for errors and the globals.
    const Frame top{*this, nullptr, nullptr, nullptr, nullptr, globals_};
    const qsizetype given = args.size();
    if (given < routine.requiredArgs || given > qsizetype(routine.params.size()))
        throw error(ScriptError::Kind::Runtime, top, {},
                    QStringLiteral("Routine '%1' takes %2 arguments but was called with %3")
                        .arg(routine.name)
                        .arg(routine.params.size())
                        .arg(given));
    // Re-entered through the program: the limit is met at the outer call's statement.
    if (reentered_)
        enter(reentered_->atRoutine_, reentered_->at_);
    else
        enter(nullptr, {});
    DepthGuard guard(budget_->depth);
    std::vector<Value> locals = routine.initialSlots;
    for (const auto& [slot, type] : routine.freshSlots)
        locals[std::size_t(slot)] = newValueOf(type);
    std::vector<Value*> refs(std::size_t(routine.refCount));
    // Sized before any pointer is taken, so the pointers in refs stay valid; the values are
    // written back to args after the body.
    std::vector<Value> byRefStorage(routine.params.size());
    for (std::size_t i = 0; i < routine.params.size(); ++i) {
        const Parameter& param = routine.params[i];
        Value value = qsizetype(i) < given ? args[qsizetype(i)] : *param.defaultValue;
        try {
            value = param.spec ? valueFor(param.spec.get(), std::move(value), formats_)
                               : coerce(std::move(value), param.type, formats_);
        } catch (const std::exception& failure) {
            // A conversion failure names the argument and is reported at the routine's body.
            raiseAt(top, routine.body->pos(),
                    HostError(QStringLiteral("Argument '%1' of %2: %3")
                                  .arg(param.name, routine.name, QString::fromUtf8(failure.what()))));
        }
        if (param.byRef) {
            byRefStorage[i] = std::move(value);
            refs[std::size_t(param.index)] = &byRefStorage[i];
        } else {
            locals[std::size_t(param.index)] = std::move(value);
        }
    }
    Value result = runBody(routine, locals, refs, nullptr);
    // Ends this call with the shared limit, without writing var arguments back, if a nested call
    // ran out of it while this body returned normally.
    endIfExhausted();
    // Only the arguments the host actually passed are written back.
    for (std::size_t i = 0; i < routine.params.size() && qsizetype(i) < given; ++i) {
        if (routine.params[i].byRef)
            args[qsizetype(i)] = byRefStorage[i];
    }
    return result;
}

Value Execution::runBody(const Routine& routine, std::vector<Value>& locals, std::vector<Value*>& refs, Frame* outer)
{
    Frame frame{*this, locals.data(), refs.data(), &routine, outer, globals_};
    routine.body->execute(frame);
    // Without a result slot the routine gives a Null value.
    return routine.resultSlot >= 0 ? std::move(locals[std::size_t(routine.resultSlot)]) : Value();
}

void Execution::runMain(const Stmt& main)
{
    Frame frame{*this, nullptr, nullptr, nullptr, nullptr, globals_};
    main.execute(frame);
    // The main block, too, ends with a limit that a nested call ran out of.
    endIfExhausted();
}

void Execution::runInherited() const
{
    if (inherited_)
        inherited_();
}

ScriptError Execution::error(ScriptError::Kind kind, const Frame& frame, SourcePos pos, const QString& message) const
{
    return ScriptError(kind, message, pos.line, pos.column, frame.routine ? frame.routine->name : QString());
}

} // namespace kb::script::detail
