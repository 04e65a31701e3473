/*
 * Runs T-SQL against one SQLite file per database: the Translator turns each batch into Steps, and
 * each step runs as plain SQL, a database folder operation, a table rebuild or a branch of nested
 * steps. open builds the connection, registers the T-SQL functions and catalogue views, then gives
 * the Translator a schema read from that connection; close undoes this in reverse order. runtime_
 * is shared with the registered functions and holds their cached statements and the last row
 * count. Across a batch the first result set is kept and changed rows are summed.
 */
#include "db/embedded/EmbeddedEngine.h"

#include "db/embedded/Catalogue.h"
#include "db/embedded/ServerErrors.h"
#include "db/embedded/TableRebuild.h"
#include "db/embedded/TurkishText.h"
#include "db/tsql/ColumnTypes.h"
#include "db/tsql/Emitter.h"
#include "db/tsql/TranslationError.h"

#include <sqlite3.h>

namespace kb::db {

using tsql::Emitter;
using tsql::Step;

// rowsAffected stays -1 until a step that changes rows runs, so a batch of only SELECTs or DDL
// reports -1 rather than 0.
struct EmbeddedEngine::BatchResult {
    std::unique_ptr<Cursor> cursor;  // the batch's first result set
    long long rowsAffected = -1;
};

// Until open runs, the translator works without a schema.
EmbeddedEngine::EmbeddedEngine(QString dataFolder, QString databaseName)
    : folder_(std::move(dataFolder)), databaseName_(std::move(databaseName)), translator_(databaseName_)
{
}

EmbeddedEngine::~EmbeddedEngine() { close(); }

SqliteEngine& EmbeddedEngine::sqlite()
{
    if (!isOpen())
        throw SqlError(QStringLiteral("The connection is not open"));
    return *sqlite_;
}

void EmbeddedEngine::open()
{
    // Opening twice does nothing more; the existing connection is kept.
    if (isOpen())
        return;
    QString path = folder_.filePathOf(databaseName_);
    if (path.isEmpty()) {
        if (!embedded::DatabaseFolder::isMaster(databaseName_))
            throw SqlError(QStringLiteral("Cannot open database \"%1\" requested by the login. The login failed.").arg(databaseName_));
        path = QStringLiteral(":memory:");  // the catalogue holds no tables of its own
    }
    auto engine = std::make_unique<SqliteEngine>(path);
    engine->open();
    sqlite3* db = engine->handle();
    // Functions and catalogue views are registered on the handle before the schema and translator
    // are built from it.
    embedded::registerTurkishText(db);
    embedded::registerSqlFunctions(db, &runtime_);
    embedded::catalogue::install(db);
    sqlite_ = std::move(engine);
    schema_ = std::make_unique<embedded::EmbeddedSchema>(db);
    translator_ = tsql::Translator(databaseName_, schema_.get());
}

void EmbeddedEngine::close()
{
    // The translator drops its schema pointer before schema_ is destroyed, and cached chain
    // statements are finalized while their connection is still open.
    translator_ = tsql::Translator(databaseName_);
    schema_.reset();
    runtime_.releaseStatements();
    sqlite_.reset();
}

// A script made for a server switches to the database it has just created.
void EmbeddedEngine::useDatabase(const QString& name)
{
    // Existence is checked before closing, so a missing name leaves the current connection
    // untouched.
    if (!embedded::DatabaseFolder::isMaster(name))
        folder_.requireExists(name);
    close();
    databaseName_ = name;
    open();
}

ExecResult EmbeddedEngine::execute(const QString& sql, const QVariantList& params, int timeoutSeconds)
{
    sqlite();  // fails when closed
    const auto program = translator_.translate(sql);
    // Fewer parameters than the program uses are refused; extra ones are passed on.
    if (params.size() < program->parameterCount)
        throw SqlError(QStringLiteral("The statement expects %1 parameters but %2 were given.").arg(program->parameterCount).arg(params.size()));
    BatchResult result;
    run(program->steps, params, timeoutSeconds, result);
    ExecResult exec;
    exec.cursor = std::move(result.cursor);
    exec.rowsAffected = result.rowsAffected;
    return exec;
}

void EmbeddedEngine::run(const std::vector<Step>& steps, const QVariantList& params, int timeoutSeconds, BatchResult& result)
{
    for (const Step& step : steps)
        runStep(step, params, timeoutSeconds, result);
}

// SQLite's words for a broken key or an unknown name become SQL Server's,
// which the program and the sites' reports read.
void EmbeddedEngine::runStep(const Step& step, const QVariantList& params, int timeoutSeconds, BatchResult& result)
{
    try {
        runStepAs(step, params, timeoutSeconds, result);
    } catch (const tsql::TranslationError&) {
        throw;
    } catch (const SqlError& e) {
        // When serverErrorText leaves the message as it was, the original exception is rethrown
        // unchanged; translation errors always pass through as they are.
        const QString text = embedded::serverErrorText(*sqlite_, e.text(), step.verb, step.table, databaseName_);
        if (text == e.text())
            throw;
        throw SqlError(text);
    }
}

void EmbeddedEngine::runStepAs(const Step& step, const QVariantList& params, int timeoutSeconds, BatchResult& result)
{
    SqliteEngine& db = *sqlite_;
    // sysdatabases is refilled from the folder before each step that reads it, so databases
    // created or dropped earlier in the batch are seen.
    if (step.readsDatabaseList)
        embedded::catalogue::setDatabaseList(db.handle(), folder_.databaseNames());
    // Only steps marked as changing rows count: lastRowCount takes this step's number, and the
    // batch total starts from 0 the first time, so updates of 3 and 2 rows give 5.
    const auto counted = [&](long long rows) {
        if (!step.changesRows)
            return;
        runtime_.lastRowCount = rows;
        result.rowsAffected = std::max(result.rowsAffected, 0LL) + rows;
    };
    switch (step.kind) {
    case Step::Kind::Sql: {
        ExecResult r = db.execute(step.sql, params, timeoutSeconds, step.resultColumns);
        // Only the first result set of the batch is kept; later cursors are dropped here.
        if (r.cursor && !result.cursor)
            result.cursor = std::move(r.cursor);
        counted(r.rowsAffected);
        return;
    }
    case Step::Kind::InsertAllColumns: {
        // The insert names the table's insertable columns explicitly, with step.sql as the row
        // source.
        const QStringList columns = embedded::rebuild::insertableColumns(db, step.table);
        QStringList quoted;
        for (const QString& c : columns)
            quoted << Emitter::quote(c);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) %3").arg(Emitter::quote(step.table), quoted.join(QStringLiteral(", ")), step.sql);
        counted(db.execute(sql, params, timeoutSeconds).rowsAffected);
        return;
    }
    case Step::Kind::If: {
        ExecResult r = db.execute(step.sql, params, timeoutSeconds);
        // The condition holds when the first column of its first row is nonzero; no rows means the
        // else branch. The cursor is closed before the branch runs.
        const bool holds = r.cursor && r.cursor->next() && r.cursor->value(0).toLongLong() != 0;
        r.cursor.reset();
        run(holds ? step.thenSteps : step.elseSteps, params, timeoutSeconds, result);
        return;
    }
    case Step::Kind::CreateDatabase:
        folder_.create(step.name);
        return;
    case Step::Kind::DropDatabase:
        // The open database cannot be dropped; the name compares without regard to case.
        if (step.name.compare(databaseName_, Qt::CaseInsensitive) == 0)
            throw SqlError(QStringLiteral("Cannot drop database \"%1\" because it is currently in use.").arg(step.name));
        folder_.drop(step.name);
        return;
    case Step::Kind::CheckDatabase:
        folder_.requireExists(step.name);
        return;
    case Step::Kind::UseDatabase:
        useDatabase(step.name);
        return;
    case Step::Kind::SelectInto:
        selectInto(step, params, timeoutSeconds);
        // After selectInto, the connection's last change count is that of its INSERT.
        counted(sqlite3_changes64(db.handle()));
        return;
    case Step::Kind::AddPrimaryKey:
        embedded::rebuild::addPrimaryKey(db, step.table, step.name, step.columns);
        return;
    case Step::Kind::AddColumns:
        // Here step.sql carries a count, taken as 1 when empty.
        embedded::rebuild::addColumns(db, step.table, step.columns, step.definitions, step.sql.isEmpty() ? 1 : step.sql.toLongLong());
        return;
    case Step::Kind::AlterColumn:
        embedded::rebuild::alterColumn(db, step.table, step.columns.first(), step.definitions.first());
        return;
    case Step::Kind::SetColumnDefault:
        embedded::rebuild::setColumnDefault(db, step.table, step.columns.first(), step.sql);
        return;
    case Step::Kind::DropConstraint:
        embedded::rebuild::dropConstraint(db, step.table, step.name);
        return;
    }
}

