#pragma once

#include <QString>
#include <QTemporaryDir>

struct sqlite3;

namespace kb::data {
class TZenvaroDB;
}

// A temporary data folder with the embedded engine's database file, which a
// benchmark fills once with the sqlite3 API before it measures.
class BenchDataFile {
public:
    BenchDataFile();

    // The database file, opened with sqlite3; the caller closes it.
    sqlite3* open() const;
    // Runs a statement; throws with SQLite's message when it fails.
    static void exec(sqlite3* db, const char* sql);
    QString folder() const { return dir_.path(); }
    // Opens the program's connection on this folder's database.
    void connect(kb::data::TZenvaroDB& db) const;

private:
    QTemporaryDir dir_;
};
