/*
 * Creates a named SQLite file in a temporary folder and a connection object pointed at it through
 * the embedded server's connection string. It also gives helpers that run statements through that
 * connection or directly on the file. The file is made before the connection is configured, and
 * the connection is released before the folder goes away.
 */
#include "TestDatabase.h"

#include "db/ConnectionString.h"

#include <QDir>
#include <sqlite3.h>
#include <stdexcept>

namespace kb::data::test {

TestDatabase::TestDatabase(const QString& name) : name_(name), db_(std::make_unique<TZenvaroDB>())
{
    // dir_ is declared before the other members, so it already exists here; if the folder could
    // not be made, setup ends with an exception.
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    execOnFile(QString());  // creates the file
    db_->setEnvironment({dir_.path(), dir_.path(), QString()});
    db_->setConnectionString(connectionString());
}

// Releasing the connection in the body ensures it is gone before any member is destroyed,
// including the temporary folder.
TestDatabase::~TestDatabase() { db_.reset(); }

QString TestDatabase::connectionString() const
{
    return QStringLiteral("Provider=SQLOLEDB;Persist Security Info=False;Initial Catalog=%1;Data Source=%2")
        .arg(name_, db::kEmbeddedServerName);
}

std::unique_ptr<TZenvaroDB> TestDatabase::connectAnother() const
{
    auto other = std::make_unique<TZenvaroDB>();
    other->setEnvironment(db_->environment());
    other->setConnectionString(connectionString());
    return other;
}

void TestDatabase::exec(const QString& sql, const QVariantList& params) { db_->execute(sql, params); }

// Gives the first column of the first row, or an invalid QVariant when the statement yields no
// cursor or no rows.
QVariant TestDatabase::scalar(const QString& sql, const QVariantList& params)
{
    db::ExecResult result = db_->execute(sql, params);
    if (!result.cursor || !result.cursor->next())
        return {};
    return result.cursor->value(0);
}

bool TestDatabase::tryOnFile(const QString& sql)
{
    const QByteArray path = QDir(dir_.path()).filePath(name_ + QStringLiteral(".db")).toUtf8();
    sqlite3* file = nullptr;
    // sqlite3_exec runs only if the open succeeded. No busy timeout is set, so a file locked by
    // another connection fails at once instead of waiting.
    const bool done = sqlite3_open(path.constData(), &file) == SQLITE_OK
                   && sqlite3_exec(file, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The handle is closed on every path, because sqlite3_open can hand one back even when it
    // fails.
    sqlite3_close(file);
    return done;
}

void TestDatabase::execOnFile(const QString& sql)
{
    const QByteArray path = QDir(dir_.path()).filePath(name_ + QStringLiteral(".db")).toUtf8();
    sqlite3* file = nullptr;
    if (sqlite3_open(path.constData(), &file) != SQLITE_OK)
        throw std::runtime_error("cannot create the database file");
    char* error = nullptr;
    // An empty statement skips sqlite3_exec, so the call only opens, and thereby creates, the file
    // <name>.db, for example HOTEL.db by default.
    const int rc = sql.isEmpty() ? SQLITE_OK : sqlite3_exec(file, sql.toUtf8().constData(), nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it, and the handle is closed before any
    // throw.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(file);
    if (rc != SQLITE_OK)
        throw std::runtime_error(message);
}

} // namespace kb::data::test
