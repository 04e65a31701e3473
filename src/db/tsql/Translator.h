#pragma once

#include "db/tsql/Program.h"
#include "db/tsql/Schema.h"

#include <QHash>
#include <list>
#include <memory>

namespace kb::db::tsql {

// Translates T-SQL batches into the steps the embedded engine runs against
// SQLite. A repeated text is served from a small cache of recent translations.
// Throws TranslationError (a SqlError) for a syntax error or a construct it
// does not cover.
class Translator {
public:
    // databaseName: the database the connection works in, so that
    // "ThisDb.dbo.T" names resolve; other databases are refused. schema:
    // the column types the translation gives values (none: every type is
    // left to the values at run time); a translation is reused only while
    // the schema's version stays the same.
    explicit Translator(QString databaseName, Schema* schema = nullptr, int cacheCapacity = 128);

    std::shared_ptr<const Program> translate(const QString& text);

    // The translation itself, without the cache.
    static Program translateUncached(const QString& text, const QString& databaseName, Schema* schema = nullptr);

private:
    using Entry = std::pair<QString, std::shared_ptr<const Program>>;

    void clear();

    QString databaseName_;
    Schema* schema_;
    qint64 schemaVersion_ = -1;
    int capacity_;
    std::list<Entry> recent_;  // most recent first
    QHash<QString, std::list<Entry>::iterator> index_;
};

} // namespace kb::db::tsql
