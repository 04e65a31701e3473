#pragma once

#include <QString>
#include <QStringList>

namespace kb::db {

// The ODBC drivers the driver manager knows on this computer.
QStringList installedOdbcDrivers();

bool isOdbcDriverInstalled(const QString& name);

// The installed driver that opens Jet (.MDB) files ("Microsoft Access Driver
// (*.mdb)" or its newer "(*.mdb, *.accdb)" form); empty when there is none.
QString installedAccessOdbcDriver();

} // namespace kb::db
