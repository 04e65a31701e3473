// Statements.
#include "script/Parser.h"

#include "script/Lexer.h"

#include <algorithm>

namespace kb::script::detail {

namespace {

// Lists the expression kinds that may stand alone as a statement. A bare variable or constant, as
// in "x;", is refused. Member and with-member expressions are accepted because they may name a
// method written without parentheses.
bool isCall(const Expr& expression)
{
    return dynamic_cast<const RoutineCallExpr*>(&expression) || dynamic_cast<const BuiltinCallExpr*>(&expression)
           || dynamic_cast<const HostCallExpr*>(&expression) || dynamic_cast<const MethodCallExpr*>(&expression)
           || dynamic_cast<const MemberExpr*>(&expression) || dynamic_cast<const WithMemberExpr*>(&expression)
           || dynamic_cast<const SetLengthExpr*>(&expression);
}

} // namespace

StmtPtr Parser::parseStatement()
{
    // Each statement counts one nesting level.
    Nesting nesting(*this);
    nesting.deeper();
    switch (peek().kind) {
    case Tok::Begin:
        return parseCompound();
    case Tok::If:
        return parseIf();
    case Tok::Case:
        return parseCase();
    case Tok::For:
        return parseFor();
    case Tok::While:
        return parseWhile();
    case Tok::Repeat:
        return parseRepeat();
    case Tok::Try:
        return parseTry();
    case Tok::Raise:
        return parseRaise();
    case Tok::With:
        return parseWith();
    case Tok::Inherited:
        return std::make_unique<InheritedStmt>(next().pos);
    // A token that closes a block gives the empty statement, so "begin end" and "a;;" both parse.
    case Tok::Semicolon:
    case Tok::End:
    case Tok::Until:
    case Tok::Except:
    case Tok::Finally:
    case Tok::EndOfFile:
        return nullptr; // the empty statement
    case Tok::Else:
        // Catches "if c then x; else y", where the ';' ended the if before the else was reached.
        fail(peek().pos, QStringLiteral("';' is not allowed before 'else'"));
    case Tok::Identifier:
        if (peekWord("exit") || peekWord("break") || peekWord("continue"))
            return parseJump();
        // Inc and Dec are read as the increment statement only when no visible symbol has that
        // name.
        if ((peekWord("inc") || peekWord("dec")) && !findSymbol(peek().text.toLower()))
            return parseIncrement();
        return parseSimpleStatement();
    default:
        unexpected(QStringLiteral("Statement"));
    }
}

// Reads a statement, then stops at one of the end tokens, which is left unconsumed, or else
// requires a ';'. On an error the message lists ';' and every end token.
StmtList Parser::parseStatementsUntil(std::initializer_list<Tok> ends)
{
    StmtList statements;
    for (;;) {
        if (StmtPtr statement = parseStatement())
            statements.push_back(std::move(statement));
        if (std::find(ends.begin(), ends.end(), peek().kind) != ends.end())
            return statements;
        if (!accept(Tok::Semicolon)) {
            QStringList wanted{describe(Tok::Semicolon)};
            for (const Tok end : ends)
                wanted.append(describe(end));
            unexpected(wanted.join(QStringLiteral(" or ")));
        }
    }
}

StmtPtr Parser::parseCompound()
{
    const SourcePos pos = expect(Tok::Begin).pos;
    StmtList statements = parseStatementsUntil({Tok::End});
    // Consumes the 'end' that parseStatementsUntil left in place.
    next();
    return std::make_unique<BlockStmt>(pos, std::move(statements));
}

StmtPtr Parser::parseIf()
{
    const SourcePos pos = next().pos;
    ExprPtr condition = parseExpression();
    expect(Tok::Then);
    // "if a then else b" leaves the then branch empty.
    StmtPtr thenBranch = peek().kind == Tok::Else ? nullptr : parseStatement();
    StmtPtr elseBranch;
    if (accept(Tok::Else))
        elseBranch = parseStatement();
    return std::make_unique<IfStmt>(pos, std::move(condition), std::move(thenBranch), std::move(elseBranch));
}

StmtPtr Parser::parseCase()
{
    const SourcePos pos = next().pos;
    ExprPtr selector = parseExpression();
    expect(Tok::Of);
    std::vector<CaseBranch> branches;
    StmtPtr otherwise;
    while (peek().kind != Tok::End && peek().kind != Tok::Else) {
        CaseBranch branch;
        do {
            // Labels must be known while compiling. A single label such as 3 becomes the range
            // 3..3.
            const Value low = parseConstant();
            CaseLabel label{low, low};
            if (accept(Tok::DotDot))
                label.high = parseConstant();
            branch.labels.push_back(std::move(label));
        } while (accept(Tok::Comma));
        expect(Tok::Colon);
        branch.body = parseStatement();
        branches.push_back(std::move(branch));
        // The ';' is optional before 'else' or 'end'.
        if (!accept(Tok::Semicolon) && peek().kind != Tok::End && peek().kind != Tok::Else)
            unexpected(describe(Tok::Semicolon));
    }
    if (accept(Tok::Else))
        otherwise = std::make_unique<BlockStmt>(pos, parseStatementsUntil({Tok::End}));
    expect(Tok::End);
    return std::make_unique<CaseStmt>(pos, std::move(selector), std::move(branches), std::move(otherwise));
}

StmtPtr Parser::parseFor()
{
    const SourcePos pos = next().pos;
    const Token name = expect(Tok::Identifier);
    const auto symbol = findSymbol(name.text.toLower());
    // The control variable must be a plain name of a non-constant Integer or Variant symbol. A
    // field or an array element cannot be used, since only one identifier is read.
    if (!symbol || symbol->isConstant || (symbol->type != VarType::Integer && symbol->type != VarType::Variant))
        fail(name.pos, QStringLiteral("For-loop control variable must be an Integer variable"));
    ExprPtr variable = variableExpr(name.pos, *symbol);
    expect(Tok::Assign);
    ExprPtr from = parseExpression();
    bool down = false;
    if (accept(Tok::Downto))
        down = true;
    else
        expect(Tok::To);
    ExprPtr to = parseExpression();
    expect(Tok::Do);
    // loopDepth_ counts the loops around the code being read, so that break and continue can be
    // checked. It is raised only around the body.
    ++loopDepth_;
    StmtPtr body = parseStatement();
    --loopDepth_;
    return std::make_unique<ForStmt>(pos, std::move(variable), std::move(from), std::move(to), down, std::move(body));
}

StmtPtr Parser::parseWhile()
{
    const SourcePos pos = next().pos;
    ExprPtr condition = parseExpression();
    expect(Tok::Do);
    ++loopDepth_;
    StmtPtr body = parseStatement();
    --loopDepth_;
    return std::make_unique<WhileStmt>(pos, std::move(condition), std::move(body));
}

StmtPtr Parser::parseRepeat()
{
    const SourcePos pos = next().pos;
    ++loopDepth_;
    StmtList body = parseStatementsUntil({Tok::Until});
    --loopDepth_;
    // Consumes 'until'. The condition is read after loopDepth_ is lowered again, so it counts as
    // outside the loop.
    next();
    ExprPtr condition = parseExpression();
    return std::make_unique<RepeatStmt>(pos, std::make_unique<BlockStmt>(pos, std::move(body)), std::move(condition));
}

StmtPtr Parser::parseTry()
{
    const SourcePos pos = next().pos;
    auto body = std::make_unique<BlockStmt>(pos, parseStatementsUntil({Tok::Except, Tok::Finally}));
    if (accept(Tok::Finally)) {
        auto final = std::make_unique<BlockStmt>(pos, parseStatementsUntil({Tok::End}));
        next();
        return std::make_unique<TryFinallyStmt>(pos, std::move(body), std::move(final));
    }
    // Consumes 'except'. exceptDepth_ covers both the handlers and the else part, so a bare raise
    // is accepted in either of them.
    next();
    ++exceptDepth_;
    std::vector<ExceptHandler> handlers;
    StmtPtr otherwise;
    if (peekWord("on")) {
        // on [E:] EConvertError do statement; ... [else statements]
        while (peekWord("on")) {
            next();
            ExceptHandler handler;
            // The scope is saved and restored around each handler, so "E" is visible only in its
            // own handler. Each handler gets a fresh Variant slot.
            const Scope saved = scope();
            // "on E: EClass" is recognised by finding a ':' one token past 'on'.
            if (peek(1).kind == Tok::Colon) {
                const Token name = next();
                next();
                const Symbol symbol = newVariable(VarType::Variant);
                handler.variable = variableExpr(name.pos, symbol);
                scope().insert(name.text.toLower(), symbol);
            }
            const Token className = expect(Tok::Identifier);
            handler.className = knownExceptionClass(className.text);
            if (handler.className.isEmpty())
                fail(className.pos, QStringLiteral("Unknown exception class '%1'").arg(className.text));
            expect(Tok::Do);
            handler.body = parseStatement();
            scope() = saved;
            handlers.push_back(std::move(handler));
            // The list of handlers ends after a handler that is followed by none of ';', 'on' or
            // 'else'.
            if (!accept(Tok::Semicolon) && !peekWord("on") && peek().kind != Tok::Else)
                break;
        }
        if (accept(Tok::Else))
            otherwise = std::make_unique<BlockStmt>(pos, parseStatementsUntil({Tok::End}));
    } else {
        // Without 'on', the whole except part is one block that runs for any exception.
        otherwise = std::make_unique<BlockStmt>(pos, parseStatementsUntil({Tok::End}));
    }
    --exceptDepth_;
    expect(Tok::End);
    return std::make_unique<TryExceptStmt>(pos, std::move(body), std::move(handlers), std::move(otherwise));
}

StmtPtr Parser::parseRaise()
{
    const SourcePos pos = next().pos;
    // A raise followed by ';', 'end' or the end of the file re-raises the current exception, which
    // needs an enclosing except part.
    if (peek().kind == Tok::Semicolon || peek().kind == Tok::End || peek().kind == Tok::EndOfFile) {
        if (exceptDepth_ == 0)
            fail(pos, QStringLiteral("'raise' without an exception is allowed only in an except block"));
        return std::make_unique<RaiseStmt>(pos, nullptr);
    }
    return std::make_unique<RaiseStmt>(pos, parseExpression());
}

StmtPtr Parser::parseWith()
{
    const SourcePos pos = next().pos;
    // Each object gets a hidden Variant holder. Holders are inserted at the front, so in "with a,
    // b do" the name lookup tries b before a.
    std::vector<std::pair<ExprPtr, ExprPtr>> objects; // object, holder
    do {
        ExprPtr object = parseExpression();
        const SourcePos at = object->pos();
        ExprPtr holder = variableExpr(at, newVariable(VarType::Variant));
        withHolders_.insert(withHolders_.begin(), holder.get());
        objects.emplace_back(std::move(object), std::move(holder));
    } while (accept(Tok::Comma));
    expect(Tok::Do);
    StmtPtr body = parseStatement();
    // Removes from the front exactly the holders this statement added, which leaves those of any
    // outer with in place.
    withHolders_.erase(withHolders_.begin(), withHolders_.begin() + std::ptrdiff_t(objects.size()));
    // The statements are wrapped from the last object outward, so the outermost WithStmt is a's
    // and the objects are evaluated left to right.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        body = std::make_unique<WithStmt>(pos, std::move(it->first), std::move(it->second), std::move(body));
    return body;
}

StmtPtr Parser::parseJump()
{
    const Token word = next();
    const QString name = word.text.toLower();
    if (name == QLatin1String("exit")) {
        if (!accept(Tok::LParen))
            return std::make_unique<JumpStmt>(word.pos, Flow::Exit);
        // "Exit(v)" stores v in the function's result and then leaves the function. It is rejected
        // in procedures and in the main block.
        if (!routine_ || !routine_->isFunction)
            fail(word.pos, QStringLiteral("Exit with a value is allowed only in a function"));
        ExprPtr value = parseExpression();
        expect(Tok::RParen);
        return std::make_unique<JumpStmt>(word.pos, Flow::Exit, resultVariable(word.pos), std::move(value));
    }
    // break and continue need at least one loop around them.
    if (loopDepth_ == 0)
        fail(word.pos, QStringLiteral("'%1' is allowed only inside a loop").arg(word.text));
    return std::make_unique<JumpStmt>(word.pos, name == QLatin1String("break") ? Flow::Break : Flow::Continue);
}

StmtPtr Parser::parseIncrement()
{
    const Token word = next();
    expect(Tok::LParen);
    ExprPtr variable = parseExpression();
    // The target must be a variable of Integer or Variant type. A missing amount leaves amount
    // null. The last argument is true for Dec.
    const std::optional<VarType> type = variable->variableType();
    if (!type || (*type != VarType::Integer && *type != VarType::Variant))
        fail(variable->pos(), QStringLiteral("%1 needs an Integer variable").arg(word.text));
    ExprPtr amount;
    if (accept(Tok::Comma))
        amount = parseExpression();
    expect(Tok::RParen);
    return std::make_unique<IncrementStmt>(word.pos, std::move(variable), std::move(amount),
                                           word.text.compare(QLatin1String("dec"), Qt::CaseInsensitive) == 0);
}

ExprPtr Parser::resultVariable(SourcePos pos) const
{
    // Callers use this only inside a function, where "result" is among the locals.
    return variableExpr(pos, locals_.value(QStringLiteral("result")));
}

StmtPtr Parser::parseSimpleStatement()
{
    // "Sum := 0" inside a function named Sum sets its result, unless a visible symbol has the name
    // Sum.
    const Token first = peek();
    // The function's own name on the left of := is its result.
    if (routine_ && routine_->isFunction && peek(1).kind == Tok::Assign
        && first.text.compare(routine_->name, Qt::CaseInsensitive) == 0 && !findSymbol(first.text.toLower())) {
        next();
        next();
        return std::make_unique<AssignStmt>(first.pos, resultVariable(first.pos), parseExpression());
    }
    ExprPtr target = parseDesignator();
    if (accept(Tok::Assign)) {
        // A target that cannot be assigned may be an undefined stub created by resolveName. In
        // that case the name was never declared, so the error reports it as unknown.
        if (!target->isAssignable()) {
            const auto* call = dynamic_cast<const RoutineCallExpr*>(target.get());
            if (call && !call->routine().defined)
                fail(first.pos, QStringLiteral("Unknown identifier '%1'").arg(first.text));
            fail(first.pos, QStringLiteral("Left side cannot be assigned to"));
        }
        return std::make_unique<AssignStmt>(first.pos, std::move(target), parseExpression());
    }
    if (!isCall(*target))
        fail(first.pos, QStringLiteral("Statement expected but expression found"));
    // The call's value is discarded, so it is marked as used only as a statement.
    markAsStatement(*target);
    return std::make_unique<CallStmt>(first.pos, std::move(target));
}

} // namespace kb::script::detail