// The new table takes the declared types of the query's columns, so that
// texts keep their size and collation and dates stay dates.
void EmbeddedEngine::selectInto(const Step& step, const QVariantList& params, int timeoutSeconds)
{
    SqliteEngine& db = *sqlite_;
    QStringList definitions;
    QStringList names;
    {
        // Preparing without stepping is enough to read the column names and declared types.
        sqlite3_stmt* stmt = nullptr;
        const QByteArray utf8 = step.sql.toUtf8();
        if (sqlite3_prepare_v2(db.handle(), utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
            throw SqlError(QString::fromUtf8(sqlite3_errmsg(db.handle())));
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const QString name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            const char* declared = sqlite3_column_decltype(stmt, i);
            QString definition = Emitter::quote(name);
            // A computed column takes the type the translation gave it.
            const QString computed = i < step.definitions.size() ? step.definitions.at(i) : QString();
            // sqlite3_column_decltype gives a type only for a column read straight from a table;
            // otherwise the translation's type is used, and with neither the column is left
            // untyped.
            if (declared || !computed.isEmpty()) {
                const QString type = declared ? QString::fromUtf8(declared) : computed;
                definition += u' ' + type;
                const FieldType kind = columnInfoFromDeclaredType(name, type).type;
                if (kind == FieldType::String || kind == FieldType::Memo)
                    definition += QStringLiteral(" COLLATE ") + tsql::kTextCollation;
            }
            names << name;
            definitions << definition;
        }
        // The statement is finalized before the table is created and filled.
        sqlite3_finalize(stmt);
    }
    const QString table = Emitter::quote(step.table);
    db.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definitions.join(QStringLiteral(", "))));
    db.execute(QStringLiteral("INSERT INTO %1 %2").arg(table, step.sql), params, timeoutSeconds);
}

// Gives a null QVariant when closed, instead of throwing.
QVariant EmbeddedEngine::lastIdentity() { return isOpen() ? sqlite_->lastIdentity() : QVariant(); }

// Throws when closed, through sqlite().
QStringList EmbeddedEngine::primaryKey(const QString& table) { return embedded::rebuild::primaryKey(sqlite(), table); }

} // namespace kb::db
