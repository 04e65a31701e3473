/*
 * Calls TheParamCache up front and sets FSDM's slow-statement hook to pass each connection and
 * statement to CheckSlowStatement with the current time.
 */
#include "data/DataServices.h"

#include "data/ParamCache.h"
#include "data/SlowStatements.h"
#include "session/TFSDM.h"

namespace kb {

void InstallDataServices()
{
    TheParamCache();
    FSDM->checkSlowStatement = [](data::Connection& connection, const QString& sql) {
        CheckSlowStatement(connection, sql, QDateTime::currentDateTime());
    };
}

} // namespace kb
