#include "script/Expressions.h"

#include "script/Execution.h"
#include "script/Formatting.h"
#include "script/HostError.h"
#include "script/HostObject.h"

namespace kb::script::detail {

Value* VariableExpr::reference(Frame& frame) const
{
    switch (storage_) {
    case Storage::Local:
        return &frame.locals[index_];
    case Storage::Global:
        return &frame.exec.globals()[index_];
    case Storage::Reference:
        return frame.refs[index_];
    }
    return nullptr;
}

void VariableExpr::store(Frame& frame, Value value) const
{
    Value& target = *reference(frame);
    if (type_ == VarType::Variant || (type_ == VarType::Integer && value.isInteger()))
        target = std::move(value);
    else
        target = coerce(std::move(value), type_, frame.exec.formats());
}

Value ShortCircuitExpr::eval(Frame& frame) const
{
    const Value left = left_->evaluate(frame);
    if (left.isBoolean()) {
        const bool decided = op_ == BinaryOp::And ? !left.toBoolean() : left.toBoolean();
        if (decided)
            return left;
    }
    return applyBinary(op_, left, right_->evaluate(frame));
}

Value InSetExpr::eval(Frame& frame) const
{
    const Value value = value_->evaluate(frame);
    for (const SetItem& item : items_) {
        const Value low = item.low->evaluate(frame);
        if (!item.high) {
            if (valuesEqual(value, low))
                return true;
        } else if (compareValues(low, value) <= 0 && compareValues(value, item.high->evaluate(frame)) <= 0) {
            return true;
        }
    }
    return false;
}

Value InArrayExpr::eval(Frame& frame) const
{
    const Value value = value_->evaluate(frame);
    for (const Value& item : array_->evaluate(frame).toArray()) {
        if (valuesEqual(value, item))
            return true;
    }
    return false;
}

Value ArrayExpr::eval(Frame& frame) const
{
    ValueList values;
    values.reserve(qsizetype(items_.size()));
    for (const ExprPtr& item : items_)
        values.append(item->evaluate(frame));
    return values;
}

namespace {

qsizetype characterIndex(const QString& text, const Value& index)
{
    const qint64 position = index.toInteger();
    if (position < 1 || position > text.size())
        throw HostError(QStringLiteral("String index %1 out of range (length %2)").arg(position).arg(text.size()));
    return qsizetype(position - 1);
}

class ExceptionObject final : public HostObject {
public:
    explicit ExceptionObject(QString message) : message_(std::move(message)) {}

    QString className() const override { return QStringLiteral("Exception"); }
    std::optional<Value> property(const QString& name) override
    {
        if (name.compare(QLatin1String("Message"), Qt::CaseInsensitive) == 0)
            return Value(message_);
        if (name.compare(QLatin1String("ClassName"), Qt::CaseInsensitive) == 0)
            return Value(className());
        return std::nullopt;
    }
    bool setProperty(const QString& name, const Value& value) override
    {
        if (name.compare(QLatin1String("Message"), Qt::CaseInsensitive) != 0)
            return false;
        message_ = value.toStringRef();
        return true;
    }
    std::optional<Value> callMethod(const QString&, const ValueList&) override { return std::nullopt; }

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace

Value IndexExpr::eval(Frame& frame) const
{
    const Value base = base_->evaluate(frame);
    const QString& text = base.toStringRef();
    return QString(text[characterIndex(text, index_->evaluate(frame))]);
}

void IndexExpr::store(Frame& frame, Value value) const
{
    Value* variable = base_->reference(frame);
    const qsizetype position = characterIndex(variable->toStringRef(), index_->evaluate(frame));
    const QString& character = value.toStringRef();
    if (character.size() != 1)
        throw HostError(QStringLiteral("A single character is expected, not '%1'").arg(character));
    QString text = variable->toStringRef();
    text[position] = character[0];
    *variable = std::move(text);
}

Value ExceptionCreateExpr::eval(Frame& frame) const
{
    QString message = textOf(message_->evaluate(frame), frame.exec.formats());
    if (formatValues_)
        message = formatText(message, formatValues_->evaluate(frame).toArray(), frame.exec.formats());
    return makeExceptionObject(message);
}

Value makeExceptionObject(const QString& message)
{
    return Value(ObjectRef(std::make_shared<ExceptionObject>(message)));
}

QString exceptionMessage(const Value& raised)
{
    const auto* exception = dynamic_cast<const ExceptionObject*>(raised.toObject().get());
    if (!exception)
        throw HostError(QStringLiteral("Only exceptions can be raised (raise Exception.Create('...'))"));
    return exception->message();
}

} // namespace kb::script::detail
