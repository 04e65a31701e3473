/*
 * Evaluates and assigns the script's expression nodes, and models script exceptions. Variable
 * access resolves a slot in the running frame, an outer frame, the globals, or a var parameter's
 * target. Indexing walks arrays level by level, reads or writes single characters of a text, and
 * hands the remaining indices to a host object's default indexed property. Exception objects carry
 * a message and a class name, and a raised class is matched against a handler by walking the
 * parent table. Every eval and store works on the caller's Frame, and errors surface as HostError.
 */
#include "script/Expressions.h"

#include "script/Execution.h"
#include "script/Formatting.h"
#include "script/HostError.h"
#include "script/HostObject.h"
#include "script/StringList.h"

namespace kb::script::detail {

// Follows outer up_ times. Local reads that frame's locals. Global ignores the walk and reads the
// execution's globals. Reference returns the pointer kept in refs, which is the var parameter's
// target. The frame chain must be at least up_ deep.
Value* VariableExpr::farReference(Frame& frame) const
{
    Frame* own = &frame;
    for (int i = 0; i < up_; ++i)
        own = own->outer;
    switch (storage_) {
    case Storage::Local:
        return &own->locals[index_];
    case Storage::Global:
        return &frame.exec.globals()[index_];
    case Storage::Reference:
        return own->refs[index_];
    }
    return nullptr;
}

// Only integer constants and variables that directSlot accepts get a kind. Any other expression
// stays Kind::None, so callers fall back to the virtual integerValue.
DirectOperand DirectOperand::of(const Expr& expression)
{
    DirectOperand operand;
    // The constant is captured when the operand is built. A float or string constant fails both
    // tests and stays None.
    if (const Value* value = expression.constant(); value && value->isInteger()) {
        operand.kind = Kind::Integer;
        operand.constant = value->integerUnchecked();
    } else if (const auto* variable = dynamic_cast<const VariableExpr*>(&expression)) {
        if (const auto slot = variable->directSlot()) {
            operand.kind = slot->first == Storage::Local ? Kind::Local : Kind::Global;
            operand.index = slot->second;
        }
    }
    return operand;
}

// The order matters. An integer reaching an Integer variable is stored unconverted. A declared
// type spec wins over the plain type, and Variant keeps an owned copy. Every other case is coerced
// to type_, including a non-integer reaching an Integer variable.
void VariableExpr::store(Frame& frame, Value value) const
{
    Value& target = *reference(frame);
    if (type_ == VarType::Integer && value.isInteger())
        target = std::move(value);
    else if (spec_)
        target = valueFor(spec_.get(), std::move(value), frame.exec.formats());
    else if (type_ == VarType::Variant)
        target = ownedCopy(std::move(value));
    else
        target = coerce(std::move(value), type_, frame.exec.formats());
}

// Only a Boolean left side can decide the result. And stops on false, Or stops on true, and the
// left value itself is returned. For example, "False and F()" never calls F. Any other left value
// evaluates the right side and goes through applyBinary.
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

// Items are tried in order and the first match returns. A range evaluates its high end only when
// low <= value. For example, 4 in [1, 3..5] fails on 1, then passes 3 <= 4 and 4 <= 5.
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
    // The right side is evaluated once, and each element is compared with valuesEqual.
    for (const Value& item : array_->evaluate(frame).toArray()) {
        if (valuesEqual(value, item))
            return true;
    }
    return false;
}

// Items are evaluated left to right into a fresh list on each evaluation.
Value ArrayExpr::eval(Frame& frame) const
{
    ValueList values;
    values.reserve(qsizetype(items_.size()));
    for (const ExprPtr& item : items_)
        values.append(item->evaluate(frame));
    return values;
}

namespace {

// Text positions are 1-based. For "abc", index 3 gives offset 2, while 0 or 4 throws. On empty
// text every index throws.
qsizetype characterIndex(const QString& text, const Value& index)
{
    const qint64 position = index.toInteger();
    if (position < 1 || position > text.size())
        throw HostError(QStringLiteral("String index %1 out of range (length %2)").arg(position).arg(text.size()));
    return qsizetype(position - 1);
}

// Message and ClassName are found case-insensitively. Only Message can be set, so ClassName stays
// as created, and the object offers no methods.
class ExceptionObject final : public HostObject {
public:
    ExceptionObject(QString message, QString className) : message_(std::move(message)), className_(std::move(className))
    {
    }

