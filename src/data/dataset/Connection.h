#pragma once

#include "db/Engine.h"
#include "db/EngineFactory.h"

#include <QObject>
#include <functional>
#include <memory>

namespace kb::data {

// A database connection in the ADO manner: an ADO connection string, opened on
// demand, with hooks that see every statement. Datasets and the SQL routines
// run all their statements through execute(), so the hooks see them all.
class Connection : public QObject {
    Q_OBJECT

public:
    // Passed to execute(): use the connection's command time-out.
    static constexpr int kUseCommandTimeout = -1;

    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    QString connectionString() const { return connectionString_; }
    // Closes the connection first when it is open, as a new string means a new connection.
    void setConnectionString(const QString& text);

    const db::EngineEnvironment& environment() const { return environment_; }
    void setEnvironment(const db::EngineEnvironment& environment) { environment_ = environment; }

    // Seconds; 0 means no limit.
    int commandTimeout() const { return commandTimeout_; }
    void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }

    // Runs BeforeConnect, makes the engine for the connection string, opens it,
    // runs AfterConnect. Throws db::SqlError; its text never holds the password.
    void open();
    void close();
    bool connected() const;

    // Opens the connection when needed. Throws db::SqlError.
    db::ExecResult execute(const QString& sql, const QVariantList& params = {},
                           int timeoutSeconds = kUseCommandTimeout);
    // Rows changed by the last statement; -1 when it changed none or it is unknown.
    long long lastRecordsAffected() const { return lastRecordsAffected_; }

    // The database the connection works in: the engine's once connected, else
    // the catalogue named by the connection string.
    QString defaultDatabaseName() const;
    QStringList primaryKey(const QString& table);
    QVariant lastIdentity();

    // Transactions nest: only the outermost begin and commit reach the server;
    // a rollback at any depth rolls back the whole transaction, and the commit
    // of an outer level then throws DataSetError.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    bool inTransaction() const { return transactionDepth_ > 0; }

    // Hooks installed by the system data module.
    std::function<void(Connection&)> beforeConnect;
    std::function<void(Connection&)> afterConnect;
    std::function<void(Connection&, const QString& sql)> onWillExecute;
    std::function<void(Connection&, const QString& sql, long long recordsAffected)> onExecuteComplete;

private:
    db::Engine& engine();
    QString withoutPassword(const QString& text) const;

    QString connectionString_;
    db::EngineEnvironment environment_;
    std::unique_ptr<db::Engine> engine_;
    int commandTimeout_ = 30;
    long long lastRecordsAffected_ = -1;
    int transactionDepth_ = 0;
    int abandonedLevels_ = 0;   // outer levels of a transaction rolled back from inside
};

// Ends a transaction that was not committed by rolling it back.
class Transaction {
public:
    explicit Transaction(Connection& connection) : connection_(connection) { connection_.beginTransaction(); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    bool finished_ = false;
};

} // namespace kb::data
