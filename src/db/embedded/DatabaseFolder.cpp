/*
 * Maps database names onto SQLite files in one data folder and carries out CREATE DATABASE, DROP
 * DATABASE and existence checks, throwing SqlError with server-style messages. Lookups scan the
 * folder listing and compare names without regard to case, so a name becomes a path directly only
 * in create, which first runs checkName. master needs no file: it always exists, is listed first,
 * and can be neither created nor dropped.
 */
#include "db/embedded/DatabaseFolder.h"

#include "db/Engine.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace kb::db::embedded {
namespace {

const QString kSuffix = QStringLiteral(".db");

} // namespace

bool DatabaseFolder::isMaster(const QString& name) { return name.compare(QLatin1String("master"), Qt::CaseInsensitive) == 0; }

// A database name becomes a file name: nothing in it may leave the folder.
void DatabaseFolder::checkName(const QString& name)
{
    // Rejects blank names, names starting with a dot, names over 128 characters, any of these path
    // and wildcard characters, and control characters below 32.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    bool bad = name.trimmed().isEmpty() || name.startsWith(u'.') || name.size() > 128;
    for (const QChar c : name)
        bad = bad || forbidden.contains(c) || c.unicode() < 32;
    if (bad)
        throw SqlError(QStringLiteral("Invalid database name '%1'.").arg(name));
}

QString DatabaseFolder::filePathOf(const QString& name) const
{
    // Scanning the folder, rather than opening the name plus .db directly, lets 'Sales' find
    // 'sales.db' on a case-sensitive file system; the first match in listing order wins.
    const QDir dir(path_);
    const QStringList files = dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files);
    for (const QString& file : files) {
        if (file.chopped(kSuffix.size()).compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(file);
    }
    return {};
}

QStringList DatabaseFolder::databaseNames() const
{
    QStringList names{QStringLiteral("master")};
    // Files are sorted by name, and a file called master.db is skipped so that master appears only
    // once.
    const QStringList files = QDir(path_).entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString name = file.chopped(kSuffix.size());
        if (!isMaster(name))
            names << name;
    }
    return names;
}

void DatabaseFolder::create(const QString& name) const
{
    checkName(name);
    if (isMaster(name) || !filePathOf(name).isEmpty())
        throw SqlError(QStringLiteral("Database '%1' already exists. Choose a different database name.").arg(name));
    if (!QDir().mkpath(path_))
        throw SqlError(QStringLiteral("Cannot create the data folder \"%1\".").arg(path_));
    const QByteArray path = QDir(path_).filePath(name + kSuffix).toUtf8();
    sqlite3* db = nullptr;
    // The connection is opened only to write the file and is closed again; sqlite3_close accepts
    // the null handle left when opening ran out of memory.
    const int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
    QString error;
    if (rc == SQLITE_OK) {
        // Writing the header makes the file a database that other stations see.
        if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            error = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    }
    sqlite3_close(db);
    if (!error.isEmpty())
        throw SqlError(QStringLiteral("CREATE DATABASE failed for '%1': %2").arg(name, error));
}

void DatabaseFolder::requireExists(const QString& name) const
{
    if (!isMaster(name) && filePathOf(name).isEmpty())
        throw SqlError(QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(name));
}

void DatabaseFolder::drop(const QString& name) const
{
    const QString file = isMaster(name) ? QString() : filePathOf(name);
    if (isMaster(name))
        throw SqlError(QStringLiteral("Cannot drop the database 'master', because it is a system database."));
    if (file.isEmpty())
        throw SqlError(QStringLiteral("Cannot drop the database '%1', because it does not exist or you do not have permission.").arg(name));
    // A failed remove is reported as the database being in use; the -wal and -shm companions are
    // removed afterwards, and any failure there is ignored.
    if (!QFile::remove(file))
        throw SqlError(QStringLiteral("Cannot drop database \"%1\" because it is currently in use.").arg(name));
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
}

} // namespace kb::db::embedded
