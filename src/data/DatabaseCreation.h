#pragma once

#include <QString>

namespace kb {

// A new hotel database on the configured server, made by the script
// "DB/dbscript.sql" beside the program; an empty name is asked for. True when
// the database exists afterwards (also when it existed before). A missing
// script or a database the script did not make is reported, and then nothing
// is offered as the default.
bool CreateSqlDatabase(QString name);

// A new Jet file copied from the empty template in the folder "DB".
void CreateJetDatabase();

// The setup database "VOSKUSETUP" (sentence store, language list), made and
// filled when the server lacks it. SQL Server only.
void EnsureSetupDatabase();

} // namespace kb
