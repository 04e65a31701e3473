#pragma once

#include <QStringList>

namespace kb::db::embedded {

// The data folder of the embedded engine: one SQLite file per database, named
// after the database with ".db"; names compare without regard to case.
// "master" is the catalogue and exists even without a file.
class DatabaseFolder {
public:
    explicit DatabaseFolder(QString path) : path_(std::move(path)) {}

    static bool isMaster(const QString& name);
    // The file of an existing database; empty when there is none.
    QString filePathOf(const QString& name) const;
    // Every database, master first.
    QStringList databaseNames() const;

    // Throw SqlError with SQL Server's messages.
    void create(const QString& name) const;
    void drop(const QString& name) const;
    void requireExists(const QString& name) const;

private:
    static void checkName(const QString& name);

    QString path_;
};

} // namespace kb::db::embedded
