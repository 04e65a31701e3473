/*
 * Runs the statement nodes: each exec works on the running Frame, evaluates its expressions and
 * returns a Flow that tells the enclosing block, loop or routine whether to go on, break or exit.
 * Steps are counted through frame.exec.tick before each statement and each loop round, and runtime
 * failures are built by frame.exec.error with the node's position. The try statements catch only
 * catchable ScriptErrors. While an except block runs, the execution is told which error it is
 * handling, so a bare raise can throw it again.
 */
#include "script/Statements.h"

#include "script/Execution.h"
#include "script/Expressions.h"
#include "script/HostError.h"

namespace kb::script::detail {

namespace {

// A branch or loop body: a statement of its own for the debugger.
Flow runBody(const StmtPtr& body, Frame& frame)
{
    // A missing branch, such as an if without else, does nothing and counts no body step.
    if (!body)
        return Flow::Normal;
    frame.exec.beforeBody(frame, *body);
    return body->execute(frame);
}

// Conditions are not converted: a number or string where a Boolean is needed is a runtime error.
bool test(const Expr& condition, Frame& frame)
{
    const Value value = condition.evaluate(frame);
    if (!value.isBoolean())
        throw frame.exec.error(ScriptError::Kind::Runtime, frame, condition.pos(),
                               QStringLiteral("Type mismatch: Boolean expected but %1 found").arg(value.typeName()));
    return value.toBoolean();
}

qint64 bound(const Expr& expression, Frame& frame)
{
    const Value value = expression.evaluate(frame);
    if (!value.isInteger())
        throw frame.exec.error(ScriptError::Kind::Runtime, frame, expression.pos(),
                               QStringLiteral("For-loop bounds must be integers, not %1").arg(value.typeName()));
    return value.toInteger();
}

// Ends the handling of an exception however its except block ends.
class HandlingScope {
public:
    // Handling begins here and ends in the destructor, so it ends too when the handler returns a
    // flow, throws, or rethrows the caught error.
    HandlingScope(Execution& exec, const ScriptError& error) : exec_(exec) { exec_.beginHandling(error); }
    ~HandlingScope() { exec_.endHandling(); }
    HandlingScope(const HandlingScope&) = delete;
    HandlingScope& operator=(const HandlingScope&) = delete;

private:
    Execution& exec_;
};

} // namespace

Flow BlockStmt::exec(Frame& frame) const
{
    for (const StmtPtr& statement : statements_) {
        // The statement's position goes along so a stop or an exhausted limit is reported at the
        // statement about to run.
        frame.exec.tick(frame, statement->pos());
        const Flow flow = statement->execute(frame);
        // Any flow but Normal leaves the block at once and passes to the enclosing loop or
        // routine.
        if (flow != Flow::Normal)
            return flow;
    }
    return Flow::Normal;
}

AssignStmt::AssignStmt(SourcePos pos, ExprPtr target, ExprPtr value)
    : Stmt(pos), target_(std::move(target)), value_(std::move(value))
{
    // Decided once at construction; any other target, or a variable that does not take integers,
    // always goes through the general assign.
    const auto* variable = dynamic_cast<const VariableExpr*>(target_.get());
    if (variable && variable->takesIntegers())
        integerTarget_ = variable;
}

Flow AssignStmt::exec(Frame& frame) const
{
    qint64 number = 0;
    // When the value can be had as a plain integer, it is written straight into the variable
    // without building a Value first.
    if (integerTarget_ && value_->integerValue(frame, number)) {
        integerTarget_->reference(frame)->setInteger(number);
        return Flow::Normal;
    }
    target_->assign(frame, value_->evaluate(frame));
    return Flow::Normal;
}

Flow CallStmt::exec(Frame& frame) const
{
    call_->evaluate(frame);
    return Flow::Normal;
}

Flow IfStmt::exec(Frame& frame) const
{
    return runBody(test(*condition_, frame) ? then_ : else_, frame);
}

Flow CaseStmt::exec(Frame& frame) const
{
    const Value selector = selector_->evaluate(frame);
    for (const CaseBranch& branch : branches_) {
        for (const CaseLabel& label : branch.labels) {
            // A single label compares for equality; a range is inclusive at both ends: selector 3
            // matches 1..5 since 1 <= 3 and 3 <= 5. The first matching label of the first such
            // branch wins.
            const bool matches = label.low == label.high
                                     ? valuesEqual(selector, label.low)
                                     : compareValues(label.low, selector) <= 0 && compareValues(selector, label.high) <= 0;
            if (matches)
                return runBody(branch.body, frame);
        }
    }
    return otherwise_ ? otherwise_->execute(frame) : Flow::Normal;
}

Flow ForStmt::exec(Frame& frame) const
{
    const qint64 from = bound(*from_, frame);
    const qint64 to = bound(*to_, frame);
    // An empty range runs no round and leaves the variable unassigned: "for i := 5 to 1" does
    // nothing.
    if (down_ ? from < to : from > to)
        return Flow::Normal;
    Value* variable = variable_->reference(frame);
    // The end test comes after the body, not in the header, so a bound at the qint64 limit never
    // steps past it. For 1 to 3, i takes 1, 2, 3 and the loop stops after the body with i = 3.
    for (qint64 i = from;; down_ ? --i : ++i) {
        frame.exec.tick(frame, pos());
        variable->setInteger(i);
        const Flow flow = runBody(body_, frame);
        // Any flow other than Break or Exit, including continue, just moves on to the next count.
        if (flow == Flow::Break)
            break;
        if (flow == Flow::Exit)
            return flow;
        if (i == to)
            break;
    }
    return Flow::Normal;
}

Flow WhileStmt::exec(Frame& frame) const
{
    // The condition is tested before every round, the first included, so a false start runs the
    // body never.
    while (test(*condition_, frame)) {
        frame.exec.tick(frame, pos());
        const Flow flow = runBody(body_, frame);
        if (flow == Flow::Break)
            break;
        if (flow == Flow::Exit)
            return flow;
    }
    return Flow::Normal;
}

Flow RepeatStmt::exec(Frame& frame) const
{
    // The body runs at least once, and the loop stops when the condition becomes true.
    do {
        frame.exec.tick(frame, pos());
        const Flow flow = body_->execute(frame);
        if (flow == Flow::Break)
            break;
        if (flow == Flow::Exit)
            return flow;
    } while (!test(*condition_, frame));
    return Flow::Normal;
}

Flow JumpStmt::exec(Frame& frame) const
{
    // For Exit(5), result_ is the routine's result, assigned before the Exit flow leaves.
    if (value_)
        result_->assign(frame, value_->evaluate(frame));
    return flow_;
}

Flow TryExceptStmt::exec(Frame& frame) const
{
    // The error is copied out so the handlers run after the catch clause has ended.
    std::optional<ScriptError> caught;
    try {
        return body_->execute(frame);
    } catch (const ScriptError& error) {
        // Stops and exhausted limits pass through every try, untouched.
        if (!error.isCatchable())
            throw;
        caught = error;
    }
    HandlingScope scope(frame.exec, *caught);
    const QString raisedClass = caught->exceptionClass();
    // Handlers are tried in order and only the first whose class matches, by exceptionMatches,
    // runs.
    for (const ExceptHandler& handler : handlers_) {
        if (!exceptionMatches(raisedClass, handler.className))
            continue;
        // The variable gets a new exception object carrying the message and the raised class.
        if (handler.variable)
            handler.variable->assign(frame, makeExceptionObject(caught->message(), raisedClass));
        return runBody(handler.body, frame);
    }
    // With no matching handler and no else part, the same error goes on outward.
    if (!otherwise_)
        throw *caught;
    return otherwise_->execute(frame);
}

Flow TryFinallyStmt::exec(Frame& frame) const
{
    Flow flow = Flow::Normal;
    try {
        flow = body_->execute(frame);
    } catch (const ScriptError& error) {
        // A catchable error runs the finally part and then goes on unchanged; a stop or exhausted
        // limit skips the finally part.
        if (!error.isCatchable())
            throw;
        final_->execute(frame);
        throw;
    }
    const Flow afterFinal = final_->execute(frame);
    // A break or exit from the finally part overrides the body's flow; otherwise the body's flow,
    // such as an Exit inside try, is kept.
    return afterFinal == Flow::Normal ? flow : afterFinal;
}

Flow RaiseStmt::exec(Frame& frame) const
{
    // A bare raise throws again the error now being handled, with its own position and class.
    if (!exception_)
        throw *frame.exec.handling();
    const Value raised = exception_->evaluate(frame);
    // The message and class come from the raised value; the position is that of the raise
    // statement.
    ScriptError error = frame.exec.error(ScriptError::Kind::Raised, frame, pos(), exceptionMessage(raised));
    error.setExceptionClass(exceptionClassOf(raised));
    throw error;
}

Flow InheritedStmt::exec(Frame& frame) const
{
    frame.exec.runInherited();
    return Flow::Normal;
}

Flow IncrementStmt::exec(Frame& frame) const
{
    Value* variable = variable_->reference(frame);
    // reference gives null when the argument is not a variable.
    if (!variable)
        throw HostError(QStringLiteral("%1 needs a variable").arg(decrement_ ? QStringLiteral("Dec") : QStringLiteral("Inc")));
    // Without an amount the step is 1: Inc(x, 3) with x = 4 leaves 7.
    const Value amount = amount_ ? amount_->evaluate(frame) : Value(1);
    if (!variable->isInteger() || !amount.isInteger())
        throw HostError(QStringLiteral("%1 needs an Integer variable and amount")
                            .arg(decrement_ ? QStringLiteral("Dec") : QStringLiteral("Inc")));
    *variable = applyBinary(decrement_ ? BinaryOp::Subtract : BinaryOp::Add, *variable, amount);
    return Flow::Normal;
}

Flow WithStmt::exec(Frame& frame) const
{
    Value object = object_->evaluate(frame);
    // The object is checked first, so the hidden variable only ever receives an object.
    if (!object.toObject())
        throw frame.exec.error(ScriptError::Kind::Runtime, frame, object_->pos(),
                               QStringLiteral("'with' needs an object, not %1").arg(object.typeName()));
    holder_->assign(frame, std::move(object));
    return runBody(body_, frame);
}

} // namespace kb::script::detail
