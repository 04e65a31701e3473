#include "script/Calls.h"

#include "script/Execution.h"
#include "script/HostError.h"
#include "script/HostObject.h"

#include <array>

namespace kb::script::detail {

namespace {

ValueList evaluateAll(const ExprList& args, Frame& frame)
{
    ValueList values;
    values.reserve(qsizetype(args.size()));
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
    std::array<Value, kMaxBuiltinArgs> values;
    for (std::size_t i = 0; i < args_.size(); ++i)
        values[i] = args_[i]->evaluate(frame);
    return builtin_.function(frame.exec, values.data());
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
    if (preferMethod_) {
        if (auto result = object.callMethod(name_, {}))
            return *result;
    }
    if (auto value = object.property(name_))
        return *value;
    if (auto result = object.callMethod(name_, {}))
        return *result;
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

Value MethodCallExpr::eval(Frame& frame) const
{
    // The value keeps the object alive: a method may have just made it.
    const Value target = object_->evaluate(frame);
    HostObject& object = objectOf(target, name_);
    if (auto result = object.callMethod(name_, evaluateAll(args_, frame)))
        return *result;
    throw HostError(QStringLiteral("%1 has no method '%2'").arg(object.className(), name_));
}

Value WithMemberExpr::eval(Frame& frame) const
{
    const ValueList args = args_ ? evaluateAll(*args_, frame) : ValueList();
    for (const Expr* holder : holders_) {
        const Value target = holder->evaluate(frame);
        HostObject& object = objectOf(target, name_);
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
    for (const Expr* holder : holders_) {
        const Value target = holder->evaluate(frame);
        if (objectOf(target, name_).setProperty(name_, value))
            return;
    }
    throw HostError(QStringLiteral("Unknown identifier '%1'").arg(name_));
}

} // namespace kb::script::detail
