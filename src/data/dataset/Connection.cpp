/*
 * Wraps one database engine behind a connection string, opening it lazily whenever a statement or
 * metadata request needs it. Every statement goes through execute(), which reports to the hook
 * callbacks and records the affected-row count. Transactions are tracked as a nesting depth, so
 * only the outermost level sends statements to the server. A rollback at an inner level leaves a
 * count of abandoned levels, and each outer commit pays one off by throwing. Transaction is a
 * scoped guard over this: it begins on construction and rolls back on destruction unless commit()
 * succeeded.
 */
#include "data/dataset/Connection.h"

#include "data/dataset/DataSetError.h"
#include "db/ConnectionString.h"

namespace kb::data {

Connection::Connection(QObject* parent) : QObject(parent) {}

Connection::~Connection() { close(); }

void Connection::setConnectionString(const QString& text)
{
    // The early return keeps an open connection and its transaction alive when the same string is
    // set again.
    if (text == connectionString_)
        return;
    close();
    connectionString_ = text;
}

void Connection::open()
{
    if (connected())
        return;
    try {
        // The hook runs inside the try, so an SqlError it throws is also scrubbed of the password.
        if (beforeConnect)
            beforeConnect(*this);
        auto engine = db::createEngine(connectionString_, environment_);
        engine->open();
        // engine_ is replaced only after open() returns, so a failed open never installs a
        // half-opened engine.
        engine_ = std::move(engine);
    } catch (const db::SqlError& error) {
        throw db::SqlError(withoutPassword(error.text()));
    }
    // A freshly opened connection has no transaction, whatever the counters held before.
    transactionDepth_ = 0;
    abandonedLevels_ = 0;
    if (afterConnect)
        afterConnect(*this);
}

void Connection::close()
{
    if (engine_) {
        engine_->close();
        engine_.reset();
    }
    transactionDepth_ = 0;
    abandonedLevels_ = 0;
}

bool Connection::connected() const { return engine_ && engine_->isOpen(); }

db::Engine& Connection::engine()
{
    open();
    return *engine_;
}

db::ExecResult Connection::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    db::Engine& target = engine();
    if (onWillExecute)
        onWillExecute(*this, sql);
    db::ExecResult result =
        target.execute(sql, params, timeoutSeconds == kUseCommandTimeout ? commandTimeout_ : timeoutSeconds);
    // If the engine throws, this line and onExecuteComplete are skipped, so lastRecordsAffected_
    // keeps the previous statement's count.
    lastRecordsAffected_ = result.rowsAffected;
    if (onExecuteComplete)
        onExecuteComplete(*this, sql, result.rowsAffected);
    return result;
}

QString Connection::defaultDatabaseName() const
{
    if (connected())
        return engine_->databaseName();
    return db::ConnectionString::parse(connectionString_).initialCatalog;
}

QStringList Connection::primaryKey(const QString& table) { return engine().primaryKey(table); }

QVariant Connection::lastIdentity() { return engine().lastIdentity(); }

void Connection::beginTransaction()
{
    if (transactionDepth_ == 0)
        execute(QStringLiteral("BEGIN TRANSACTION"));
    ++transactionDepth_;
}

void Connection::commitTransaction()
{
    if (abandonedLevels_ > 0) {
        --abandonedLevels_;
        throw DataSetError(QStringLiteral("The transaction was rolled back; nothing was saved"));
    }
    if (transactionDepth_ == 0)
        return;
    if (transactionDepth_ == 1)
        execute(QStringLiteral("COMMIT TRANSACTION"));
    --transactionDepth_;
}

void Connection::rollbackTransaction()
{
    if (abandonedLevels_ > 0) {
        --abandonedLevels_;
        return;
    }
    if (transactionDepth_ == 0)
        return;
    // The outer levels still have to end: their commit must not pretend to succeed.
    abandonedLevels_ = transactionDepth_ - 1;
    // The counters are cleared before the statement runs, so a ROLLBACK that throws still leaves
    // no level counted as open.
    transactionDepth_ = 0;
    execute(QStringLiteral("ROLLBACK TRANSACTION"));
}

// Provider messages may echo parts of the connection string; the password must
// never reach the screen or a log.
QString Connection::withoutPassword(const QString& text) const
{
    const QString password = db::ConnectionString::parse(connectionString_).password;
    // With no password in the string there is nothing to mask, and the text is returned as it is.
    if (password.isEmpty())
        return text;
    QString cleaned = text;
    cleaned.replace(password, QStringLiteral("****"));
    return cleaned;
}

Transaction::~Transaction()
{
    if (finished_)
        return;
    try {
        connection_.rollbackTransaction();
    } catch (const std::exception&) {
        // The statement that failed already reports the problem; a lost
        // connection has rolled back by itself.
    }
}

void Transaction::commit()
{
    connection_.commitTransaction();
    // finished_ is set only after commitTransaction returns, so a commit that throws for an
    // abandoned level leaves the destructor to call rollbackTransaction, which then finds depth 0
    // and does nothing.
    finished_ = true;
}

} // namespace kb::data
