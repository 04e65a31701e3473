#pragma once

#include "script/Nodes.h"
#include "script/Operators.h"
#include "script/ScriptHost.h"

namespace kb::script::detail {

class ConstantExpr final : public Expr {
public:
    ConstantExpr(SourcePos pos, Value value) : Expr(pos), value_(std::move(value)) {}
    const Value* constant() const override { return &value_; }

protected:
    Value eval(Frame&) const override { return value_; }

private:
    Value value_;
};

// Where a variable lives: a slot of the running routine, a global, or the
// variable a var parameter stands for.
enum class Storage { Local, Global, Reference };

class VariableExpr final : public Expr {
public:
    VariableExpr(SourcePos pos, Storage storage, int index, VarType type)
        : Expr(pos), storage_(storage), index_(index), type_(type)
    {
    }

    bool isAssignable() const override { return true; }
    std::optional<VarType> variableType() const override { return type_; }
    Value* reference(Frame& frame) const override;

protected:
    Value eval(Frame& frame) const override { return *reference(frame); }
    void store(Frame& frame, Value value) const override;

private:
    Storage storage_;
    int index_;
    VarType type_;
};

// An object or constant the host registered; read at every use, so a host may replace it.
class HostValueExpr final : public Expr {
public:
    HostValueExpr(SourcePos pos, std::shared_ptr<const ScriptHost::Entry> entry) : Expr(pos), entry_(std::move(entry)) {}

protected:
    Value eval(Frame&) const override { return entry_->value; }

private:
    std::shared_ptr<const ScriptHost::Entry> entry_;
};

class UnaryExpr final : public Expr {
public:
    UnaryExpr(SourcePos pos, UnaryOp op, ExprPtr operand) : Expr(pos), op_(op), operand_(std::move(operand)) {}

protected:
    Value eval(Frame& frame) const override { return applyUnary(op_, operand_->evaluate(frame)); }

private:
    UnaryOp op_;
    ExprPtr operand_;
};

class BinaryExpr final : public Expr {
public:
    BinaryExpr(SourcePos pos, BinaryOp op, ExprPtr left, ExprPtr right)
        : Expr(pos), op_(op), left_(std::move(left)), right_(std::move(right))
    {
    }

protected:
    Value eval(Frame& frame) const override
    {
        const Value left = left_->evaluate(frame);
        return applyBinary(op_, left, right_->evaluate(frame));
    }

private:
    BinaryOp op_;
    ExprPtr left_;
    ExprPtr right_;
};

// "and"/"or" that skip the right side once the left decides; on integers
// they stay bitwise and evaluate both sides.
class ShortCircuitExpr final : public Expr {
public:
    ShortCircuitExpr(SourcePos pos, BinaryOp op, ExprPtr left, ExprPtr right)
        : Expr(pos), op_(op), left_(std::move(left)), right_(std::move(right))
    {
    }

protected:
    Value eval(Frame& frame) const override;

private:
    BinaryOp op_;
    ExprPtr left_;
    ExprPtr right_;
};

// "x in [1, 3..5, 'a']": single values and ranges.
struct SetItem {
    ExprPtr low;
    ExprPtr high; // null for a single value
};

class InSetExpr final : public Expr {
public:
    InSetExpr(SourcePos pos, ExprPtr value, std::vector<SetItem> items)
        : Expr(pos), value_(std::move(value)), items_(std::move(items))
    {
    }

protected:
    Value eval(Frame& frame) const override;

private:
    ExprPtr value_;
    std::vector<SetItem> items_;
};

// "x in SomeArray" where the right side is no set written out.
class InArrayExpr final : public Expr {
public:
    InArrayExpr(SourcePos pos, ExprPtr value, ExprPtr array)
        : Expr(pos), value_(std::move(value)), array_(std::move(array))
    {
    }

protected:
    Value eval(Frame& frame) const override;

private:
    ExprPtr value_;
    ExprPtr array_;
};

// "[a, b, c]" as an argument (Format's values).
class ArrayExpr final : public Expr {
public:
    ArrayExpr(SourcePos pos, ExprList items) : Expr(pos), items_(std::move(items)) {}

protected:
    Value eval(Frame& frame) const override;

private:
    ExprList items_;
};

// s[i]: the i-th character (from 1) of a text; assignable on a variable.
class IndexExpr final : public Expr {
public:
    IndexExpr(SourcePos pos, ExprPtr base, ExprPtr index) : Expr(pos), base_(std::move(base)), index_(std::move(index)) {}

    bool isAssignable() const override { return base_->variableType().has_value(); }

protected:
    Value eval(Frame& frame) const override;
    void store(Frame& frame, Value value) const override;

private:
    ExprPtr base_;
    ExprPtr index_;
};

// Exception.Create(message) and Exception.CreateFmt(format, values).
class ExceptionCreateExpr final : public Expr {
public:
    ExceptionCreateExpr(SourcePos pos, ExprPtr message, ExprPtr formatValues)
        : Expr(pos), message_(std::move(message)), formatValues_(std::move(formatValues))
    {
    }

protected:
    Value eval(Frame& frame) const override;

private:
    ExprPtr message_;
    ExprPtr formatValues_; // null for Create
};

// The object a script exception is: its Message can be read and changed.
Value makeExceptionObject(const QString& message);
// The message of a raised value; throws HostError when it is no exception.
QString exceptionMessage(const Value& raised);

} // namespace kb::script::detail
