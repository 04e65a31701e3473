#pragma once

#include "script/Builtins.h"
#include "script/Nodes.h"
#include "script/ScriptHost.h"

namespace kb::script::detail {

class RoutineCallExpr final : public Expr {
public:
    RoutineCallExpr(SourcePos pos, const Routine& routine, ExprList args)
        : Expr(pos), routine_(routine), args_(std::move(args))
    {
    }

    const Routine& routine() const { return routine_; }
    const ExprList& args() const { return args_; }

protected:
    Value eval(Frame& frame) const override;

private:
    const Routine& routine_;
    ExprList args_;
};

class BuiltinCallExpr final : public Expr {
public:
    BuiltinCallExpr(SourcePos pos, const Builtin& builtin, ExprList args)
        : Expr(pos), builtin_(builtin), args_(std::move(args))
    {
    }

protected:
    Value eval(Frame& frame) const override;

private:
    const Builtin& builtin_;
    ExprList args_;
};

class HostCallExpr final : public Expr {
public:
    HostCallExpr(SourcePos pos, std::shared_ptr<const ScriptHost::Entry> entry, ExprList args)
        : Expr(pos), entry_(std::move(entry)), args_(std::move(args))
    {
    }

protected:
    Value eval(Frame& frame) const override;

private:
    std::shared_ptr<const ScriptHost::Entry> entry_;
    ExprList args_;
};

// object.Name: a property, else a method without arguments. As a statement
// the method is tried first ("Query.Open;").
class MemberExpr final : public Expr {
public:
    MemberExpr(SourcePos pos, ExprPtr object, QString name) : Expr(pos), object_(std::move(object)), name_(std::move(name)) {}

    bool isAssignable() const override { return true; }
    void preferMethod() { preferMethod_ = true; }

protected:
    Value eval(Frame& frame) const override;
    void store(Frame& frame, Value value) const override;

private:
    ExprPtr object_;
    QString name_;
    bool preferMethod_ = false;
};

class MethodCallExpr final : public Expr {
public:
    MethodCallExpr(SourcePos pos, ExprPtr object, QString name, ExprList args)
        : Expr(pos), object_(std::move(object)), name_(std::move(name)), args_(std::move(args))
    {
    }

protected:
    Value eval(Frame& frame) const override;

private:
    ExprPtr object_;
    QString name_;
    ExprList args_;
};

// A name inside "with A, B do" that the script itself does not know: a
// member of the innermost with-object that has it. holders are the hidden
// variables keeping the with-objects, innermost first; args are null when the
// name was written without parentheses.
class WithMemberExpr final : public Expr {
public:
    WithMemberExpr(SourcePos pos, std::vector<const Expr*> holders, QString name, std::optional<ExprList> args)
        : Expr(pos), holders_(std::move(holders)), name_(std::move(name)), args_(std::move(args))
    {
    }

    bool isAssignable() const override { return !args_; }

protected:
    Value eval(Frame& frame) const override;
    void store(Frame& frame, Value value) const override;

private:
    std::vector<const Expr*> holders_;
    QString name_;
    std::optional<ExprList> args_;
};

} // namespace kb::script::detail
