#pragma once

#include "db/Engine.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace kb::demo::test {

// A file of the source tree (db/DB/dbscript.sql, ...), read as UTF-8.
QString readSourceFile(const QString& relativePath);

// Embedded databases in a folder of their own, reached as the program reaches
// them: through the engine factory with an embedded connection string.
class EmbeddedServer {
public:
    EmbeddedServer();

    const QString& dataFolder() const { return dataFolderPath_; }
    std::unique_ptr<db::Engine> connect(const QString& database) const;

private:
    QTemporaryDir folder_;
    QString dataFolderPath_;
};

// The creation script's batches for a database of the given name, with the
// placeholders filled in as the program fills them.
QStringList creationBatches(const QString& databaseName, const QString& dataFolder);

// A failed batch: its position in the script and the database's message.
struct BatchFailure {
    int index = 0;
    QString batch;
    QString message;
};

// Runs the creation script the way the program does: the first batch on the
// master database, the others on the new database. Returns the failures.
std::vector<BatchFailure> runCreationScript(const EmbeddedServer& server, const QString& databaseName);

QString describe(const std::vector<BatchFailure>& failures);

// A fresh hotel database made by the creation script; fails the test when any
// batch fails.
class ScriptedHotelDatabase {
public:
    explicit ScriptedHotelDatabase(const QString& name = QStringLiteral("DEMOTEST"));

    db::Engine& engine() { return *engine_; }
    std::unique_ptr<db::Engine> connectAgain() const { return server_.connect(name_); }

private:
    EmbeddedServer server_;
    QString name_;
    std::unique_ptr<db::Engine> engine_;
};

// The first column of the first row.
QVariant scalar(db::Engine& engine, const QString& sql, const QVariantList& params = {});

// Every row of a query, each row's values joined with tabs.
QStringList rows(db::Engine& engine, const QString& sql);

} // namespace kb::demo::test
