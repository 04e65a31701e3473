#pragma once

#include "script/Conversions.h"
#include "script/ScriptError.h"
#include "script/Token.h"
#include "script/Value.h"

#include <memory>
#include <optional>
#include <vector>

namespace kb::script::detail {

class Execution;
struct Routine;
struct TypeSpec;

// The storage of the routine being run: its value slots (parameters, locals,
// Result) and the variables its var parameters stand for.
struct Frame {
    Execution& exec;
    Value* locals;
    Value** refs;
    const Routine* routine; // null in the main block
    // The frame of the routine this one is declared in (nested routines).
    Frame* outer = nullptr;
    // The script's global variables (the execution's, at hand for loops).
    Value* globals = nullptr;
};

// Turns a failure of the host or of an operation into a script error at pos.
[[noreturn]] void raiseAt(const Frame& frame, SourcePos pos, const std::exception& failure);

// An expression of the compiled tree; names are resolved to slots, routines
// and host entries when the script is compiled.
class Expr {
public:
    explicit Expr(SourcePos pos) : pos_(pos) {}
    virtual ~Expr() = default;
    Expr(const Expr&) = delete;
    Expr& operator=(const Expr&) = delete;

    SourcePos pos() const { return pos_; }

    Value evaluate(Frame& frame) const
    {
        try {
            return eval(frame);
        } catch (const ScriptError&) {
            throw;
        } catch (const std::exception& failure) {
            raiseAt(frame, pos_, failure);
        }
    }

    // Assignment targets: variables, properties, characters of a variable.
    virtual bool isAssignable() const { return false; }
    void assign(Frame& frame, Value value) const
    {
        try {
            store(frame, std::move(value));
        } catch (const ScriptError&) {
            throw;
        } catch (const std::exception& failure) {
            raiseAt(frame, pos_, failure);
        }
    }

    // Variables: what var parameters and for loops bind to.
    virtual std::optional<VarType> variableType() const { return std::nullopt; }
    virtual Value* reference(Frame&) const { return nullptr; }

    // The value when it is known at compile time.
    virtual const Value* constant() const { return nullptr; }
    // The hot path of integer loops: the value when it is an integer that
    // can be had without side effects or failures; false otherwise, and the
    // caller evaluates as usual.
    virtual bool integerValue(Frame&, qint64&) const { return false; }
    // The declared array or record type of the value, when known.
    virtual const TypeSpec* typeSpec() const { return nullptr; }

protected:
    virtual Value eval(Frame& frame) const = 0;
    virtual void store(Frame& frame, Value value) const;

private:
    SourcePos pos_;
};

using ExprPtr = std::unique_ptr<Expr>;
using ExprList = std::vector<ExprPtr>;

enum class Flow { Normal, Break, Continue, Exit };

class Stmt {
public:
    explicit Stmt(SourcePos pos) : pos_(pos) {}
    virtual ~Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    SourcePos pos() const { return pos_; }

    Flow execute(Frame& frame) const
    {
        try {
            return exec(frame);
        } catch (const ScriptError&) {
            throw;
        } catch (const std::exception& failure) {
            raiseAt(frame, pos_, failure);
        }
    }

protected:
    virtual Flow exec(Frame& frame) const = 0;

private:
    SourcePos pos_;
};

using StmtPtr = std::unique_ptr<Stmt>;
using StmtList = std::vector<StmtPtr>;

} // namespace kb::script::detail
