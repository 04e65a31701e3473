#pragma once

#include "db/tsql/SqlType.h"

#include <QString>
#include <optional>
#include <vector>

namespace kb::db::tsql {

struct SchemaColumn {
    QString name;
    SqlType type;
    bool identity = false;  // left out of an INSERT without a column list
};

// What the translation may ask of the database it translates for: the
// columns of a table or view with their SQL Server types.
class Schema {
public:
    virtual ~Schema() = default;
    // nullopt when no such table or view exists.
    virtual std::optional<std::vector<SchemaColumn>> columnsOf(const QString& table) = 0;
    // Changes whenever a table or view is created, changed or dropped.
    virtual qint64 version() = 0;
};

} // namespace kb::db::tsql
