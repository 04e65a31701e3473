#pragma once

#include "script/Builtins.h"
#include "script/Nodes.h"
#include "script/ScriptHost.h"
#include "script/Types.h"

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
    MemberExpr(SourcePos pos, ExprPtr object, QString name, TypeRef field = nullptr)
        : Expr(pos), object_(std::move(object)), name_(std::move(name)), field_(std::move(field))
    {
    }

    bool isAssignable() const override { return true; }
    const TypeSpec* typeSpec() const override { return field_.get(); }
    void preferMethod() { preferMethod_ = true; }

protected:
    Value eval(Frame& frame) const override;
    void store(Frame& frame, Value value) const override;

private:
    ExprPtr object_;
    QString name_;
    TypeRef field_;
    bool preferMethod_ = false;
};

// SetLength(a, n) of an array (new elements of its element type) or a text.
class SetLengthExpr final : public Expr {
public:
    SetLengthExpr(SourcePos pos, ExprPtr target, ExprPtr length)
        : Expr(pos), target_(std::move(target)), length_(std::move(length))
    {
    }

protected:
    Value eval(Frame& frame) const override;

private:
    ExprPtr target_;
    ExprPtr length_;
};

// object.Name[i, j]: an indexed property ("Cells[c, r]", "Strings[i]"), else
// the property indexed as a value.
class IndexedMemberExpr final : public Expr {
public:
    IndexedMemberExpr(SourcePos pos, ExprPtr object, QString name, ExprList indices, TypeRef element)
        : Expr(pos), object_(std::move(object)), name_(std::move(name)), indices_(std::move(indices)),
          element_(std::move(element))
    {
    }

    bool isAssignable() const override { return true; }
    const TypeSpec* typeSpec() const override { return element_.get(); }

protected:
    Value eval(Frame& frame) const override;
    void store(Frame& frame, Value value) const override;

private:
    ExprPtr object_;
    QString name_;
    ExprList indices_;
    TypeRef element_;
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
    // "Cells[1, 2]" inside "with Grid do": an indexed property of the with-object.
    bool takesIndices() const { return !args_ && indices_.empty(); }
    void setIndices(ExprList indices) { indices_ = std::move(indices); }

protected:
    Value eval(Frame& frame) const override;
    void store(Frame& frame, Value value) const override;

private:
    std::vector<const Expr*> holders_;
    QString name_;
    std::optional<ExprList> args_;
    ExprList indices_;
};

} // namespace kb::script::detail
