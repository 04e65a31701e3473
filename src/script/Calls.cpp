/*
 * Evaluates the call and member-access nodes declared in Calls.h: script routines, built-in
 * routines, host functions, and properties, indexed properties and methods of host objects. Member
 * nodes first evaluate their object expression into a local Value that keeps the object alive.
 * objectOf then resolves it, turning nil and non-objects into a HostError. Each HostObject lookup
 * returns an empty result when it does not know the name, so the next kind of member can be tried.
 * Store methods do the same for assignment and throw when no setter accepts the name, and
 * SetLength resizes a text or array either in place or through a copy written back.
 */
#include "script/Calls.h"

#include "script/Execution.h"
#include "script/Expressions.h"
#include "script/HostError.h"
#include "script/HostObject.h"
#include "script/Types.h"

#include <array>

namespace kb::script::detail {

namespace {

ValueList evaluateAll(const ExprList& args, Frame& frame)
{
    ValueList values;
    values.reserve(qsizetype(args.size()));
    // Arguments are evaluated in written order, left to right.
    for (const ExprPtr& arg : args)
        values.append(arg->evaluate(frame));
    return values;
}

HostObject& objectOf(const Value& value, const QString& member)
{
    if (const ObjectRef& object = value.toObject())
        return *object;
    if (value.isNull())
        throw HostError(QStringLiteral("Object reference is nil (reading '%1')").arg(member));
    throw HostError(QStringLiteral("Type mismatch: %1 has no member '%2'").arg(value.typeName(), member));
}

[[noreturn]] void noMember(const HostObject& object, const QString& member)
{
    throw HostError(QStringLiteral("%1 has no member '%2'").arg(object.className(), member));
}

} // namespace

Value RoutineCallExpr::eval(Frame& frame) const
{
    return frame.exec.call(routine_, args_, frame, pos());
}

Value BuiltinCallExpr::eval(Frame& frame) const
{
    // Slots beyond the given arguments keep a default Value, which the built-ins read as Null, for
    // example Copy without a Count.
    std::array<Value, kMaxBuiltinArgs> values;
    for (std::size_t i = 0; i < args_.size(); ++i)
        values[i] = args_[i]->evaluate(frame);
    // Built-ins without by-reference parameters use function. Otherwise withRefs may change values
    // in place, and each argument whose bit in refArgs is set is written back to its expression:
    // bit 0 stands for the first argument.
    if (!builtin_.withRefs)
        return builtin_.function(frame.exec, values.data());
    Value result = builtin_.withRefs(frame.exec, values.data());
    for (std::size_t i = 0; i < args_.size(); ++i)
        if (builtin_.refArgs & (1u << i))
            args_[i]->assign(frame, std::move(values[i]));
    return result;
}

Value HostCallExpr::eval(Frame& frame) const
{
    return entry_->function(evaluateAll(args_, frame));
}

Value MemberExpr::eval(Frame& frame) const
{
    // The value keeps the object alive: a method may have just made it.
    const Value target = object_->evaluate(frame);
    HostObject& object = objectOf(target, name_);
    // As a statement the method wins; in an expression a property of that name is tried before a
    // method without arguments.
    if (preferMethod_) {
        if (auto result = object.callMethod(name_, {}))
            return *result;
    }
    if (auto value = object.property(name_))
        return *value;
    if (auto result = object.callMethod(name_, {}))
        return *result;
    // noMember never returns, so no value is needed after it.
    noMember(object, name_);
}

void MemberExpr::store(Frame& frame, Value value) const
{
    // The value keeps the object alive: a method may have just made it.
    const Value target = object_->evaluate(frame);
    HostObject& object = objectOf(target, name_);
    if (!object.setProperty(name_, value))
        throw HostError(QStringLiteral("%1 has no property '%2'").arg(object.className(), name_));
}

Value SetLengthExpr::eval(Frame& frame) const
{
    const TypeSpec* type = target_->typeSpec();
    const qint64 length = length_->evaluate(frame).toInteger();
    // cells is the cell count of one element; dividing kMaxCells by it bounds the total without
    // multiplying. An element of 4 cells allows at most kMaxCells / 4 elements.
    const qint64 cells = type && type->element ? type->element->cells : 1;
    if (length < 0 || length > kMaxCells / cells)
        throw HostError(QStringLiteral("SetLength: %1 is no valid length").arg(length));
    // When the target has no storage of its own, its value is evaluated into held, resized there
    // and written back through assign at the end.
    Value* variable = target_->reference(frame);
    Value held;
    if (!variable) {
        held = target_->evaluate(frame);
        variable = &held;
    }
    if (variable->type() == Value::Type::String) {
        QString text = variable->toStringRef();
        // New characters of a text are spaces.
        text.resize(qsizetype(length), QLatin1Char(' '));
        *variable = std::move(text);
    } else {
        // A Null variable first becomes an empty array, so an unset dynamic array can be grown.
        if (variable->isNull())
            *variable = ValueList();
        ValueList& items = variable->mutableArray();
        if (length < items.size())
            items.resize(qsizetype(length));
        while (items.size() < length)
            items.append(type && type->element ? newValueOf(type->element) : Value());
    }
    if (variable == &held)
        target_->assign(frame, std::move(held));
    return Value();
}

Value IndexedMemberExpr::eval(Frame& frame) const
{
    const Value target = object_->evaluate(frame);
    HostObject& object = objectOf(target, name_);
    const ValueList indices = evaluateAll(indices_, frame);
    if (auto value = object.indexedProperty(name_, indices))
        return *value;
    // Without an indexed property, a plain property value such as an array is indexed as a value.
    if (auto value = object.property(name_))
        return indexInto(*value, indices, {});
    noMember(object, name_);
}

void IndexedMemberExpr::store(Frame& frame, Value value) const
{
    const Value target = object_->evaluate(frame);
    HostObject& object = objectOf(target, name_);
    if (!object.setIndexedProperty(name_, evaluateAll(indices_, frame), value))
        throw HostError(QStringLiteral("%1 has no indexed property '%2'").arg(object.className(), name_));
}

Value MethodCallExpr::eval(Frame& frame) const
{
    // The value keeps the object alive: a method may have just made it.
    const Value target = object_->evaluate(frame);
    HostObject& object = objectOf(target, name_);
    // The object is resolved before the arguments are evaluated, so a nil object throws before any
    // argument side effects run.
    if (auto result = object.callMethod(name_, evaluateAll(args_, frame)))
        return *result;
    throw HostError(QStringLiteral("%1 has no method '%2'").arg(object.className(), name_));
}

Value WithMemberExpr::eval(Frame& frame) const
{
    // Arguments and indices are evaluated once, before the loop, so their side effects happen once
    // however many holders are tried.
    const ValueList args = args_ ? evaluateAll(*args_, frame) : ValueList();
    const ValueList indices = evaluateAll(indices_, frame);
    // Holders are innermost first; the first object that answers the name wins.
    for (const Expr* holder : holders_) {
        const Value target = holder->evaluate(frame);
        HostObject& object = objectOf(target, name_);
        if (!indices.isEmpty()) {
            if (auto value = object.indexedProperty(name_, indices))
                return *value;
            if (auto value = object.property(name_))
                return indexInto(*value, indices, {});
            // With indices, a holder that has neither form is skipped without trying its methods.
            continue;
        }
        // Without parentheses a property comes before a method; with parentheses only methods are
        // tried.
        if (!args_) {
            if (auto value = object.property(name_))
                return *value;
        }
        if (auto result = object.callMethod(name_, args))
            return *result;
    }
    throw HostError(QStringLiteral("Unknown identifier '%1'").arg(name_));
}

void WithMemberExpr::store(Frame& frame, Value value) const
{
    const ValueList indices = evaluateAll(indices_, frame);
    for (const Expr* holder : holders_) {
        const Value target = holder->evaluate(frame);
        HostObject& object = objectOf(target, name_);
        // The first holder whose setter accepts the name takes the value.
        if (indices.isEmpty() ? object.setProperty(name_, value) : object.setIndexedProperty(name_, indices, value))
            return;
    }
    throw HostError(QStringLiteral("Unknown identifier '%1'").arg(name_));
}

} // namespace kb::script::detail