    QString className() const override { return className_; }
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
    QString className_;
};

// Each class with its parent.
const std::pair<const char*, const char*> kExceptionClasses[] = {
    {"Exception", ""},           {"EAbort", "Exception"},       {"EConvertError", "Exception"},
    {"EIntError", "Exception"},  {"EDivByZero", "EIntError"},   {"EMathError", "Exception"},
    {"EZeroDivide", "EMathError"}, {"EDatabaseError", "Exception"},
};

// Returns an empty parent both for Exception and for unknown names, and that empty name ends the
// walk in exceptionMatches.
const char* parentClass(const QString& name)
{
    for (const auto& [child, parent] : kExceptionClasses)
        if (name.compare(QLatin1String(child), Qt::CaseInsensitive) == 0)
            return parent;
    return "";
}

} // namespace

// Arrays use one index per level, a text must take the last index, and an object receives all
// remaining indices at once. For example, "abc" with index 2 yields "b". Any other value type
// throws.
Value indexInto(Value value, const ValueList& indices, const std::vector<qint64>& lows, std::size_t start)
{
    for (std::size_t k = start; k < std::size_t(indices.size()); ++k) {
        switch (value.type()) {
        case Value::Type::String: {
            if (k + 1 != std::size_t(indices.size()))
                throw HostError(QStringLiteral("A character cannot be indexed"));
            const QString& text = value.toStringRef();
            return QString(text[characterIndex(text, indices[qsizetype(k)])]);
        }
        case Value::Type::Array: {
            const ValueList& items = value.toArray();
            // When fewer low bounds than indices are known, the missing bounds count as 0.
            const qint64 low = k < lows.size() ? lows[k] : 0;
            // The element replaces value, and the loop continues with the next index.
            value = Value(items[arrayPosition(items, indices[qsizetype(k)].toInteger(), low)]);
            break;
        }
        case Value::Type::Object: {
            HostObject& object = *value.toObject();
            // indices.mid(k) hands over everything not yet used. For sl[1, 2] with sl an object at
            // k = 0, both indices go to the object.
            if (auto result = object.indexedProperty(QString(), indices.mid(qsizetype(k))))
                return *result;
            throw HostError(QStringLiteral("%1 has no default indexed property").arg(object.className()));
        }
        default:
            throw HostError(QStringLiteral("Type mismatch: %1 cannot be indexed").arg(value.typeName()));
        }
    }
    return value;
}

namespace {

ValueList evaluateIndices(const ExprList& indices, Frame& frame)
{
    ValueList values;
    values.reserve(qsizetype(indices.size()));
    for (const ExprPtr& index : indices)
        values.append(index->evaluate(frame));
    return values;
}

} // namespace

// The declared element type wins. Without one, indexing a variable yields Variant, and any other
// base has no variable type.
std::optional<VarType> IndexExpr::variableType() const
{
    if (element_)
        return element_->storage();
    return base_->variableType() ? std::optional(VarType::Variant) : std::nullopt;
}

// Descends in place through mutableArray so the pointer lands inside the variable's storage. It
// returns null when the base has no reference or a level is no array, since texts and objects
// cannot yield a slot. It reads lows_[k] for each index.
Value* IndexExpr::reference(Frame& frame) const
{
    Value* current = base_->reference(frame);
    for (std::size_t k = 0; current && k < indices_.size(); ++k) {
        if (current->type() != Value::Type::Array)
            return nullptr;
        const qint64 index = indices_[k]->evaluate(frame).toInteger();
        ValueList& items = current->mutableArray();
        current = &items[arrayPosition(items, index, lows_[k])];
    }
    return current;
}

Value IndexExpr::eval(Frame& frame) const
{
    return indexInto(base_->evaluate(frame), evaluateIndices(indices_, frame), lows_);
}

