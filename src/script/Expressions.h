#pragma once

#include "script/Execution.h"
#include "script/Nodes.h"
#include "script/Operators.h"
#include "script/ScriptHost.h"
#include "script/Types.h"

namespace kb::script::detail {

class ConstantExpr final : public Expr {
public:
    ConstantExpr(SourcePos pos, Value value) : Expr(pos), value_(std::move(value)) {}
    const Value* constant() const override { return &value_; }
    bool integerValue(Frame&, qint64& out) const override
    {
        if (!value_.isInteger())
            return false;
        out = value_.integerUnchecked();
        return true;
    }

protected:
    Value eval(Frame&) const override { return value_; }

private:
    Value value_;
};

// Where a variable lives: a slot of the running routine, a global, or the
// variable a var parameter stands for.
enum class Storage { Local, Global, Reference };

// up counts the routines outwards whose variable a nested routine uses.
class VariableExpr final : public Expr {
public:
    VariableExpr(SourcePos pos, Storage storage, int index, VarType type, TypeRef spec = nullptr, int up = 0)
        : Expr(pos), storage_(storage), index_(index), type_(type), up_(up), spec_(std::move(spec))
    {
    }

    bool isAssignable() const override { return true; }
    std::optional<VarType> variableType() const override { return type_; }
    const TypeSpec* typeSpec() const override { return spec_.get(); }
    Value* reference(Frame& frame) const override
    {
        if (up_ == 0 && storage_ == Storage::Local)
            return &frame.locals[index_];
        if (storage_ == Storage::Global)
            return &frame.globals[index_];
        return farReference(frame);
    }
    bool integerValue(Frame& frame, qint64& out) const override
    {
        const Value& value = *reference(frame);
        if (!value.isInteger())
            return false;
        out = value.integerUnchecked();
        return true;
    }
    // A slot of the running routine or a global: what DirectOperand reads.
    std::optional<std::pair<Storage, int>> directSlot() const
    {
        if (spec_ || (storage_ == Storage::Local && up_ != 0) || storage_ == Storage::Reference)
            return std::nullopt;
        return std::pair(storage_, index_);
    }
    // Stored without conversion: the variable takes integers as they are.
    bool takesIntegers() const { return !spec_ && (type_ == VarType::Integer || type_ == VarType::Variant); }

protected:
    Value eval(Frame& frame) const override { return *reference(frame); }
    void store(Frame& frame, Value value) const override;

private:
    Value* farReference(Frame& frame) const;

    Storage storage_;
    int index_;
    VarType type_;
    int up_;
    TypeRef spec_;
};

// A variable of the running routine or a global, or an integer constant,
// read without a virtual call: the operands of integer loops.
struct DirectOperand {
    enum class Kind { None, Local, Global, Integer };
    Kind kind = Kind::None;
    int index = 0;
    qint64 constant = 0;

    static DirectOperand of(const Expr& expression);
    Value* slot(Frame& frame) const { return kind == Kind::Local ? &frame.locals[index] : &frame.globals[index]; }
    // False when there is no such operand or it holds no integer now.
    bool integer(Frame& frame, qint64& out) const
    {
        const Value* value;
        switch (kind) {
        case Kind::Local:
            value = &frame.locals[index];
            break;
        case Kind::Global:
            value = &frame.globals[index];
            break;
        case Kind::Integer:
            out = constant;
            return true;
        default:
            return false;
        }
        if (!value->isInteger())
            return false;
        out = value->integerUnchecked();
        return true;
    }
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
        : Expr(pos), op_(op), left_(std::move(left)), right_(std::move(right)),
          directLeft_(DirectOperand::of(*left_)), directRight_(DirectOperand::of(*right_))
    {
    }

    bool integerValue(Frame& frame, qint64& out) const override
    {
        qint64 x = 0;
        qint64 y = 0;
        return integers(frame, x, y) && integerResult(op_, x, y, out);
    }

protected:
    Value eval(Frame& frame) const override
    {
        qint64 x = 0;
        qint64 y = 0;
        if (integers(frame, x, y)) {
            qint64 number = 0;
            if (integerResult(op_, x, y, number))
                return number;
            bool truth = false;
            if (integerComparison(op_, x, y, truth))
                return truth;
        }
        const Value left = left_->evaluate(frame);
        return applyBinary(op_, left, right_->evaluate(frame));
    }

private:
    bool integers(Frame& frame, qint64& x, qint64& y) const
    {
        const bool left = directLeft_.kind != DirectOperand::Kind::None ? directLeft_.integer(frame, x)
                                                                        : left_->integerValue(frame, x);
        return left
               && (directRight_.kind != DirectOperand::Kind::None ? directRight_.integer(frame, y)
                                                                  : right_->integerValue(frame, y));
    }

    BinaryOp op_;
    ExprPtr left_;
    ExprPtr right_;
    DirectOperand directLeft_;
    DirectOperand directRight_;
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

// a[i, j] of arrays (from their low bounds), s[i] of texts (from 1), and the
// default indexed property of an object (sl[i]). lows are the declared low
// bounds of the indices where known, element the declared type of the result.
class IndexExpr final : public Expr {
public:
    IndexExpr(SourcePos pos, ExprPtr base, ExprList indices, std::vector<qint64> lows, TypeRef element)
        : Expr(pos), base_(std::move(base)), indices_(std::move(indices)), lows_(std::move(lows)),
          element_(std::move(element))
    {
    }

    bool isAssignable() const override { return true; }
    std::optional<VarType> variableType() const override;
    const TypeSpec* typeSpec() const override { return element_.get(); }
    // The element of an array variable; null when the base is no array variable.
    Value* reference(Frame& frame) const override;

protected:
    Value eval(Frame& frame) const override;
    void store(Frame& frame, Value value) const override;

private:
    ExprPtr base_;
    ExprList indices_;
    std::vector<qint64> lows_;
    TypeRef element_;
};

// Indexes a value: array elements, characters of a text, an object's default property.
Value indexInto(Value value, const ValueList& indices, const std::vector<qint64>& lows, std::size_t start = 0);

// Exception.Create(message) and Exception.CreateFmt(format, values), of
// Exception or one of the classes the library raises (EConvertError, ...).
class ExceptionCreateExpr final : public Expr {
public:
    ExceptionCreateExpr(SourcePos pos, QString className, ExprPtr message, ExprPtr formatValues)
        : Expr(pos), className_(std::move(className)), message_(std::move(message)),
          formatValues_(std::move(formatValues))
    {
    }

protected:
    Value eval(Frame& frame) const override;

private:
    QString className_;
    ExprPtr message_;
    ExprPtr formatValues_; // null for Create
};

// TStringList.Create: a new, empty list each time.
class StringListCreateExpr final : public Expr {
public:
    explicit StringListCreateExpr(SourcePos pos) : Expr(pos) {}

protected:
    Value eval(Frame& frame) const override;
};

// The exception classes scripts know, each with its parent; Exception has none.
// The name as the table writes it, empty when unknown.
QString knownExceptionClass(const QString& name);
// Whether an exception of class raised is handled by "on E: handler do".
bool exceptionMatches(const QString& raised, const QString& handler);

// The object a script exception is: its Message can be read and changed.
Value makeExceptionObject(const QString& message, const QString& className = QStringLiteral("Exception"));
// The message and class of a raised value; throws HostError when it is no exception.
QString exceptionMessage(const Value& raised);
QString exceptionClassOf(const Value& raised);

} // namespace kb::script::detail
