#pragma once

#include "data/TZenvaroDB.h"

#include <QTemporaryDir>
#include <QVariant>
#include <memory>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace kb::data::test {

// A hotel database of the embedded engine in a temporary data folder, with the
// station's connection DB on it. More connections stand for other stations.
class TestDatabase {
public:
    explicit TestDatabase(const QString& name = QStringLiteral("HOTEL"));
    ~TestDatabase();

    TZenvaroDB& db() { return *db_; }
    QString connectionString() const;
    // Another station's connection to the same database.
    std::unique_ptr<TZenvaroDB> connectAnother() const;

    void exec(const QString& sql, const QVariantList& params = {});
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs on the database file directly, for what only SQLite itself words the
    // same way as the embedded engine stores it (identity columns).
    void execOnFile(const QString& sql);
    // Another station writing to the file without waiting for locks; false when it could not.
    bool tryOnFile(const QString& sql);

private:
    QTemporaryDir dir_;
    QString name_;
    std::unique_ptr<TZenvaroDB> db_;
};

} // namespace kb::data::test
