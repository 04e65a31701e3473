/*
 * Turns T-SQL text into a Program of steps for the embedded engine and keeps recent translations
 * in a least-recently-used cache keyed by the exact text. translateUncached parses the whole
 * batch, then passes every statement through one StatementTranslator that appends to the same step
 * list. translate drops the cache whenever the schema's version changes. It then answers a hit by
 * moving that entry to the front, or translates, inserts at the front and evicts from the back.
 */
#include "db/tsql/Translator.h"

#include "db/tsql/Parser.h"
#include "db/tsql/StatementTranslator.h"

namespace kb::db::tsql {

Translator::Translator(QString databaseName, Schema* schema, int cacheCapacity)
    : databaseName_(std::move(databaseName)), schema_(schema), capacity_(cacheCapacity)
{
}

void Translator::clear()
{
    recent_.clear();
    index_.clear();
}

Program Translator::translateUncached(const QString& text, const QString& databaseName, Schema* schema)
{
    Parser parser(text);
    const std::vector<StatementPtr> statements = parser.parseBatch();
    Program program;
    program.parameterCount = parser.parameterCount();
    StatementTranslator translator(databaseName, schema);
    for (const auto& statement : statements)
        translator.translate(*statement, program.steps);
    return program;
}

std::shared_ptr<const Program> Translator::translate(const QString& text)
{
    // schemaVersion_ starts at -1, so the first call with a schema clears the still-empty cache
    // and records the version.
    if (schema_) {
        const qint64 version = schema_->version();
        if (version != schemaVersion_) {
            clear();
            schemaVersion_ = version;
        }
    }
    const auto found = index_.constFind(text);
    if (found != index_.constEnd()) {
        // splice relinks the node without invalidating iterators, so the iterators stored in
        // index_ stay valid.
        recent_.splice(recent_.begin(), recent_, *found);
        return recent_.front().second;
    }
    // When translation throws, nothing is cached and the error reaches the caller.
    auto program = std::make_shared<const Program>(translateUncached(text, databaseName_, schema_));
    recent_.emplace_front(text, program);
    index_.insert(text, recent_.begin());
    // With capacity 0 the new entry is evicted at once, yet the caller still receives its program.
    if (int(recent_.size()) > capacity_) {
        index_.remove(recent_.back().first);
        recent_.pop_back();
    }
    return program;
}

} // namespace kb::db::tsql
