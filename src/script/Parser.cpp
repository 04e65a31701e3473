// Declarations, the top level and the checks after the whole script is read.
#include "script/Parser.h"

#include "script/HostError.h"
#include "script/Lexer.h"

#include <algorithm>

namespace kb::script::detail {

namespace {

// This limit applies to the nesting depth counted by Nesting::deeper, which covers type
// specifications and routines.
constexpr int kMaxNesting = 500;

// These are the options folding_ is built with; only the step budget differs from the defaults,
// capping the work of folding a constant.
CallOptions foldingOptions()
{
    CallOptions options;
    options.stepBudget = 1'000'000;
    return options;
}

} // namespace

// The whole source is tokenized up front, and the parser then moves through tokens_ by index.
Parser::Parser(const QString& source, Program& program)
    : program_(program), tokens_(tokenize(source)), folding_(program, foldingOptions())
{
}

void Parser::parse()
{
    // Order matters: link can only report unknown routines and check calls once every declaration
    // has been read. main and globalScope are published only after those checks pass.
    parseTopLevel();
    link();
    program_.main = std::make_unique<BlockStmt>(SourcePos{1, 1}, std::move(main_));
    // globalScope is kept so parseWatch can later resolve global names against the finished
    // program.
    program_.globalScope = globals_;
}

// Parses one expression against an already parsed program, optionally inside a routine, so its
// names resolve as they would in that routine's body.
ExprPtr Parser::parseWatch(const QString& text, Program& program, const Routine* routine)
{
    Parser parser(text, program);
    parser.watch_ = true;
    parser.globals_ = program.globalScope;
    std::vector<const Routine*> chain;
    // The loop walks parent links outward and inserts at the front, giving the chain outermost
    // first.
    for (const Routine* at = routine; at; at = at->parent)
        chain.insert(chain.begin(), at);
    // Each enclosing routine becomes an outer context in that order, so findSymbol's up counts
    // match the nesting. For C inside B inside A, outer_ is [A, B] and a name found in A gets up =
    // 2.
    for (const Routine* outer : chain) {
        if (outer != routine)
            parser.outer_.push_back(RoutineContext{nullptr, outer->scope, {}, 0});
    }
    // The routine is only read: a watch declares nothing in it.
    parser.routine_ = const_cast<Routine*>(routine);
    if (routine)
        parser.locals_ = routine->scope;
    ExprPtr watch = parser.parseExpression();
    // The whole text must be one expression, and trailing tokens are an error.
    parser.expect(Tok::EndOfFile);
    return watch;
}

void Parser::Nesting::deeper()
{
    // nesting_ is shared by the whole parser, while levels_ counts the steps this guard added.
    if (parser_.nesting_ >= kMaxNesting)
        parser_.fail(parser_.peek().pos, QStringLiteral("Script is nested too deeply"));
    ++parser_.nesting_;
    ++levels_;
}

const Token& Parser::peek(int ahead) const
{
    // Positions past the end are clamped to the last token, so lookahead never reads outside
    // tokens_. tokens_ must not be empty.
    const std::size_t index = std::min(at_ + std::size_t(ahead), tokens_.size() - 1);
    return tokens_[index];
}

const Token& Parser::next()
{
    const Token& token = tokens_[at_];
    // The cursor stops on the last token, so repeated calls at the end keep returning it.
    if (at_ + 1 < tokens_.size())
        ++at_;
    return token;
}

bool Parser::accept(Tok kind)
{
    if (peek().kind != kind)
        return false;
    next();
    return true;
}

const Token& Parser::expect(Tok kind)
{
    // unexpected throws, so on return the token has the requested kind.
    if (peek().kind != kind)
        unexpected(describe(kind));
    return next();
}

bool Parser::peekWord(const char* word, int ahead) const
{
    const Token& token = peek(ahead);
    // Contextual words such as out arrive as identifiers and are matched here without regard to
    // case.
    return token.kind == Tok::Identifier && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

void Parser::fail(SourcePos pos, const QString& message) const
{
    // Inside a routine the error carries that routine's name; at the top level the name is empty.
    throw ScriptError(ScriptError::Kind::Compile, message, pos.line, pos.column, routine_ ? routine_->name : QString());
}

void Parser::unexpected(const QString& wanted) const
{
    const Token& token = peek();
    QString found = describe(token.kind);
    // An identifier is reported by its quoted text rather than by the generic token description.
    if (token.kind == Tok::Identifier)
        found = QLatin1Char('\'') + token.text + QLatin1Char('\'');
    // This check comes before the generic message, so an unsupported construct gets its own
    // wording.
    if (token.kind == Tok::Unsupported)
        fail(token.pos, QStringLiteral("'%1' is not supported in scripts").arg(token.text.toLower()));
    fail(token.pos, QStringLiteral("%1 expected but %2 found").arg(wanted, found));
}

void Parser::parseTopLevel()
{
    // An optional "program Name;" header is consumed and ignored.
    if (accept(Tok::Program)) {
        expect(Tok::Identifier);
        expect(Tok::Semicolon);
    }
    // Declarations and statements may be interleaved, and the statements go into main_ in script
    // order.
    for (;;) {
        switch (peek().kind) {
        case Tok::EndOfFile:
            return;
        case Tok::Uses:
            skipUses();
            break;
        case Tok::Var:
            parseVarSection();
            break;
        case Tok::Const:
            parseConstSection();
            break;
        case Tok::Type:
            parseTypeSection();
            break;
        case Tok::Procedure:
        case Tok::Function:
            parseRoutine();
            break;
        case Tok::Semicolon:
            next();
            break;
        case Tok::Begin: {
            StmtPtr block = parseCompound();
            main_.push_back(std::move(block));
            // "end." closes the script; anything after it is not read.
            if (accept(Tok::Dot))
                return;
            if (peek().kind != Tok::EndOfFile)
                expect(Tok::Semicolon);
            break;
        }
        default:
            // parseStatement may return null, and then nothing is appended.
            if (StmtPtr statement = parseStatement())
                main_.push_back(std::move(statement));
            if (peek().kind != Tok::EndOfFile)
                expect(Tok::Semicolon);
            break;
        }
    }
}

void Parser::skipUses()
{
    // The uses clause is checked for form and then discarded.
    next();
    do
        expect(Tok::Identifier);
    while (accept(Tok::Comma));
    expect(Tok::Semicolon);
}

void Parser::declareName(const Token& name)
{
    const QString key = name.text.toLower();
    // Inside a routine a name clashes only with that routine's locals and nested routines, so it
    // may shadow a global. At the top level a routine entry counts only once defined.
    const bool taken = routine_ ? locals_.contains(key) || nested_.contains(key)
                                : globals_.contains(key) || (program_.routines.contains(key) && program_.routines[key]->defined);
    if (taken)
        fail(name.pos, QStringLiteral("Identifier redeclared: '%1'").arg(name.text));
}

void Parser::bind(const Token& name, const Symbol& symbol)
{
    // scope() picks the current table, local or global. Constants get no entry in the
    // declared-name lists.
    scope().insert(name.text.toLower(), symbol);
    if (symbol.isConstant)
        return;
    if (routine_)
        routine_->declared.append(name.text);
    else
        program_.globalNames.append(name.text);
}

Parser::Symbol Parser::newVariable(VarType type, std::optional<Value> initial)
{
    Symbol symbol;
    symbol.type = type;
    // Without an initializer the slot starts at the type's defaultValue.
    Value start = initial ? std::move(*initial) : defaultValue(type);
    if (routine_) {
        symbol.storage = Storage::Local;
        // A slot index is the position in the growing slot vector: the third local declared in a
        // routine gets index 2.
        symbol.index = int(routine_->initialSlots.size());
        routine_->initialSlots.push_back(std::move(start));
    } else {
        symbol.storage = Storage::Global;
        symbol.index = int(program_.globals.size());
        program_.globals.push_back(std::move(start));
    }
    return symbol;
}

Parser::Symbol Parser::newVariable(const TypeRef& type)
{
    if (!type->isComposite())
        return newVariable(type->simple);
    // A global array or record gets its built value once, at parse time. A local one gets an empty
    // slot and a freshSlots entry pairing its index with its type.
    Symbol symbol = newVariable(VarType::Variant, routine_ ? Value() : newValueOf(type));
    symbol.spec = type;
    if (routine_)
        routine_->freshSlots.emplace_back(symbol.index, type);
    return symbol;
}

std::optional<Parser::Symbol> Parser::findSymbol(const QString& lowerName) const
{
    // Names are looked up in the routine's own locals first, then in enclosing routines from the
    // innermost outward, then among the globals.
    if (routine_) {
        const auto local = locals_.constFind(lowerName);
        if (local != locals_.cend())
            return *local;
        for (std::size_t i = outer_.size(); i-- > 0;) {
            const auto found = outer_[i].locals.constFind(lowerName);
            if (found != outer_[i].locals.cend()) {
                Symbol symbol = *found;
                // up is how many levels out the symbol lives: with three outer contexts, a hit at
                // i = 1 gives up = 2.
                symbol.up = int(outer_.size() - i);
                return symbol;
            }
        }
    }
    const auto global = globals_.constFind(lowerName);
    return global != globals_.cend() ? std::optional(*global) : std::nullopt;
}

std::shared_ptr<Routine> Parser::findNestedRoutine(const QString& lowerName) const
{
    // A routine's own nested routines come first, then those of enclosing routines from the
    // innermost outward. Top-level routines are not searched here.
    if (auto own = nested_.value(lowerName))
        return own;
    for (std::size_t i = outer_.size(); i-- > 0;)
        if (auto found = outer_[i].nested.value(lowerName))
            return found;
    return nullptr;
}

TypeRef Parser::parseTypeSpec()
{
    // The guard counts recursion through nested types such as array of array, so an overly deep
    // nest ends in a compile error.
    Nesting nesting(*this);
    nesting.deeper();
    if (peek().kind == Tok::Array)
        return parseArrayType();
    if (peek().kind == Tok::Record)
        return parseRecordType(QStringLiteral("record"));
    // A name from a type section wins over the built-in names parseType knows.
    if (peek().kind == Tok::Identifier) {
        const auto declared = types_.constFind(peek().text.toLower());
        if (declared != types_.cend()) {
            next();
            return *declared;
        }
    }
    return TypeSpec::simpleType(parseType());
}

TypeRef Parser::parseArrayType()
{
    next();
    std::vector<std::pair<qint64, qint64>> bounds;
    qint64 elements = 1;
    // Without brackets, bounds stays empty and the array is built below as a dynamic one.
    if (accept(Tok::LBracket)) {
        do {
            const SourcePos pos = peek().pos;
            // A bound may be any constant expression that folds to an integer, such as N - 1 with
            // N a constant.
            const Value low = parseConstant();
            expect(Tok::DotDot);
            const Value high = parseConstant();
            if (!low.isInteger() || !high.isInteger())
                fail(pos, QStringLiteral("Array bounds must be integer constants"));
            if (high.toInteger() < low.toInteger())
                fail(pos, QStringLiteral("The high bound of an array is below its low bound"));
            // Each dimension's count is capped at kMaxCells + 1 before multiplying. An enormous
            // range therefore still pushes the product past the limit, and the error is reported
            // on that dimension.
            elements *= std::min(high.toInteger() - low.toInteger() + 1, kMaxCells + 1);
            if (elements > kMaxCells)
                fail(pos, QStringLiteral("Array too large (more than %1 elements)").arg(kMaxCells));
            bounds.emplace_back(low.toInteger(), high.toInteger());
        } while (accept(Tok::Comma));
        expect(Tok::RBracket);
    }
    expect(Tok::Of);
    const SourcePos at = peek().pos;
    TypeRef element = parseTypeSpec();
    // The element's own cell count is included, so array[1..1000] of a 10-cell record counts as
    // 10000.
    if (elements * element->cells > kMaxCells)
        fail(at, QStringLiteral("Array too large (more than %1 elements)").arg(kMaxCells));
    if (bounds.empty()) {
        auto spec = std::make_shared<TypeSpec>();
        spec->kind = TypeSpec::Kind::Array;
        spec->element = std::move(element);
        return spec;
    }
    // Dimensions are wrapped from the last one inward, so array[1..2, 1..3] of T becomes
    // array[1..2] of array[1..3] of T.
    for (auto bound = bounds.rbegin(); bound != bounds.rend(); ++bound) {
        auto spec = std::make_shared<TypeSpec>();
        spec->kind = TypeSpec::Kind::Array;
        spec->dynamic = false;
        spec->low = bound->first;
        spec->high = bound->second;
        // Each level adds one cell on top of its elements. With a c-cell element, [1..3] takes 3c
        // + 1, and [1..2] of that takes 2(3c + 1) + 1.
        spec->cells = (spec->high - spec->low + 1) * element->cells + 1;
        spec->element = std::move(element);
        element = std::move(spec);
    }
    return element;
}

TypeRef Parser::parseRecordType(const QString& name)
{
    next();
    auto spec = std::make_shared<TypeSpec>();
    spec->kind = TypeSpec::Kind::Record;
    spec->name = name;
    // The record takes a copy of the program's current formats.
    spec->formats = program_.options.formats;
    // Fields come as name lists with a type. The semicolon after the last field may be left out
    // before end.
    while (peek().kind == Tok::Identifier) {
        std::vector<Token> names{next()};
        while (accept(Tok::Comma))
            names.push_back(expect(Tok::Identifier));
        expect(Tok::Colon);
        const TypeRef type = parseTypeSpec();
        for (const Token& field : names) {
            // Duplicates are detected before the field is added, which also catches a name
            // repeated within one list.
            if (spec->fieldIndex(field.text) >= 0)
                fail(field.pos, QStringLiteral("Field '%1' is declared twice").arg(field.text));
            // The size limit is checked after each field, so the error points at the field that
            // crossed it.
            spec->cells += type->cells;
            if (spec->cells > kMaxCells)
                fail(field.pos, QStringLiteral("Record too large (more than %1 values)").arg(kMaxCells));
            spec->fields.push_back({field.text, type});
        }
        if (!accept(Tok::Semicolon))
            break;
    }
    expect(Tok::End);
    return spec;
}

void Parser::parseTypeSection()
{
    next();
    // The section goes on while the next two tokens read "name =", which ends it before a var,
    // begin or other keyword.
    while (peek().kind == Tok::Identifier && peek(1).kind == Tok::Equal) {
        const Token name = next();
        next();
        // Type names are checked only against other types, not against variables or routines.
        if (types_.contains(name.text.toLower()))
            fail(name.pos, QStringLiteral("Type redeclared: '%1'").arg(name.text));
        // A record declared here takes the type's name. Any other form, including an alias of a
        // named type, shares the TypeRef it resolves to.
        const TypeRef type = peek().kind == Tok::Record ? parseRecordType(name.text) : parseTypeSpec();
        expect(Tok::Semicolon);
        types_.insert(name.text.toLower(), type);
    }
}

VarType Parser::parseType()
{
    if (peek().kind != Tok::Identifier)
        unexpected(QStringLiteral("type name"));
    const QString name = next().text.toLower();
    static const QHash<QString, VarType> types = {
        {QStringLiteral("integer"), VarType::Integer},   {QStringLiteral("int64"), VarType::Integer},
        {QStringLiteral("longint"), VarType::Integer},   {QStringLiteral("cardinal"), VarType::Integer},
        {QStringLiteral("longword"), VarType::Integer},  {QStringLiteral("word"), VarType::Integer},
        {QStringLiteral("smallint"), VarType::Integer},  {QStringLiteral("shortint"), VarType::Integer},
        {QStringLiteral("byte"), VarType::Integer},      {QStringLiteral("double"), VarType::Float},
        {QStringLiteral("extended"), VarType::Float},    {QStringLiteral("real"), VarType::Float},
        {QStringLiteral("single"), VarType::Float},      {QStringLiteral("currency"), VarType::Float},
        {QStringLiteral("string"), VarType::String},     {QStringLiteral("ansistring"), VarType::String},
        {QStringLiteral("widestring"), VarType::String}, {QStringLiteral("unicodestring"), VarType::String},
        {QStringLiteral("shortstring"), VarType::String}, {QStringLiteral("char"), VarType::String},
        {QStringLiteral("widechar"), VarType::String},   {QStringLiteral("ansichar"), VarType::String},
        {QStringLiteral("boolean"), VarType::Boolean},   {QStringLiteral("tdatetime"), VarType::DateTime},
        {QStringLiteral("tdate"), VarType::DateTime},    {QStringLiteral("ttime"), VarType::DateTime},
    };
    // Any other name (Variant, TObject, TDDSet, TField, ...) holds whatever it is given.
    return types.value(name, VarType::Variant);
}

Value Parser::parseConstant()
{
    // Clearing first means only failures recorded while folding this expression are consulted. A
    // message stored for the top node replaces the generic one.
    foldFailures_.clear();
    const ExprPtr expression = parseExpression();
    const Value* value = expression->constant();
    if (!value)
        fail(expression->pos(), foldFailures_.value(expression.get(), QStringLiteral("Constant expression expected")));
    return *value;
}

void Parser::parseVarSection()
{
    next();
    while (peek().kind == Tok::Identifier) {
        std::vector<Token> names{next()};
        while (accept(Tok::Comma))
            names.push_back(expect(Tok::Identifier));
        expect(Tok::Colon);
        const TypeRef spec = parseTypeSpec();
        const VarType type = spec->storage();
        std::optional<Value> initial;
        // Only a single variable of simple type may take an initializer. A failed conversion is
        // reported at the initializer's position.
        if (peek().kind == Tok::Equal) {
            if (spec->isComposite())
                fail(peek().pos, QStringLiteral("Arrays and records cannot be initialized"));
            if (names.size() > 1)
                fail(peek().pos, QStringLiteral("Only one variable can be initialized"));
            next();
            const SourcePos pos = peek().pos;
            try {
                initial = coerce(parseConstant(), type, program_.options.formats);
            } catch (const HostError& failure) {
                fail(pos, failure.message());
            }
        }
        expect(Tok::Semicolon);
        // Names are declared only after the whole line is parsed. Each name gets its own slot, and
        // each composite one its own value.
        for (const Token& name : names) {
            declareName(name);
            const Symbol symbol = spec->isComposite() ? newVariable(spec) : newVariable(type, initial);
            bind(name, symbol);
            // Global variables are also indexed by lowercase name in globalSlots.
            if (!routine_)
                program_.globalSlots.insert(name.text.toLower(), symbol.index);
        }
    }
}

void Parser::parseConstSection()
{
    next();
    while (peek().kind == Tok::Identifier) {
        const Token name = next();
        std::optional<VarType> type;
        // A constant's optional type is a simple type, read with parseType, so arrays and records
        // are not accepted here.
        if (accept(Tok::Colon))
            type = parseType();
        expect(Tok::Equal);
        const SourcePos pos = peek().pos;
        const Value value = parseConstant();
        expect(Tok::Semicolon);
        declareName(name);
        Symbol symbol;
        symbol.isConstant = true;
        try {
            // The value is converted to the declared type if one was given. A constant occupies no
            // slot and is bound with the value itself.
            symbol.constant = type ? coerce(value, *type, program_.options.formats) : value;
        } catch (const HostError& failure) {
            fail(pos, failure.message());
        }
        bind(name, symbol);
    }
}

void Parser::parseRoutine()
{
    Nesting nesting(*this);
    nesting.deeper();
    // A routine is nested when another routine's body is being parsed. Nested routines go into
    // nested_, top-level ones into program_.routines.
    const bool nested = routine_ != nullptr;
    const bool isFunction = next().kind == Tok::Function;
    const Token name = expect(Tok::Identifier);
    const QString key = name.text.toLower();
    Routines& table = nested ? nested_ : program_.routines;
    const std::shared_ptr<Routine> earlier = table.value(key);
    // A routine name clashes with a variable in the same scope or with an already defined routine.
    // An undefined earlier entry is allowed and is filled in below.
    if ((nested ? locals_.contains(key) : globals_.contains(key)) || (earlier && earlier->defined))
        fail(name.pos, QStringLiteral("Identifier redeclared: '%1'").arg(name.text));
    auto routine = std::make_shared<Routine>();
    routine->name = name.text;
    routine->isFunction = isFunction;
    routine->firstUse = name.pos;
    routine->parent = routine_;

    if (nested) {
        // The enclosing routine's state is saved so its locals, nested routines and loop depth
        // come back intact afterwards. level equals the number of enclosing routines.
        outer_.push_back(RoutineContext{routine_, std::move(locals_), std::move(nested_), loopDepth_});
        routine->level = int(outer_.size());
    }
    // home is taken after the push because nested_ has just been moved into outer_.back().
    Routines& home = nested ? outer_.back().nested : program_.routines;
    // leave undoes the switch of parser state on both exits: the forward declaration and the end
    // of the body.
    const auto leave = [&] {
        if (nested) {
            RoutineContext context = std::move(outer_.back());
            outer_.pop_back();
            routine_ = context.routine;
            locals_ = std::move(context.locals);
            nested_ = std::move(context.nested);
            loopDepth_ = context.loopDepth;
        } else {
            routine_ = nullptr;
            locals_.clear();
            nested_.clear();
        }
    };

    routine_ = routine.get();
    locals_.clear();
    nested_.clear();
    // loopDepth_ is reset so the new body starts outside any loop.
    loopDepth_ = 0;
    parseParameters(*routine);
    if (isFunction) {
        expect(Tok::Colon);
        // A function's result is an ordinary local slot, reachable as Result and recorded in
        // resultSlot.
        Symbol result = newVariable(parseTypeSpec());
        routine->resultSlot = result.index;
        locals_.insert(QStringLiteral("result"), result);
        routine->declared.append(QStringLiteral("Result"));
    }
    expect(Tok::Semicolon);
    // Calls may come before declarations anyway; a forward declaration only announces.
    if (accept(Tok::Forward)) {
        expect(Tok::Semicolon);
        // A nested forward declaration enters the table once, so the enclosing body can find it.
        // At the top level a forward declaration registers nothing.
        if (nested && !home.contains(key)) {
            home.insert(key, routine);
            program_.nestedRoutines.push_back(routine);
        }
        leave();
        return;
    }

    if (const std::shared_ptr<Routine> stub = home.value(key)) {
        // Calls written above hold the stub: it becomes this routine.
        const SourcePos firstUse = stub->firstUse;
        *stub = std::move(*routine);
        // firstUse is put back after the move so errors still point at the first call. routine_
        // must follow the stub because the moved-from routine is no longer used.
        stub->firstUse = firstUse;
        routine_ = stub.get();
    } else {
        home.insert(key, routine);
        if (nested)
            program_.nestedRoutines.push_back(routine);
    }
    // From here a second routine of the same name is rejected as redeclared.
    routine_->defined = true;

    // Local declarations and nested routines may come in any order and may repeat before begin.
    for (;;) {
        if (peek().kind == Tok::Var)
            parseVarSection();
        else if (peek().kind == Tok::Const)
            parseConstSection();
        else if (peek().kind == Tok::Type)
            parseTypeSection();
        else if (peek().kind == Tok::Procedure || peek().kind == Tok::Function)
            parseRoutine();
        else
            break;
    }
    if (peek().kind != Tok::Begin)
        unexpected(describe(Tok::Begin));
    routine_->body = parseCompound();
    // Any nested routine still undefined once the body is read is an error at its first use.
    for (const auto& inner : std::as_const(nested_))
        if (!inner->defined)
            fail(inner->firstUse, QStringLiteral("Unsatisfied forward declaration: '%1'").arg(inner->name));
    // The finished local scope is kept on the routine for parseWatch.
    routine_->scope = locals_;
    expect(Tok::Semicolon);
    leave();
}

void Parser::parseParameters(Routine& routine)
{
    // No parentheses and empty parentheses both mean no parameters.
    if (!accept(Tok::LParen))
        return;
    if (accept(Tok::RParen))
        return;
    do {
        bool byRef = false;
        // var and out pass by reference. out is not a token kind and is matched as a word, and
        // const is accepted without changing anything.
        if (accept(Tok::Var) || peekWord("out")) {
            byRef = true;
            if (peekWord("out"))
                next();
        } else {
            accept(Tok::Const);
        }
        std::vector<Token> names{expect(Tok::Identifier)};
        while (accept(Tok::Comma))
            names.push_back(expect(Tok::Identifier));
        VarType type = VarType::Variant;
        TypeRef spec;
        // An untyped parameter is Variant. For simple types spec is dropped, so only arrays and
        // records keep one.
        if (accept(Tok::Colon)) {
            spec = parseTypeSpec();
            type = spec->storage();
            if (!spec->isComposite())
                spec = nullptr;
        }
        std::optional<Value> defaultValue;
        if (peek().kind == Tok::Equal) {
            const SourcePos pos = next().pos;
            // A default needs a single value parameter, and once a parameter has a default, every
            // later one must have one too.
            if (byRef || names.size() > 1)
                fail(pos, QStringLiteral("A default value needs a single value parameter"));
            const SourcePos at = peek().pos;
            try {
                defaultValue = coerce(parseConstant(), type, program_.options.formats);
            } catch (const HostError& failure) {
                fail(at, failure.message());
            }
        } else if (!routine.params.empty() && routine.params.back().defaultValue) {
            fail(names.front().pos, QStringLiteral("Default value required for '%1'").arg(names.front().text));
        }
        for (const Token& name : names) {
            declareName(name);
            Parameter param;
            param.name = name.text;
            param.type = type;
            param.byRef = byRef;
            param.defaultValue = defaultValue;
            param.spec = spec;
            Symbol symbol;
            symbol.type = type;
            symbol.spec = spec;
            // By-reference parameters are numbered by refCount, separately from slots, while value
            // parameters take ordinary local slots.
            if (byRef) {
                symbol.storage = Storage::Reference;
                symbol.index = routine.refCount++;
            } else {
                symbol = newVariable(type);
                symbol.spec = spec;
            }
            param.index = symbol.index;
            locals_.insert(name.text.toLower(), symbol);
            routine.declared.append(name.text);
            routine.params.push_back(param);
            // requiredArgs ends as the count up to the last parameter without a default: for (a; b
            // = 1; c = 2) it is 1.
            if (!defaultValue)
                routine.requiredArgs = int(routine.params.size());
        }
    } while (accept(Tok::Semicolon));
    expect(Tok::RParen);
}

void Parser::link()
{
    // The first unknown name in the script is the one reported.
    const Routine* missing = nullptr;
    // program_.routines holds only top-level routines, and an entry still undefined here has no
    // declaration. The one first used, by line and then column, is reported.
    for (const auto& routine : std::as_const(program_.routines)) {
        if (!routine->defined
            && (!missing || std::pair(routine->firstUse.line, routine->firstUse.column)
                                < std::pair(missing->firstUse.line, missing->firstUse.column)))
            missing = routine.get();
    }
    if (missing) {
        // routine_ is cleared so the error is not attributed to a routine.
        routine_ = nullptr;
        fail(missing->firstUse, QStringLiteral("Unknown identifier '%1'").arg(missing->name));
    }
    // Names used inside with blocks are checked now that every routine is known, and one that
    // turned out to be a top-level routine is rejected.
    for (const auto& [name, pos] : withNames_) {
        if (program_.routines.contains(name.toLower()))
            fail(pos, QStringLiteral("'%1' is used in a with block above its declaration").arg(name));
    }
    // Calls are checked only now because a call may come before its routine's declaration.
    for (const CallCheck& check : calls_)
        checkCall(check);
}

void Parser::checkCall(const CallCheck& check) const
{
    const Routine& routine = check.call->routine();
    const ExprList& args = check.call->args();
    const SourcePos pos = check.call->pos();
    auto report = [&](const QString& message) {
        // Unlike fail, these errors name no routine.
        throw ScriptError(ScriptError::Kind::Compile, message, pos.line, pos.column);
    };
    // valueUsed marks a call whose result is read, which only a function can supply.
    if (check.valueUsed && !routine.isFunction)
        report(QStringLiteral("Procedure '%1' has no value").arg(routine.name));
    if (int(args.size()) < routine.requiredArgs)
        report(QStringLiteral("Not enough actual parameters for '%1'").arg(routine.name));
    // Checking the upper bound first guarantees that params[i] exists for every argument in the
    // loop.
    if (args.size() > routine.params.size())
        report(QStringLiteral("Too many actual parameters for '%1'").arg(routine.name));
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Parameter& param = routine.params[i];
        if (!param.byRef)
            continue;
        // variableType has no value for an argument that is not a variable. A var parameter needs
        // a variable of exactly its type, so an Integer variable cannot pass to a Float var
        // parameter.
        const std::optional<VarType> type = args[i]->variableType();
        if (!type)
            throw ScriptError(ScriptError::Kind::Compile,
                              QStringLiteral("Variable required for var parameter '%1'").arg(param.name),
                              args[i]->pos().line, args[i]->pos().column);
        if (*type != param.type)
            throw ScriptError(ScriptError::Kind::Compile,
                              QStringLiteral("Types of actual and formal var parameters must be identical (%1 and %2)")
                                  .arg(typeName(*type), typeName(param.type)),
                              args[i]->pos().line, args[i]->pos().column);
    }
}

} // namespace kb::script::detail
