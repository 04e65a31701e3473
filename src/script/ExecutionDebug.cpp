// The debugger's side of an execution: its stops and what a paused script shows.
#include "script/Execution.h"

#include "script/Debugger.h"
#include "script/Parser.h"
#include "script/Program.h"

namespace kb::script::detail {

namespace {

// The script as the debugger sees it at a stop, over the frame of the statement.
class PausedAt final : public PausedScript {
public:
    PausedAt(Program& program, Frame& frame, DebugPlace place) : program_(program), frame_(frame), place_(std::move(place)) {}

    const DebugPlace& place() const override { return place_; }

    Value evaluate(const QString& expression) const override
    {
        const ExprPtr watch = Parser::parseWatch(expression, program_, frame_.routine);
        return watch->evaluate(frame_);
    }

    QList<std::pair<QString, Value>> variables() const override
    {
        const QStringList& names = frame_.routine ? frame_.routine->declared : program_.globalNames;
        const QHash<QString, Symbol>& scope = frame_.routine ? frame_.routine->scope : program_.globalScope;
        QList<std::pair<QString, Value>> values;
        for (const QString& name : names) {
            const Symbol symbol = scope.value(name.toLower());
            const VariableExpr variable({}, symbol.storage, symbol.index, symbol.type, symbol.spec);
            const Value* value = variable.reference(frame_);
            values.append({name, value ? *value : Value()});
        }
        return values;
    }

private:
    Program& program_;
    Frame& frame_;
    DebugPlace place_;
};

} // namespace

void Execution::debugBody(Frame& frame, const Stmt& body)
{
    // A block's statements, and the inner part of a "with A, B", stop on their own.
    if (dynamic_cast<const BlockStmt*>(&body) || dynamic_cast<const WithStmt*>(&body))
        return;
    debugStop(frame, body.pos());
}

void Execution::write(const QString& text) const
{
    if (debugger_)
        debugger_->write(text);
}

void Execution::debugStop(Frame& frame, SourcePos pos)
{
    const PausedAt paused(program_, frame,
                          DebugPlace{pos.line, pos.column, frame.routine ? frame.routine->name : QString(), budget_->depth});
    if (!debugger_->atStatement(paused))
        exhaust(error(ScriptError::Kind::Stopped, frame, pos, QStringLiteral("Script stopped by the user")));
}

} // namespace kb::script::detail
