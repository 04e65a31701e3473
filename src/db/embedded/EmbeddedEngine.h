#pragma once

#include "db/Engine.h"
#include "db/embedded/DatabaseFolder.h"
#include "db/embedded/EmbeddedSchema.h"
#include "db/embedded/SqlFunctions.h"
#include "db/sqlite/SqliteEngine.h"
#include "db/tsql/Translator.h"

namespace kb::db {

// The embedded database: SQLite files in a data folder, spoken to in T-SQL.
// Every statement text passes through the T-SQL translation layer; the engine
// runs the resulting steps, registers the functions and the Turkish collation
// they need, and answers the server's catalogue (sysobjects, syscolumns,
// sysdatabases, OBJECT_ID) from the files. "master" is the catalogue and can
// be opened without a file; any other database is the file "<name>.db" in the
// data folder, found without regard to case.
class EmbeddedEngine : public Engine {
public:
    EmbeddedEngine(QString dataFolder, QString databaseName);
    ~EmbeddedEngine() override;

    void open() override;
    void close() override;
    bool isOpen() const override { return sqlite_ && sqlite_->isOpen(); }
    ExecResult execute(const QString& sql, const QVariantList& params = {}, int timeoutSeconds = 0) override;
    QVariant lastIdentity() override;
    QStringList primaryKey(const QString& table) override;
    QString databaseName() const override { return databaseName_; }

private:
    struct BatchResult;
    void run(const std::vector<tsql::Step>& steps, const QVariantList& params, int timeoutSeconds, BatchResult& result);
    void runStep(const tsql::Step& step, const QVariantList& params, int timeoutSeconds, BatchResult& result);
    void runStepAs(const tsql::Step& step, const QVariantList& params, int timeoutSeconds, BatchResult& result);
    void selectInto(const tsql::Step& step, const QVariantList& params, int timeoutSeconds);
    void useDatabase(const QString& name);
    SqliteEngine& sqlite();

    embedded::DatabaseFolder folder_;
    QString databaseName_;
    std::unique_ptr<SqliteEngine> sqlite_;
    std::unique_ptr<embedded::EmbeddedSchema> schema_;
    tsql::Translator translator_;
    embedded::RuntimeState runtime_;
};

} // namespace kb::db
