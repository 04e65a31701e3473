/*
 * Compiles report expressions into immutable trees and evaluates them. A recursive-descent Parser
 * reads the text once and resolves every dataset, field, variable and aggregate name through
 * ExpressionNames into integer indices. Evaluation then only looks values up by index in an
 * ExpressionScope. Trees are shared pointers to const nodes and can be evaluated any number of
 * times. CompileText splits a memo text into literal runs and bracketed expressions, compiling
 * each one with the same names object.
 */
#include "banded/Expression.h"

#include <QDate>
#include <QTime>
#include <cmath>

namespace kb::banded {

// A tree node whose used members depend on kind. Literal uses literal; Field uses slot and index;
// Variable and Aggregate use index; System uses system; Negate uses left; Binary uses op, left and
// right.
struct ExpressionNode {
    enum class Kind { Literal, Field, Variable, System, Aggregate, Negate, Binary };
    Kind kind = Kind::Literal;
    QVariant literal;
    int slot = 0;
    int index = 0;  // field, variable or aggregate
    SystemValue system = SystemValue::Page;
    QChar op;
    Expression left, right;
};

namespace {

using Node = ExpressionNode;

Expression make(Node node) { return std::make_shared<const Node>(std::move(node)); }

// '#' counts as a name character so that Page#, TotalPages# and Line# read as single words.
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); }

// Precedence runs from sum (+ -) over product (* /) over unary minus to primary. Binary operators
// associate to the left, so 8-3-2 parses as (8-3)-2, which is 3. at_ is the read position in
// text_.
class Parser {
public:
    Parser(const QString& text, ExpressionNames& names) : text_(text), names_(names) {}

    Expression parse()
    {
        Expression result = sum();
        skipBlanks();
        // Anything left after the whole sum, such as a stray ')', is an error that quotes the rest
        // of the text.
        if (at_ < text_.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(text_.mid(at_)));
        return result;
    }

private:
    // [[noreturn]] lets callers such as named() end after fail() without a return.
    [[noreturn]] void fail(const QString& reason) const { throw ExpressionError(reason); }

    void skipBlanks()
    {
        while (at_ < text_.size() && text_.at(at_).isSpace())
            ++at_;
    }

    // Blanks are skipped before the test, so every token may be preceded by spaces.
    bool take(QChar c)
    {
        skipBlanks();
        if (at_ < text_.size() && text_.at(at_) == c) {
            ++at_;
            return true;
        }
        return false;
    }

    void expect(QChar c)
    {
        if (!take(c))
            fail(QStringLiteral("\"%1\" expected").arg(c));
    }

    Expression binary(QChar op, Expression left, Expression right)
    {
        Node node;
        node.kind = Node::Kind::Binary;
        node.op = op;
        node.left = std::move(left);
        node.right = std::move(right);
        return make(std::move(node));
    }

    Expression sum()
    {
        Expression left = product();
        // Each loop turn folds the tree built so far into the left side, which gives left
        // association.
        for (;;) {
            if (take(QLatin1Char('+')))
                left = binary(QLatin1Char('+'), left, product());
            else if (take(QLatin1Char('-')))
                left = binary(QLatin1Char('-'), left, product());
            else
                return left;
        }
    }

    Expression product()
    {
        Expression left = unary();
        for (;;) {
            if (take(QLatin1Char('*')))
                left = binary(QLatin1Char('*'), left, unary());
            else if (take(QLatin1Char('/')))
                left = binary(QLatin1Char('/'), left, unary());
            else
                return left;
        }
    }

    Expression unary()
    {
        // Unary minus nests, so --5 is Negate(Negate(5)). It binds tighter than *, so -2*3 is
        // (-2)*3.
        if (take(QLatin1Char('-'))) {
            Node node;
            node.kind = Node::Kind::Negate;
            node.left = unary();
            return make(std::move(node));
        }
        return primary();
    }

    // Reads up to the closing quote; the opening quote is already consumed. A doubled quote stands
    // for one, so 'it''s' gives it's. Running off the end of the text is an error.
    QString quoted(QChar quote)
    {
        QString value;
        for (;;) {
            if (at_ >= text_.size())
                fail(QStringLiteral("a text without its closing %1").arg(quote));
            const QChar c = text_.at(at_++);
            if (c == quote) {
                if (at_ < text_.size() && text_.at(at_) == quote) {
                    value += quote;
                    ++at_;
                    continue;
                }
                return value;
            }
            value += c;
        }
    }

    QString name()
    {
        skipBlanks();
        const qsizetype from = at_;
        while (at_ < text_.size() && isNameChar(text_.at(at_)))
            ++at_;
        return text_.mid(from, at_ - from);
    }

