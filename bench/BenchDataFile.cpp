/*
 * Keeps a temporary folder whose HOTEL.db is written directly with sqlite3 by a benchmark and read
 * by the program's connection, which connect points at the same folder with catalogue HOTEL on the
 * embedded server.
 */
#include "BenchDataFile.h"

#include "data/TZenvaroDB.h"
#include "db/ConnectionString.h"

#include <QDir>
#include <sqlite3.h>
#include <stdexcept>

BenchDataFile::BenchDataFile()
{
    // A folder that could not be created would leave every later path invalid, so construction
    // fails at once.
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
}

sqlite3* BenchDataFile::open() const
{
    sqlite3* db = nullptr;
    // sqlite3_open creates HOTEL.db on the first call; later calls open the file that call filled.
    if (sqlite3_open(QDir(dir_.path()).filePath(QStringLiteral("HOTEL.db")).toUtf8().constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open the benchmark database");
    return db;
}

void BenchDataFile::exec(sqlite3* db, const char* sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void BenchDataFile::connect(kb::data::TZenvaroDB& db) const
{
    db.setEnvironment({folder(), folder(), QString()});
    db.setConnectionString(QStringLiteral("Provider=SQLOLEDB;Initial Catalog=HOTEL;Data Source=") + kb::db::kEmbeddedServerName);
    db.open();
}
