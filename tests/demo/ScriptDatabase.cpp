/*
 * Helpers shared by the demo tests. They read files of the source tree, open embedded databases in
 * a temporary folder, build a hotel database from the creation script and turn query results into
 * values or strings. ScriptedHotelDatabase ties these together: runCreationScript runs every batch
 * on a master connection, the constructor throws with the described failures if any batch failed,
 * and only then does it open the connection the tests use.
 */
#include "ScriptDatabase.h"

#include "data/SqlScript.h"
#include "db/ConnectionString.h"
#include "db/EngineFactory.h"

#include <QDir>
#include <QFile>

namespace kb::demo::test {

QString readSourceFile(const QString& relativePath)
{
    // KB_SOURCE_DIR is a build-time macro naming the source tree; an unreadable file throws
    // instead of yielding an empty script.
    QFile file(QDir(QStringLiteral(KB_SOURCE_DIR)).filePath(relativePath));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + relativePath.toStdString());
    return QString::fromUtf8(file.readAll());
}

// folder_ is declared before dataFolderPath_, so the temporary folder exists when its path is
// copied; each server gets its own folder, which is removed with the server.
EmbeddedServer::EmbeddedServer() : dataFolderPath_(folder_.path()) {}

std::unique_ptr<db::Engine> EmbeddedServer::connect(const QString& database) const
{
    // Every call builds and opens a new engine on the named database, with program and data
    // folders both set to the server's temporary folder.
    const QString connectionString = QStringLiteral("Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;"
                                                    "Initial Catalog=%1;Data Source=%2")
                                         .arg(database, db::kEmbeddedServerName);
    db::EngineEnvironment environment;
    environment.programFolder = dataFolderPath_;
    environment.dataFolder = dataFolderPath_;
    auto engine = db::createEngine(connectionString, environment);
    engine->open();
    return engine;
}

QStringList creationBatches(const QString& databaseName, const QString& dataFolder)
{
    QString script = readSourceFile(QStringLiteral("db/DB/dbscript.sql"));
    // QString::replace changes every occurrence of each placeholder, not only the first.
    script.replace(QStringLiteral("OTELADI"), databaseName);
    script.replace(QStringLiteral("DATADIR"), QDir::toNativeSeparators(dataFolder));
    return data::splitSqlBatches(script);
}

std::vector<BatchFailure> runCreationScript(const EmbeddedServer& server, const QString& databaseName)
{
    const QStringList batches = creationBatches(databaseName, server.dataFolder());
    std::vector<BatchFailure> failures;
    // A failing batch is recorded and the loop goes on, so one run reports every failure.
    auto run = [&failures, &batches](db::Engine& engine, int index) {
        try {
            engine.execute(batches.at(index));
        } catch (const db::SqlError& error) {
            failures.push_back({index, batches.at(index), error.text()});
        }
    };
    // As the program does: every batch on the master connection, which the
    // script's USE moves to the new database.
    auto master = server.connect(QStringLiteral("master"));
    for (int index = 0; index < batches.size(); ++index)
        run(*master, index);
    return failures;
}

QString describe(const std::vector<BatchFailure>& failures)
{
    QString text;
    for (const BatchFailure& failure : failures)
        text += QStringLiteral("batch %1 failed: %2\n%3\n\n").arg(failure.index).arg(failure.message, failure.batch);
    return text;
}

ScriptedHotelDatabase::ScriptedHotelDatabase(const QString& name) : name_(name)
{
    // server_ is built before this body runs, so the script has a folder to write into; on any
    // failure the constructor throws and engine_ is never opened.
    const auto failures = runCreationScript(server_, name_);
    if (!failures.empty())
        throw std::runtime_error(describe(failures).toStdString());
    engine_ = server_.connect(name_);
}

QVariant scalar(db::Engine& engine, const QString& sql, const QVariantList& params)
{
    const db::ExecResult result = engine.execute(sql, params);
    // Throws when the statement returns no cursor or an empty result.
    if (!result.cursor || !result.cursor->next())
        throw std::runtime_error("no row from " + sql.toStdString());
    return result.cursor->value(0);
}

QStringList rows(db::Engine& engine, const QString& sql)
{
    const db::ExecResult result = engine.execute(sql);
    QStringList lines;
    // A statement without a result set gives an empty list.
    if (!result.cursor)
        return lines;
    const int columns = static_cast<int>(result.cursor->columns().size());
    while (result.cursor->next()) {
        QStringList values;
        for (int column = 0; column < columns; ++column) {
            const QVariant value = result.cursor->value(column);
            // NULL becomes <null> so that it stays distinct from an empty string: a row (5, NULL,
            // '') reads "5\t<null>\t".
            values.append(value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        lines.append(values.join(u'\t'));
    }
    return lines;
}

} // namespace kb::demo::test