    Expression primary()
    {
        skipBlanks();
        if (at_ >= text_.size())
            fail(QStringLiteral("an empty expression"));
        const QChar c = text_.at(at_);
        if (c == QLatin1Char('(')) {
            ++at_;
            Expression inner = sum();
            expect(QLatin1Char(')'));
            return inner;
        }
        if (c == QLatin1Char('\'')) {
            ++at_;
            Node node;
            node.literal = quoted(QLatin1Char('\''));
            return make(std::move(node));
        }
        // A number must start with a digit, so .5 is read as a name and fails as an unknown
        // variable.
        if (c.isDigit())
            return number();
        // Angle brackets wrap a reference only, so <frDB."X"> is the same field as frDB."X".
        if (c == QLatin1Char('<')) {
            ++at_;
            Expression inner = reference();
            expect(QLatin1Char('>'));
            return inner;
        }
        return reference();
    }

    Expression number()
    {
        const qsizetype from = at_;
        while (at_ < text_.size() && (text_.at(at_).isDigit() || text_.at(at_) == QLatin1Char('.')))
            ++at_;
        bool ok = false;
        const double value = text_.mid(from, at_ - from).toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" is no number").arg(text_.mid(from, at_ - from)));
        Node node;
        node.literal = value;
        return make(std::move(node));
    }

    Expression reference()
    {
        const QString first = name();
        if (first.isEmpty())
            fail(QStringLiteral("unexpected \"%1\"").arg(text_.mid(at_)));
        skipBlanks();
        // What follows the name decides its role: a '.' makes it a dataset field, '(' makes it a
        // function, and anything else makes it a variable or system value.
        if (at_ < text_.size() && text_.at(at_) == QLatin1Char('.'))
            return field(first);
        if (take(QLatin1Char('(')))
            return aggregate(first);
        return named(first);
    }

    Expression field(const QString& slotName)
    {
        ++at_;  // the "."
        skipBlanks();
        QString fieldName;
        // The field may be a bare name or a double-quoted name that can hold spaces and other
        // characters.
        if (at_ < text_.size() && text_.at(at_) == QLatin1Char('"')) {
            ++at_;
            fieldName = quoted(QLatin1Char('"'));
        } else {
            fieldName = name();
        }
        // The dataset is resolved before the field, so a wrong dataset is reported before a wrong
        // field.
        const std::optional<int> slot = names_.slot(slotName);
        if (!slot)
            fail(QStringLiteral("%1: no such dataset").arg(slotName));
        const std::optional<int> field = names_.field(*slot, fieldName);
        if (!field)
            fail(QStringLiteral("%1.\"%2\": no such field").arg(slotName, fieldName));
        Node node;
        node.kind = Node::Kind::Field;
        node.slot = *slot;
        node.index = *field;
        return make(std::move(node));
    }

    Expression aggregate(const QString& function)
    {
        static const QList<QPair<QString, AggregateKind>> kinds = {
            {QStringLiteral("SUM"), AggregateKind::Sum}, {QStringLiteral("COUNT"), AggregateKind::Count},
            {QStringLiteral("AVG"), AggregateKind::Avg}, {QStringLiteral("MIN"), AggregateKind::Min},
            {QStringLiteral("MAX"), AggregateKind::Max}};
        std::optional<AggregateKind> kind;
        for (const auto& [word, k] : kinds)
            if (function.compare(word, Qt::CaseInsensitive) == 0)
                kind = k;
        if (!kind)
            fail(QStringLiteral("%1: no such function").arg(function));
        Expression argument;
        // COUNT takes only the band. The other functions take an expression, a comma, then the
        // band, as in SUM(frDB."X", Band).
        if (*kind != AggregateKind::Count) {
            argument = sum();
            expect(QLatin1Char(','));
        }
        const QString band = name();
        // A third argument (FastReport's flags) changes nothing here.
        if (take(QLatin1Char(',')))
            sum();
        expect(QLatin1Char(')'));
        Node node;
        node.kind = Node::Kind::Aggregate;
        // The aggregate is registered with the names object, which returns the index that Evaluate
        // later passes to aggregateValue. For COUNT the argument stays null.
        node.index = names_.aggregate(*kind, argument, band);
        return make(std::move(node));
    }

    Expression named(const QString& word)
    {
        static const QList<QPair<QString, SystemValue>> system = {
            {QStringLiteral("Page#"), SystemValue::Page},       {QStringLiteral("Page"), SystemValue::Page},
            {QStringLiteral("TotalPages#"), SystemValue::TotalPages}, {QStringLiteral("TotalPages"), SystemValue::TotalPages},
            {QStringLiteral("Line#"), SystemValue::Line},       {QStringLiteral("Line"), SystemValue::Line},
            {QStringLiteral("Date"), SystemValue::Date},        {QStringLiteral("Time"), SystemValue::Time}};
        Node node;
        // Variables are looked up before system names, so a variable named Date hides the system
        // date.
        if (const std::optional<int> variable = names_.variable(word)) {
            node.kind = Node::Kind::Variable;
            node.index = *variable;
            return make(std::move(node));
        }
        // System names match regardless of case, and Page and Page# give the same value.
        for (const auto& [known, value] : system) {
            if (word.compare(known, Qt::CaseInsensitive) == 0) {
                node.kind = Node::Kind::System;
                node.system = value;
                return make(std::move(node));
            }
        }
        fail(QStringLiteral("%1: no such variable").arg(word));
    }

    const QString& text_;
    ExpressionNames& names_;
    qsizetype at_ = 0;
};

