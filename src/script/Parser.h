#pragma once

#include "script/Calls.h"
#include "script/Execution.h"
#include "script/Expressions.h"
#include "script/Program.h"
#include "script/Statements.h"

#include <QHash>

namespace kb::script::detail {

// Compiles a script into a Program in one pass: names are resolved to
// variable slots, routines, the library and the host as they are read, so
// that running does no look-ups. Routines may be called above their
// declaration; such calls are checked once the whole script is read. Throws
// ScriptError (Compile) at the first error.
class Parser {
public:
    Parser(const QString& source, Program& program);
    void parse();
    // A watch expression over the names a statement of the routine (null:
    // the main block) sees, for a paused script. It calls no script routine
    // and changes nothing of the program. Throws ScriptError (Compile).
    static ExprPtr parseWatch(const QString& text, Program& program, const Routine* routine);

private:
    using Symbol = detail::Symbol;
    using Scope = QHash<QString, Symbol>;
    using Routines = QHash<QString, std::shared_ptr<Routine>>;
    // What the parser keeps of a routine while one nested in it is read.
    struct RoutineContext {
        Routine* routine;
        Scope locals;
        Routines nested;
        int loopDepth;
    };

    // Bounds the depth of the tree: nested statements and expressions, and
    // chains of operators and members, so that a hostile script cannot
    // exhaust the stack while compiling, running or freeing the tree.
    class Nesting {
    public:
        explicit Nesting(Parser& parser) : parser_(parser) {}
        ~Nesting() { parser_.nesting_ -= levels_; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;
        void deeper();

    private:
        Parser& parser_;
        int levels_ = 0;
    };

    struct CallCheck {
        const RoutineCallExpr* call;
        bool valueUsed;
    };

    // Tokens.
    const Token& peek(int ahead = 0) const;
    const Token& next();
    bool accept(Tok kind);
    const Token& expect(Tok kind);
    bool peekWord(const char* word, int ahead = 0) const;
    [[noreturn]] void fail(SourcePos pos, const QString& message) const;
    [[noreturn]] void unexpected(const QString& wanted) const;

    // Declarations (Parser.cpp).
    void parseTopLevel();
    void skipUses();
    void parseVarSection();
    void parseConstSection();
    void parseTypeSection();
    void parseRoutine();
    void parseParameters(Routine& routine);
    VarType parseType();
    // A type as declarations write it: a simple type, a declared name, an
    // array or a record.
    TypeRef parseTypeSpec();
    TypeRef parseArrayType();
    TypeRef parseRecordType(const QString& name);
    void declareName(const Token& name);
    // Puts a declared name into the scope being read (and the debugger's list of names).
    void bind(const Token& name, const Symbol& symbol);
    Symbol newVariable(VarType type, std::optional<Value> initial = std::nullopt);
    Symbol newVariable(const TypeRef& type);
    Scope& scope() { return routine_ ? locals_ : globals_; }
    std::optional<Symbol> findSymbol(const QString& lowerName) const;
    // A routine declared in the routine being read or around it; null when none.
    std::shared_ptr<Routine> findNestedRoutine(const QString& lowerName) const;
    // An expression that must be known while compiling: constants, initial
    // and default values, case labels.
    Value parseConstant();
    void link();
    void checkCall(const CallCheck& check) const;

    // Statements (ParserStatements.cpp).
    StmtPtr parseStatement();
    StmtList parseStatementsUntil(std::initializer_list<Tok> ends);
    StmtPtr parseCompound();
    StmtPtr parseIf();
    StmtPtr parseCase();
    StmtPtr parseFor();
    StmtPtr parseWhile();
    StmtPtr parseRepeat();
    StmtPtr parseTry();
    StmtPtr parseExceptHandler();
    StmtPtr parseRaise();
    StmtPtr parseWith();
    StmtPtr parseJump();
    StmtPtr parseIncrement();
    StmtPtr parseSimpleStatement();
    ExprPtr resultVariable(SourcePos pos) const;

    // Expressions (ParserExpressions.cpp).
    ExprPtr parseExpression();
    ExprPtr parseSimpleExpression();
    ExprPtr parseTerm();
    ExprPtr parseFactor();
    ExprPtr parsePrimary();
    ExprPtr parseDesignator();
    ExprPtr parseSetMembership(ExprPtr value, SourcePos pos);
    ExprPtr parseArrayConstructor();
    ExprList parseArguments();
    ExprPtr resolveName(const Token& name, std::optional<ExprList> args);
    ExprPtr variableExpr(SourcePos pos, const Symbol& symbol) const;
    ExprPtr routineCall(SourcePos pos, const QString& name, ExprList args);
    ExprPtr routineCall(SourcePos pos, const std::shared_ptr<Routine>& routine, ExprList args);
    ExprPtr parseIndices(ExprPtr base);
    ExprPtr builtinCall(SourcePos pos, const Builtin& builtin, ExprList args);
    ExprPtr binary(SourcePos pos, BinaryOp op, ExprPtr left, ExprPtr right);
    // The value now when every operand is known. An expression that fails is
    // left to fail when it runs, where a script may catch it.
    ExprPtr folded(ExprPtr expression);
    void markAsStatement(Expr& call);

    Program& program_;
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    Scope globals_;
    Scope locals_;
    Routine* routine_ = nullptr;
    Routines nested_;
    std::vector<RoutineContext> outer_;
    QHash<QString, TypeRef> types_;
    int loopDepth_ = 0;
    int exceptDepth_ = 0;
    int nesting_ = 0;
    // Reading a watch: no routine calls, no names made up for later.
    bool watch_ = false;
    std::vector<const Expr*> withHolders_;
    std::vector<std::pair<QString, SourcePos>> withNames_;
    std::vector<CallCheck> calls_;
    // Why expressions of the constant being read could not be computed.
    QHash<const Expr*, QString> foldFailures_;
    StmtList main_;
    // Runs constant parts of expressions while compiling.
    Execution folding_;
};

} // namespace kb::script::detail
