#include "db/EngineFactory.h"

#include "db/ConnectionString.h"
#include "db/sqlite/SqliteEngine.h"

#include <QDir>

namespace kb::db {

std::unique_ptr<Engine> createEngine(const QString& adoConnectionString, const EngineEnvironment& environment)
{
    const ConnectionString cs = ConnectionString::parse(adoConnectionString);
    if (cs.isEmbedded())
        return std::make_unique<SqliteEngine>(QDir(environment.dataFolder).filePath(cs.initialCatalog + QStringLiteral(".db")));
    throw SqlError(QStringLiteral("No engine serves this connection"));
}

} // namespace kb::db