void IndexExpr::store(Frame& frame, Value value) const
{
    // Indices are evaluated once, before the base is resolved, and the loop below reuses them.
    const ValueList indices = evaluateIndices(indices_, frame);
    Value* current = base_->reference(frame);
    Value held;
    // A base without a reference is evaluated into held. Array writes then change only that copy,
    // while an object still receives the assignment.
    if (!current) {
        held = base_->evaluate(frame);
        current = &held;
    }
    for (std::size_t k = 0; k < indices_.size(); ++k) {
        const bool last = k + 1 == indices_.size();
        switch (current->type()) {
        case Value::Type::Array: {
            ValueList& items = current->mutableArray();
            Value& element = items[arrayPosition(items, indices[qsizetype(k)].toInteger(), lows_[k])];
            if (last) {
                // The element is converted to the declared element type before it is written.
                element = valueFor(element_.get(), std::move(value), frame.exec.formats());
                return;
            }
            current = &element;
            break;
        }
        case Value::Type::Object: {
            HostObject& object = *current->toObject();
            if (!object.setIndexedProperty(QString(), indices.mid(qsizetype(k)), value))
                throw HostError(QStringLiteral("%1 has no default indexed property").arg(object.className()));
            return;
        }
        case Value::Type::String: {
            // A character write must be the final index and must target a real variable, because a
            // change to held would be lost.
            if (!last || current == &held)
                throw HostError(QStringLiteral("Left side cannot be assigned to"));
            const qsizetype position = characterIndex(current->toStringRef(), indices[qsizetype(k)]);
            const QString& character = value.toStringRef();
            // The assigned text must be exactly one character, so s[2] := 'xy' throws.
            if (character.size() != 1)
                throw HostError(QStringLiteral("A single character is expected, not '%1'").arg(character));
            // The text is rebuilt with the one character replaced and then written back whole.
            QString text = current->toStringRef();
            text[position] = character[0];
            *current = std::move(text);
            return;
        }
        default:
            throw HostError(QStringLiteral("Type mismatch: %1 cannot be indexed").arg(current->typeName()));
        }
    }
}

Value ExceptionCreateExpr::eval(Frame& frame) const
{
    // The message is turned into text with the execution's formats. CreateFmt then expands it with
    // formatText over the array of values.
    QString message = textOf(message_->evaluate(frame), frame.exec.formats());
    if (formatValues_)
        message = formatText(message, formatValues_->evaluate(frame).toArray(), frame.exec.formats());
    return makeExceptionObject(message, className_);
}

Value StringListCreateExpr::eval(Frame&) const
{
    // Each evaluation makes a separate, empty list.
    return Value(ObjectRef(StringsObject::newList()));
}

QString knownExceptionClass(const QString& name)
{
    // Returns the table's spelling, so "edivbyzero" gives "EDivByZero".
    for (const auto& entry : kExceptionClasses)
        if (name.compare(QLatin1String(entry.first), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.first);
    return {};
}

bool exceptionMatches(const QString& raised, const QString& handler)
{
    // Climbs from the raised class through its parents. EDivByZero matches an EIntError handler
    // (EDivByZero, then EIntError) but not EMathError (EDivByZero, EIntError, Exception, then the
    // empty name). An unknown raised class matches only a handler of the same name.
    for (QString name = raised; !name.isEmpty(); name = QString::fromLatin1(parentClass(name)))
        if (name.compare(handler, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Value makeExceptionObject(const QString& message, const QString& className)
{
    return Value(ObjectRef(std::make_shared<ExceptionObject>(message, className)));
}

namespace {

// Only objects built by makeExceptionObject pass the cast; any other object throws.
const ExceptionObject& exceptionOf(const Value& raised)
{
    const auto* exception = dynamic_cast<const ExceptionObject*>(raised.toObject().get());
    if (!exception)
        throw HostError(QStringLiteral("Only exceptions can be raised (raise Exception.Create('...'))"));
    return *exception;
}

} // namespace

QString exceptionMessage(const Value& raised)
{
    return exceptionOf(raised).message();
}

QString exceptionClassOf(const Value& raised)
{
    return exceptionOf(raised).className();
}

} // namespace kb::script::detail
