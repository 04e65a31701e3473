#pragma once

#include "db/Engine.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kb::db {

// A database file opened with the SQLite library itself. Statements reach it
// as they are given; the embedded engine puts the T-SQL layer in front of it.
class SqliteEngine : public Engine {
public:
    explicit SqliteEngine(QString filePath);
    ~SqliteEngine() override;

    void open() override;
    void close() override;
    bool isOpen() const override { return db_ != nullptr; }
    ExecResult execute(const QString& sql, const QVariantList& params = {},
                       int timeoutSeconds = 0) override;
    // resultColumns: the types of computed result columns where the caller
    // knows them (SQLite declares types only for plain columns); Unknown
    // entries and extra columns keep SQLite's view.
    ExecResult execute(const QString& sql, const QVariantList& params, int timeoutSeconds,
                       const QList<ColumnInfo>& resultColumns);
    QVariant lastIdentity() override;
    QStringList primaryKey(const QString& table) override;
    QString databaseName() const override;

    const QString& filePath() const { return filePath_; }
    // The library handle, for registering functions and collations; null when closed.
    sqlite3* handle() const { return db_; }

private:
    QString filePath_;
    sqlite3* db_ = nullptr;
};

// Column type of a declared SQL type as SQLite keeps it ("NVARCHAR(50)", "BIT", ...).
ColumnInfo columnInfoFromDeclaredType(const QString& name, const QString& declaredType);

} // namespace kb::db
