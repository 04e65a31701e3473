// tsql_chain(v0, step1, v1, step2, v2, ...): a long chain of arithmetic
// (a + b + c ...) as one call. Each step is the very SQL the translation
// writes for it, over ?1 (the value so far) and ?2 (the step's operand), run
// as a statement of its own: the chain gives what the nested calls give.
#include "db/embedded/SqlFunctions.h"
#include "db/embedded/SqlValues.h"

namespace kb::db::embedded {
namespace {

using namespace values;

// The step's statement, prepared once per connection.
sqlite3_stmt* stepStatement(RuntimeState& state, sqlite3* db, sqlite3_value* step)
{
    const QString sql = text(step);
    if (sqlite3_stmt* known = state.chainSteps.value(sql))
        return known;
    const QByteArray utf8 = (QStringLiteral("SELECT ") + sql).toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    state.chainSteps.insert(sql, statement);
    return statement;
}

void chain(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    auto& state = *static_cast<RuntimeState*>(sqlite3_user_data(context));
    sqlite3* db = sqlite3_context_db_handle(context);
    if (argc < 1 || argc % 2 == 0)
        return resultError(context, QStringLiteral("tsql_chain takes a value and pairs of a step and a value."));
    sqlite3_value* value = sqlite3_value_dup(argv[0]);
    for (int i = 1; i + 1 < argc; i += 2) {
        sqlite3_stmt* step = stepStatement(state, db, argv[i]);
        if (!step) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_value_free(value);
            return resultError(context, error);
        }
        sqlite3_bind_value(step, 1, value);
        sqlite3_bind_value(step, 2, argv[i + 1]);
        sqlite3_value_free(value);
        if (sqlite3_step(step) != SQLITE_ROW) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_reset(step);
            return resultError(context, error);
        }
        value = sqlite3_value_dup(sqlite3_column_value(step, 0));
        sqlite3_reset(step);
    }
    sqlite3_result_value(context, value);
    sqlite3_value_free(value);
}

} // namespace

RuntimeState::~RuntimeState() { releaseStatements(); }

void RuntimeState::releaseStatements()
{
    for (sqlite3_stmt* statement : std::as_const(chainSteps))
        sqlite3_finalize(statement);
    chainSteps.clear();
}

void registerChainFunction(sqlite3* db, RuntimeState* state)
{
    sqlite3_create_function(db, "tsql_chain", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, state, &chain, nullptr, nullptr);
}

} // namespace kb::db::embedded
