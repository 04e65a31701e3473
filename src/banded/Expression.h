#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kb::banded {

// Why an expression cannot be compiled or evaluated; the text names the part
// ("frDB.\"TUTARX\": no such field", "division by zero").
class ExpressionError : public std::runtime_error {
public:
    explicit ExpressionError(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

enum class SystemValue { Page, TotalPages, Line, Date, Time };
enum class AggregateKind { Sum, Count, Avg, Min, Max };

struct ExpressionNode;
using Expression = std::shared_ptr<const ExpressionNode>;

// The values an expression reads while the report runs.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    virtual QVariant fieldValue(int slot, int field) const = 0;
    virtual QVariant systemValue(SystemValue value) const = 0;
    virtual QVariant variableValue(int variable) const = 0;
    virtual QVariant aggregateValue(int aggregate) const = 0;
};

// The names an expression may use, resolved once when it is compiled. Each
// returns nullopt for a name it does not know.
class ExpressionNames {
public:
    virtual ~ExpressionNames() = default;
    virtual std::optional<int> slot(const QString& name) const = 0;
    virtual std::optional<int> field(int slot, const QString& name) const = 0;
    virtual std::optional<int> variable(const QString& name) const = 0;
    // Registers an aggregate over the rows of the data band; throws
    // ExpressionError when there is no such band.
    virtual int aggregate(AggregateKind kind, const Expression& argument, const QString& band) = 0;
};

// Compiles one expression: fields `frDB."NAME"` (also `<frDB."NAME">`),
// variables, `Page#`, `TotalPages#`, `Line#`, `Date`, `Time`, numbers, quoted
// texts, + - * / and parentheses, and SUM/COUNT/AVG/MIN/MAX(expression, band).
// Throws ExpressionError.
Expression CompileExpression(const QString& text, ExpressionNames& names);

// Throws ExpressionError (division by zero, a text where a number is needed).
QVariant Evaluate(const Expression& expression, const ExpressionScope& scope);

// Whether the expression reads the page count (which needs a first pass).
bool UsesTotalPages(const Expression& expression);

// A memo text: literal parts and [expressions].
struct TextPart {
    QString literal;
    Expression expression;  // null for a literal part
    QString source;         // the expression as written
};
using CompiledText = QList<TextPart>;

// Splits a text into its parts and compiles each [expression]; throws
// ExpressionError naming the expression that fails. A "[" without its "]"
// is literal text.
CompiledText CompileText(const QString& text, ExpressionNames& names);

} // namespace kb::banded
