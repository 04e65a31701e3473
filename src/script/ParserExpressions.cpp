// Expressions and the resolution of names.
#include "script/Parser.h"

#include "script/Lexer.h"

#include <algorithm>

namespace kb::script::detail {

namespace {

// Maps a token to a comparison operator, or gives nullopt for any other token. parseExpression
// reads at most one comparison, so in "a < b < c" the second '<' is left for its caller.
std::optional<BinaryOp> relation(Tok kind)
{
    switch (kind) {
    case Tok::Equal:
        return BinaryOp::Equal;
    case Tok::NotEqual:
        return BinaryOp::NotEqual;
    case Tok::Less:
        return BinaryOp::Less;
    case Tok::Greater:
        return BinaryOp::Greater;
    case Tok::LessEqual:
        return BinaryOp::LessEqual;
    case Tok::GreaterEqual:
        return BinaryOp::GreaterEqual;
    default:
        return std::nullopt;
    }
}

// Or and xor share the level of + and -, so "a or b and c" groups as "a or (b and c)", because
// parseTerm reads the and first.
std::optional<BinaryOp> additive(Tok kind)
{
    switch (kind) {
    case Tok::Plus:
        return BinaryOp::Add;
    case Tok::Minus:
        return BinaryOp::Subtract;
    case Tok::Or:
        return BinaryOp::Or;
    case Tok::Xor:
        return BinaryOp::Xor;
    default:
        return std::nullopt;
    }
}

// And, shl and shr bind as tightly as *, so they bind tighter than any comparison: "x = 1 and y =
// 2" reads as "x = (1 and y)" and then stops at the second '='. Comparisons joined by and need
// parentheses.
std::optional<BinaryOp> multiplicative(Tok kind)
{
    switch (kind) {
    case Tok::Star:
        return BinaryOp::Multiply;
    case Tok::Slash:
        return BinaryOp::Divide;
    case Tok::Div:
        return BinaryOp::IntDiv;
    case Tok::Mod:
        return BinaryOp::Mod;
    case Tok::And:
        return BinaryOp::And;
    case Tok::Shl:
        return BinaryOp::Shl;
    case Tok::Shr:
        return BinaryOp::Shr;
    default:
        return std::nullopt;
    }
}

// A member after '.' is taken from whatever token comes next, so this tests the token's text
// instead of its kind.
bool isWord(const Token& token)
{
    return !token.text.isEmpty() && (token.text[0].isLetter() || token.text[0] == QLatin1Char('_'));
}

// Also true for an empty list, so "[]" is folded as well.
bool allConstant(const ExprList& expressions)
{
    return std::all_of(expressions.begin(), expressions.end(), [](const ExprPtr& e) { return e->constant(); });
}

} // namespace

// The Nesting guard counts one level while this call is active and gives it back on return. This
// includes the recursion through parentheses, arguments and indices.
ExprPtr Parser::parseExpression()
{
    Nesting nesting(*this);
    nesting.deeper();
    ExprPtr left = parseSimpleExpression();
    // The position is taken before the operator is consumed, so the node points at the operator.
    const SourcePos pos = peek().pos;
    if (accept(Tok::In))
        return parseSetMembership(std::move(left), pos);
    if (const auto op = relation(peek().kind)) {
        next();
        return binary(pos, *op, std::move(left), parseSimpleExpression());
    }
    return left;
}

// deeper() runs once per operator. A long chain such as "a + b + c + ..." is built by a loop, but
// it still counts toward the depth bound, because the resulting left-leaning tree is walked
// recursively.
ExprPtr Parser::parseSimpleExpression()
{
    Nesting chain(*this);
    ExprPtr left = parseTerm();
    while (const auto op = additive(peek().kind)) {
        chain.deeper();
        const SourcePos pos = next().pos;
        // Left-associative: "a - b - c" becomes "(a - b) - c".
        left = binary(pos, *op, std::move(left), parseTerm());
    }
    return left;
}

ExprPtr Parser::parseTerm()
{
    Nesting chain(*this);
    ExprPtr left = parseFactor();
    while (const auto op = multiplicative(peek().kind)) {
        chain.deeper();
        const SourcePos pos = next().pos;
        left = binary(pos, *op, std::move(left), parseFactor());
    }
    return left;
}

ExprPtr Parser::parseFactor()
{
    // Prefix operators recurse, so "- - x" nests two UnaryExpr nodes and counts two levels.
    Nesting nesting(*this);
    nesting.deeper();
    const Tok kind = peek().kind;
    if (kind != Tok::Not && kind != Tok::Minus && kind != Tok::Plus)
        return parsePrimary();
    const SourcePos pos = next().pos;
    // A unary plus is kept as a node, not dropped.
    const UnaryOp op = kind == Tok::Not ? UnaryOp::Not : kind == Tok::Minus ? UnaryOp::Negate : UnaryOp::Plus;
    ExprPtr operand = parseFactor();
    const bool known = operand->constant();
    ExprPtr result = std::make_unique<UnaryExpr>(pos, op, std::move(operand));
    // For "-5" the operand is ConstantExpr 5, so the UnaryExpr is folded into ConstantExpr -5. If
    // evaluating it fails, the node is kept as it is.
    return known ? folded(std::move(result)) : std::move(result);
}

ExprPtr Parser::parsePrimary()
{
    // token refers to the literal even after next() moves on, so the order in which the arguments
    // below are evaluated does not matter.
    const Token& token = peek();
    switch (token.kind) {
    case Tok::IntegerLiteral:
        return std::make_unique<ConstantExpr>(next().pos, Value(token.integer));
    case Tok::FloatLiteral:
        return std::make_unique<ConstantExpr>(next().pos, Value(token.number));
    case Tok::StringLiteral:
        return std::make_unique<ConstantExpr>(next().pos, Value(token.text));
    case Tok::Nil:
        return std::make_unique<ConstantExpr>(next().pos, Value());
    // Parentheses add no node of their own. The inner expression is returned directly.
    case Tok::LParen: {
        next();
        ExprPtr inner = parseExpression();
        expect(Tok::RParen);
        return inner;
    }
    case Tok::LBracket:
        return parseArrayConstructor();
    case Tok::Identifier: {
        ExprPtr designator = parseDesignator();
        return designator;
    }
    default:
        // unexpected never returns, so no return follows the switch.
        unexpected(QStringLiteral("Expression"));
    }
}

// Reads a name, then any chain of ".member", ".method(args)", ".member[indices]" and "[indices]".
// Two constructor forms are tried before ordinary name resolution: an exception class with
// Create/CreateFmt, and TStringList.Create.
ExprPtr Parser::parseDesignator()
{
    const Token name = expect(Tok::Identifier);
    ExprPtr expression;
    // A name is treated as a class only when no visible symbol and no host entry has that name and
    // a dot follows. A script variable spelled like a class therefore keeps its ordinary meaning.
    const auto isClassName = [&] {
        return !findSymbol(name.text.toLower()) && !(program_.host && program_.host->find(name.text))
               && peek().kind == Tok::Dot;
    };
    const QString exceptionClass = knownExceptionClass(name.text);
    // Looking one token ahead skips the dot. knownExceptionClass gives an empty string for a name
    // it does not know.
    if (!exceptionClass.isEmpty() && isClassName() && (peekWord("create", 1) || peekWord("createfmt", 1))) {
        next();
        // Consumes the dot, then the constructor word, and compares that word case-insensitively.
        const bool withFormat = next().text.compare(QLatin1String("CreateFmt"), Qt::CaseInsensitive) == 0;
        ExprList args = parseArguments();
        // Create needs exactly one argument, the message. CreateFmt needs exactly two: a format
        // and its values, as in "CreateFmt('%d', [1])".
        if (args.size() != (withFormat ? 2u : 1u))
            fail(name.pos, QStringLiteral("%1.%2 takes %3")
                               .arg(exceptionClass, withFormat ? QStringLiteral("CreateFmt") : QStringLiteral("Create"),
                                    withFormat ? QStringLiteral("a format and its values") : QStringLiteral("a message")));
        ExprPtr values = withFormat ? std::move(args[1]) : nullptr;
        expression = std::make_unique<ExceptionCreateExpr>(name.pos, exceptionClass, std::move(args[0]), std::move(values));
    } else if (name.text.compare(QLatin1String("TStringList"), Qt::CaseInsensitive) == 0 && isClassName()
               && peekWord("create", 1)) {
        // Consumes the dot and "Create". An empty "()" after it is allowed.
        next();
        next();
        if (accept(Tok::LParen))
            expect(Tok::RParen);
        expression = std::make_unique<StringListCreateExpr>(name.pos);
    } else {
        // args stays nullopt when no parentheses follow. This lets resolveName tell "x" apart from
        // "x()", so a variable followed by "()" is rejected.
        std::optional<ExprList> args;
        if (peek().kind == Tok::LParen)
            args = parseArguments();
        expression = resolveName(name, std::move(args));
    }
    Nesting chain(*this);
    for (;;) {
        chain.deeper();
        if (accept(Tok::Dot)) {
            const Token member = next();
            if (!isWord(member))
                fail(member.pos, QStringLiteral("Member name expected after '.'"));
            TypeRef field;
            // A field is checked at compile time, and its type carried forward, only when the
            // expression's static type is a record. Otherwise field stays null and the member name
            // is left to the running code.
            if (const TypeSpec* record = expression->typeSpec(); record && record->kind == TypeSpec::Kind::Record) {
                const int index = record->fieldIndex(member.text);
                if (index < 0)
                    fail(member.pos, QStringLiteral("%1 has no field '%2'").arg(record->name, member.text));
                field = record->fields[std::size_t(index)].type;
            }
            if (peek().kind == Tok::LParen) {
                // A method call keeps no field type, so the chain loses static typing from here.
                expression = std::make_unique<MethodCallExpr>(member.pos, std::move(expression), member.text,
                                                              parseArguments());
            } else if (peek().kind == Tok::LBracket) {
                next();
                ExprList indices;
                do
                    indices.push_back(parseExpression());
                while (accept(Tok::Comma));
                expect(Tok::RBracket);
                // An element type is known only when the field is a declared array.
                TypeRef element = field && field->kind == TypeSpec::Kind::Array ? field->element : nullptr;
                expression = std::make_unique<IndexedMemberExpr>(member.pos, std::move(expression), member.text,
                                                                 std::move(indices), std::move(element));
            } else {
                expression = std::make_unique<MemberExpr>(member.pos, std::move(expression), member.text, field);
            }
        } else if (peek().kind == Tok::LBracket) {
            // Inside a with block, indices after a name that resolved to a with-member go onto
            // that member when it takesIndices, instead of wrapping it in an IndexExpr.
            auto* withMember = dynamic_cast<WithMemberExpr*>(expression.get());
            if (withMember && withMember->takesIndices()) {
                next();
                ExprList indices;
                do
                    indices.push_back(parseExpression());
                while (accept(Tok::Comma));
                expect(Tok::RBracket);
                withMember->setIndices(std::move(indices));
            } else {
                expression = parseIndices(std::move(expression));
            }
        } else {
            // The chain ends at the first token that is neither '.' nor '['.
            return expression;
        }
    }
}

// Entered with '[' as the next token, whose position the node gets. Each index steps one level
// into a declared array type and records that level's lower bound. For an array[1..3] of
// array[0..4], "a[i, j]" gives lows {1, 0}. Past the declared levels, or on an untyped base, the
// low is 0 and the element type is unknown.
ExprPtr Parser::parseIndices(ExprPtr base)
{
    const SourcePos pos = next().pos;
    ExprList indices;
    std::vector<qint64> lows;
    const TypeSpec* spec = base->typeSpec();
    TypeRef element;
    do {
        indices.push_back(parseExpression());
        if (spec && spec->kind == TypeSpec::Kind::Array) {
            lows.push_back(spec->low);
            element = spec->element;
            spec = element.get();
        } else {
            lows.push_back(0);
            element = nullptr;
            spec = nullptr;
        }
    } while (accept(Tok::Comma));
    expect(Tok::RBracket);
    return std::make_unique<IndexExpr>(pos, std::move(base), std::move(indices), std::move(lows), std::move(element));
}

ExprList Parser::parseArguments()
{
    expect(Tok::LParen);
    ExprList args;
    // "()" yields an empty list, which the caller can tell apart from having no parentheses.
    if (accept(Tok::RParen))
        return args;
    do
        args.push_back(parseExpression());
    while (accept(Tok::Comma));
    expect(Tok::RParen);
    return args;
}

// Entered after 'in'. Without '[' the right side is any simple expression, searched as an array
// when running. With '[' it is a set of values and "low..high" ranges, as in "x in [1, 3..5]".
ExprPtr Parser::parseSetMembership(ExprPtr value, SourcePos pos)
{
    if (peek().kind != Tok::LBracket)
        return std::make_unique<InArrayExpr>(pos, std::move(value), parseSimpleExpression());
    next();
    std::vector<SetItem> items;
    bool known = value->constant();
    if (!accept(Tok::RBracket)) {
        do {
            SetItem item;
            item.low = parseExpression();
            if (accept(Tok::DotDot))
                item.high = parseExpression();
            // Folds only when the tested value and every bound are constant. "c in []" with a
            // constant c folds too.
            known = known && item.low->constant() && (!item.high || item.high->constant());
            items.push_back(std::move(item));
        } while (accept(Tok::Comma));
        expect(Tok::RBracket);
    }
    ExprPtr result = std::make_unique<InSetExpr>(pos, std::move(value), std::move(items));
    return known ? folded(std::move(result)) : std::move(result);
}

ExprPtr Parser::parseArrayConstructor()
{
    const SourcePos pos = expect(Tok::LBracket).pos;
    ExprList items;
    if (!accept(Tok::RBracket)) {
        do {
            items.push_back(parseExpression());
            if (peek().kind == Tok::DotDot)
                fail(peek().pos, QStringLiteral("Ranges are allowed only in a set after 'in'"));
        } while (accept(Tok::Comma));
        expect(Tok::RBracket);
    }
    const bool known = allConstant(items);
    ExprPtr result = std::make_unique<ArrayExpr>(pos, std::move(items));
    return known ? folded(std::move(result)) : std::move(result);
}

// Names are tried in a fixed order: visible symbols, true/false/null/unassigned, script routines,
// SetLength, builtins, host entries, library constants, with-members, and last a forward routine
// stub. A declared symbol therefore hides any builtin, host name or literal word with the same
// spelling.
ExprPtr Parser::resolveName(const Token& name, std::optional<ExprList> args)
{
    const QString key = name.text.toLower();
    // Parentheses after a name that cannot be called are an error, as in "x()" for a variable.
    auto notRoutine = [&] {
        if (args)
            fail(name.pos, QStringLiteral("'%1' is not a routine").arg(name.text));
    };
    if (const auto symbol = findSymbol(key)) {
        notRoutine();
        // Constants are put in as their values, so reading one costs no look-up when running.
        if (symbol->isConstant)
            return std::make_unique<ConstantExpr>(name.pos, symbol->constant);
        return variableExpr(name.pos, *symbol);
    }
    if (key == QLatin1String("true") || key == QLatin1String("false")) {
        notRoutine();
        return std::make_unique<ConstantExpr>(name.pos, Value(key == QLatin1String("true")));
    }
    if (key == QLatin1String("null") || key == QLatin1String("unassigned")) {
        notRoutine();
        return std::make_unique<ConstantExpr>(name.pos, Value());
    }
    if (watch_ && (findNestedRoutine(key) || program_.routines.contains(key)))
        fail(name.pos, QStringLiteral("A watch cannot call the script's routine '%1'").arg(name.text));
    // Routines nested around the current point are tried before top-level ones, so an inner
    // declaration hides an outer one of the same name.
    if (const std::shared_ptr<Routine> nested = findNestedRoutine(key))
        return routineCall(name.pos, nested, args ? std::move(*args) : ExprList());
    if (program_.routines.contains(key))
        return routineCall(name.pos, key, args ? std::move(*args) : ExprList());
    // SetLength is handled here and not as a builtin because its first argument must be
    // assignable.
    if (key == QLatin1String("setlength")) {
        if (!args || args->size() != 2)
            fail(name.pos, QStringLiteral("SetLength takes a variable and a length"));
        if (!(*args)[0]->isAssignable())
            fail((*args)[0]->pos(), QStringLiteral("Variable required for 'SetLength'"));
        return std::make_unique<SetLengthExpr>(name.pos, std::move((*args)[0]), std::move((*args)[1]));
    }
    const Builtin* builtin = findBuiltin(key);
    // Inside "with Query do", Delete and Insert without a text's arguments are the object's.
    const int given = args ? int(args->size()) : 0;
    // Inside a with block, a builtin whose range of argument counts does not fit is skipped, so
    // the name can still resolve to a host entry or to a with-member. Outside a with block, a
    // wrong count reaches builtinCall, which reports it.
    if (builtin && !(withHolders_.size() && (given < builtin->minArgs || given > builtin->maxArgs)))
        return builtinCall(name.pos, *builtin, args ? std::move(*args) : ExprList());
    // A host entry with no function is a plain value, so parentheses after it are rejected. For a
    // function entry, a negative maxArgs means there is no upper limit.
    if (auto entry = program_.host ? program_.host->find(name.text) : nullptr) {
        if (!entry->function) {
            notRoutine();
            return std::make_unique<HostValueExpr>(name.pos, std::move(entry));
        }
        const int count = args ? int(args->size()) : 0;
        if (count < entry->minArgs)
            fail(name.pos, QStringLiteral("Not enough actual parameters for '%1'").arg(entry->name));
        if (entry->maxArgs >= 0 && count > entry->maxArgs)
            fail(name.pos, QStringLiteral("Too many actual parameters for '%1'").arg(entry->name));
        return std::make_unique<HostCallExpr>(name.pos, std::move(entry), args ? std::move(*args) : ExprList());
    }
    if (const Value* constant = findLibraryConstant(key)) {
        notRoutine();
        return std::make_unique<ConstantExpr>(name.pos, *constant);
    }
    if (!withHolders_.empty()) {
        // withNames_ keeps every name that fell through to a with-member, together with its
        // position.
        withNames_.emplace_back(name.text, name.pos);
        return std::make_unique<WithMemberExpr>(name.pos, withHolders_, name.text, std::move(args));
    }
    // A watch may not invent forward routines, so any name unresolved so far is an error here.
    if (watch_) {
        // The routines declared inside routines are not in a watch's scope, but they are no unknown names.
        for (const auto& nested : std::as_const(program_.nestedRoutines))
            if (nested->name.compare(name.text, Qt::CaseInsensitive) == 0)
                fail(name.pos, QStringLiteral("A watch cannot call the script's routine '%1'").arg(name.text));
        fail(name.pos, QStringLiteral("Unknown identifier '%1'").arg(name.text));
    }
    // Not known yet: a routine declared further down, checked once the script is read.
    auto stub = std::make_shared<Routine>();
    // Inserting the stub into program_.routines makes later uses of the same name find it there
    // and share it. The stub keeps the spelling and position of its first use.
    stub->name = name.text;
    stub->firstUse = name.pos;
    program_.routines.insert(key, stub);
    return routineCall(name.pos, key, args ? std::move(*args) : ExprList());
}

ExprPtr Parser::variableExpr(SourcePos pos, const Symbol& symbol) const
{
    // For a global the last argument is 0, whatever symbol.up holds.
    return std::make_unique<VariableExpr>(pos, symbol.storage, symbol.index, symbol.type, symbol.spec,
                                          symbol.storage == Storage::Global ? 0 : symbol.up);
}

ExprPtr Parser::routineCall(SourcePos pos, const QString& name, ExprList args)
{
    // Callers pass only keys they have just found in program_.routines or inserted into it, so the
    // value looked up is never a missing entry.
    return routineCall(pos, program_.routines.value(name), std::move(args));
}

ExprPtr Parser::routineCall(SourcePos pos, const std::shared_ptr<Routine>& routine, ExprList args)
{
    auto call = std::make_unique<RoutineCallExpr>(pos, *routine, std::move(args));
    // Every routine call is recorded with valueUsed true. markAsStatement clears the flag when the
    // call stands alone, and the recorded calls are checked once the whole script is read.
    calls_.push_back(CallCheck{call.get(), true});
    return call;
}

ExprPtr Parser::builtinCall(SourcePos pos, const Builtin& builtin, ExprList args)
{
    const QString name = QString::fromLatin1(builtin.name);
    // Argument counts are checked first. Bit i of refArgs marks argument i as one that must be
    // assignable, so refArgs 0b10 requires the second argument to be a variable.
    if (int(args.size()) < builtin.minArgs)
        fail(pos, QStringLiteral("Not enough actual parameters for '%1'").arg(name));
    if (int(args.size()) > builtin.maxArgs)
        fail(pos, QStringLiteral("Too many actual parameters for '%1'").arg(name));
    for (std::size_t i = 0; i < args.size(); ++i)
        if ((builtin.refArgs & (1u << i)) && !args[i]->isAssignable())
            fail(args[i]->pos(), QStringLiteral("Variable required for '%1'").arg(name));
    // The bounds of a static array are known here.
    const bool bound = name == QLatin1String("Low") || name == QLatin1String("High");
    // Low or High of a static array becomes its declared bound even when the array is not
    // constant. For an array[2..9], Low gives 2 and High gives 9.
    if (bound && args[0]->typeSpec() && args[0]->typeSpec()->kind == TypeSpec::Kind::Array && !args[0]->typeSpec()->dynamic)
        return std::make_unique<ConstantExpr>(pos, Value(name == QLatin1String("Low") ? args[0]->typeSpec()->low
                                                                                      : args[0]->typeSpec()->high));
    // Only pure builtins are run at compile time.
    const bool known = builtin.pure && allConstant(args);
    ExprPtr call = std::make_unique<BuiltinCallExpr>(pos, builtin, std::move(args));
    return known ? folded(std::move(call)) : std::move(call);
}

ExprPtr Parser::binary(SourcePos pos, BinaryOp op, ExprPtr left, ExprPtr right)
{
    const bool known = left->constant() && right->constant();
    ExprPtr result;
    // With shortCircuitBooleans set, and/or become ShortCircuitExpr. Both kinds of node are still
    // folded when both sides are constant.
    if ((op == BinaryOp::And || op == BinaryOp::Or) && program_.options.shortCircuitBooleans)
        result = std::make_unique<ShortCircuitExpr>(pos, op, std::move(left), std::move(right));
    else
        result = std::make_unique<BinaryExpr>(pos, op, std::move(left), std::move(right));
    return known ? folded(std::move(result)) : std::move(result);
}

ExprPtr Parser::folded(ExprPtr expression)
{
    // The frame has only the folding Execution and its globals, so folding can evaluate nothing
    // beyond them.
    Frame frame{folding_, nullptr, nullptr, nullptr, nullptr, folding_.globals()};
    try {
        return std::make_unique<ConstantExpr>(expression->pos(), expression->evaluate(frame));
    } catch (const ScriptError& error) {
        // The failure is stored under the node's address. That address stays valid because the
        // same node is returned.
        foldFailures_.insert(expression.get(), error.message());
        return expression;
    }
}

void Parser::markAsStatement(Expr& call)
{
    // A member standing alone as a statement, as in "List.Clear;", is told to prefer a method
    // call.
    if (auto* member = dynamic_cast<MemberExpr*>(&call)) {
        member->preferMethod();
        return;
    }
    // The loop searches calls_ from the back. A call's own entry is pushed after those of its
    // arguments, so the outer call is usually near the end.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->call == &call) {
            it->valueUsed = false;
            return;
        }
    }
}

} // namespace kb::script::detail
