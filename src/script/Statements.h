#pragma once

#include "script/Nodes.h"

namespace kb::script::detail {

// Statements in order; each one counts as a step.
class BlockStmt final : public Stmt {
public:
    BlockStmt(SourcePos pos, StmtList statements) : Stmt(pos), statements_(std::move(statements)) {}

protected:
    Flow exec(Frame& frame) const override;

private:
    StmtList statements_;
};

class VariableExpr;

class AssignStmt final : public Stmt {
public:
    AssignStmt(SourcePos pos, ExprPtr target, ExprPtr value);

protected:
    Flow exec(Frame& frame) const override;

private:
    ExprPtr target_;
    ExprPtr value_;
    // The target when it is a variable that takes integers unconverted.
    const VariableExpr* integerTarget_ = nullptr;
};

// A call whose result, if any, is not used.
class CallStmt final : public Stmt {
public:
    CallStmt(SourcePos pos, ExprPtr call) : Stmt(pos), call_(std::move(call)) {}

protected:
    Flow exec(Frame& frame) const override;

private:
    ExprPtr call_;
};

class IfStmt final : public Stmt {
public:
    IfStmt(SourcePos pos, ExprPtr condition, StmtPtr thenBranch, StmtPtr elseBranch)
        : Stmt(pos), condition_(std::move(condition)), then_(std::move(thenBranch)), else_(std::move(elseBranch))
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    ExprPtr condition_;
    StmtPtr then_;
    StmtPtr else_;
};

struct CaseLabel {
    Value low;
    Value high; // equal to low for a single value
};

struct CaseBranch {
    std::vector<CaseLabel> labels;
    StmtPtr body;
};

class CaseStmt final : public Stmt {
public:
    CaseStmt(SourcePos pos, ExprPtr selector, std::vector<CaseBranch> branches, StmtPtr otherwise)
        : Stmt(pos), selector_(std::move(selector)), branches_(std::move(branches)), otherwise_(std::move(otherwise))
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    ExprPtr selector_;
    std::vector<CaseBranch> branches_;
    StmtPtr otherwise_;
};

// The bounds are taken once; the loop counts on its own, so changing the
// variable in the body cannot make it endless.
class ForStmt final : public Stmt {
public:
    ForStmt(SourcePos pos, ExprPtr variable, ExprPtr from, ExprPtr to, bool down, StmtPtr body)
        : Stmt(pos), variable_(std::move(variable)), from_(std::move(from)), to_(std::move(to)), down_(down),
          body_(std::move(body))
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    ExprPtr variable_;
    ExprPtr from_;
    ExprPtr to_;
    bool down_;
    StmtPtr body_;
};

class WhileStmt final : public Stmt {
public:
    WhileStmt(SourcePos pos, ExprPtr condition, StmtPtr body)
        : Stmt(pos), condition_(std::move(condition)), body_(std::move(body))
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    ExprPtr condition_;
    StmtPtr body_;
};

class RepeatStmt final : public Stmt {
public:
    RepeatStmt(SourcePos pos, StmtPtr body, ExprPtr condition)
        : Stmt(pos), body_(std::move(body)), condition_(std::move(condition))
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    StmtPtr body_;
    ExprPtr condition_;
};

// break, continue, and exit with an optional result ("Exit(5)").
class JumpStmt final : public Stmt {
public:
    JumpStmt(SourcePos pos, Flow flow, ExprPtr result = nullptr, ExprPtr value = nullptr)
        : Stmt(pos), flow_(flow), result_(std::move(result)), value_(std::move(value))
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    Flow flow_;
    ExprPtr result_;
    ExprPtr value_;
};

// "on E: EConvertError do ...": the class it handles (and those derived from
// it), and the variable that receives the exception object.
struct ExceptHandler {
    QString className;
    ExprPtr variable;
    StmtPtr body;
};

// try ... except [on ... do ...; on ... do ...] [else ...] end: the first
// handler whose class matches runs, else the else part; with neither, the
// exception goes on. Without "on" handlers the whole except part is otherwise.
class TryExceptStmt final : public Stmt {
public:
    TryExceptStmt(SourcePos pos, StmtPtr body, std::vector<ExceptHandler> handlers, StmtPtr otherwise)
        : Stmt(pos), body_(std::move(body)), handlers_(std::move(handlers)), otherwise_(std::move(otherwise))
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    StmtPtr body_;
    std::vector<ExceptHandler> handlers_;
    StmtPtr otherwise_;
};

class TryFinallyStmt final : public Stmt {
public:
    TryFinallyStmt(SourcePos pos, StmtPtr body, StmtPtr final)
        : Stmt(pos), body_(std::move(body)), final_(std::move(final))
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    StmtPtr body_;
    StmtPtr final_;
};

// raise X; or, inside an except block, raise; to pass the exception on.
class RaiseStmt final : public Stmt {
public:
    RaiseStmt(SourcePos pos, ExprPtr exception) : Stmt(pos), exception_(std::move(exception)) {}

protected:
    Flow exec(Frame& frame) const override;

private:
    ExprPtr exception_;
};

class InheritedStmt final : public Stmt {
public:
    explicit InheritedStmt(SourcePos pos) : Stmt(pos) {}

protected:
    Flow exec(Frame& frame) const override;
};

// Inc(x[, n]) and Dec(x[, n]).
class IncrementStmt final : public Stmt {
public:
    IncrementStmt(SourcePos pos, ExprPtr variable, ExprPtr amount, bool decrement)
        : Stmt(pos), variable_(std::move(variable)), amount_(std::move(amount)), decrement_(decrement)
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    ExprPtr variable_;
    ExprPtr amount_;
    bool decrement_;
};

// with Obj do ...: the object is kept in a hidden variable the body's
// member names read.
class WithStmt final : public Stmt {
public:
    WithStmt(SourcePos pos, ExprPtr object, ExprPtr holder, StmtPtr body)
        : Stmt(pos), object_(std::move(object)), holder_(std::move(holder)), body_(std::move(body))
    {
    }

protected:
    Flow exec(Frame& frame) const override;

private:
    ExprPtr object_;
    ExprPtr holder_;
    StmtPtr body_;
};

} // namespace kb::script::detail