// Bool counts as a number, so true takes part in arithmetic as 1.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Null gives 0 and numbers convert directly. A string must read as a number after trimming, except
// that a blank string gives 0: "12 " gives 12, while "abc" throws.
double toNumber(const QVariant& value)
{
    if (value.isNull() || isNumber(value))
        return value.toDouble();
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok && !value.toString().trimmed().isEmpty())
        throw ExpressionError(QStringLiteral("\"%1\" is no number").arg(value.toString()));
    return number;
}

QVariant binary(QChar op, const QVariant& left, const QVariant& right)
{
    // '+' concatenates when either side is a non-null non-number: 'No ' + 5 gives "No 5", while
    // null + 5 gives 5.
    const bool text = (!left.isNull() && !isNumber(left)) || (!right.isNull() && !isNumber(right));
    if (op == QLatin1Char('+') && text)
        return left.toString() + right.toString();
    const double x = toNumber(left);
    const double y = toNumber(right);
    switch (op.unicode()) {
    case '+': return x + y;
    case '-': return x - y;
    case '*': return x * y;
    // Only '/' reaches the default branch, and a zero divisor throws instead of giving infinity.
    default:
        if (y == 0)
            throw ExpressionError(QStringLiteral("division by zero"));
        return x / y;
    }
}

} // namespace

Expression CompileExpression(const QString& text, ExpressionNames& names) { return Parser(text, names).parse(); }

// Evaluates depth first, left operand before right. Leaves read from the scope through the indices
// fixed at compile time.
QVariant Evaluate(const Expression& e, const ExpressionScope& scope)
{
    switch (e->kind) {
    case Node::Kind::Literal: return e->literal;
    case Node::Kind::Field: return scope.fieldValue(e->slot, e->index);
    case Node::Kind::Variable: return scope.variableValue(e->index);
    case Node::Kind::System: return scope.systemValue(e->system);
    case Node::Kind::Aggregate: return scope.aggregateValue(e->index);
    // Negation goes through toNumber, so a null operand counts as 0 and non-numeric text throws.
    case Node::Kind::Negate: return -toNumber(Evaluate(e->left, scope));
    case Node::Kind::Binary: return binary(e->op, Evaluate(e->left, scope), Evaluate(e->right, scope));
    }
    return {};
}

// Walks left and right children recursively; leaf nodes have null children, which end the walk.
bool UsesTotalPages(const Expression& e)
{
    if (!e)
        return false;
    if (e->kind == Node::Kind::System)
        return e->system == SystemValue::TotalPages;
    return UsesTotalPages(e->left) || UsesTotalPages(e->right);
}

// Splits text on bracketed expressions. For example, "Sum: [1+2] kg" gives the literal "Sum: ",
// the compiled expression 1+2 with source "1+2", and the literal " kg". Adjacent literal
// characters gather into one part.
CompiledText CompileText(const QString& text, ExpressionNames& names)
{
    CompiledText parts;
    QString literal;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar c = text.at(at);
        if (c != QLatin1Char('[')) {
            literal += c;
            ++at;
            continue;
        }
        // The matching "]", with quoted names and nested brackets skipped.
        qsizetype end = at + 1;
        // In [x[1]] the depth goes 1, 2, 1, 0 and the scan stops at the last bracket. A ']' inside
        // a single- or double-quoted run does not count.
        int depth = 1;
        QChar quote;
        for (; end < text.size(); ++end) {
            const QChar d = text.at(end);
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == QLatin1Char('"') || d == QLatin1Char('\'')) {
                quote = d;
            } else if (d == QLatin1Char('[')) {
                ++depth;
            } else if (d == QLatin1Char(']') && --depth == 0) {
                break;
            }
        }
        // With no matching bracket, the '[' and everything after it stay literal text.
        if (end >= text.size()) {
            literal += text.mid(at);
            break;
        }
        if (!literal.isEmpty())
            parts.append({literal, nullptr, QString()});
        literal.clear();
        const QString source = text.mid(at + 1, end - at - 1);
        // A failing expression's message is prefixed with its bracketed source; "[1/]" reports
        // "[1/]: an empty expression".
        try {
            parts.append({QString(), CompileExpression(source, names), source});
        } catch (const ExpressionError& error) {
            throw ExpressionError(QStringLiteral("[%1]: %2").arg(source, error.reason()));
        }
        at = end + 1;
    }
    if (!literal.isEmpty())
        parts.append({literal, nullptr, QString()});
    return parts;
}

} // namespace kb::banded
