#include "app/Initialisation.h"

#include "app/DatabaseSettings.h"
#include "app/TFSDM.h"

namespace kb {

void DataModuleCreate(TFSDM& sdm)
{
    sdm.UserLevel = 0;
    sdm.LoginDatabaseName.clear();
    LoadDatabaseSettings();
}

} // namespace kb
