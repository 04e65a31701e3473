/*
 * Lists the ODBC drivers the driver manager knows by walking SQLDriversW from a fresh environment.
 * The name check and the search for a Jet driver both build on that list.
 */
#include "db/odbc/OdbcDrivers.h"

#include "db/odbc/OdbcHandle.h"

namespace kb::db {

QStringList installedOdbcDrivers()
{
    odbc::Handle environment(SQL_HANDLE_ENV, nullptr);
    // Declares ODBC 3 behaviour on the fresh environment, as the driver manager expects before the
    // environment is used.
    SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    QStringList drivers;
    SQLUSMALLINT direction = SQL_FETCH_FIRST;
    for (;;) {
        QString name(512, Qt::Uninitialized);
        SQLWCHAR attributes[2048];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT attributesLength = 0;
        const SQLRETURN rc = SQLDriversW(environment.get(), direction, odbc::wide(name), SQLSMALLINT(name.size()),
                                         &nameLength, attributes, SQLSMALLINT(std::size(attributes)),
                                         &attributesLength);
        // SQL_NO_DATA after the last driver, or any error, ends the walk with the names gathered
        // so far.
        if (!odbc::succeeded(rc))
            break;
        // The name length is in characters and is capped below the buffer that holds the
        // terminator.
        name.truncate(qMin<qsizetype>(nameLength, name.size() - 1));
        drivers << name;
        direction = SQL_FETCH_NEXT;
    }
    return drivers;
}

bool isOdbcDriverInstalled(const QString& name)
{
    return installedOdbcDrivers().contains(name, Qt::CaseInsensitive);
}

QString installedAccessOdbcDriver()
{
    for (const QString& driver : installedOdbcDrivers()) {
        // A prefix match covers both the "(*.mdb)" and the "(*.mdb, *.accdb)" driver. The first
        // one listed wins.
        if (driver.startsWith(QLatin1String("Microsoft Access Driver (*.mdb"), Qt::CaseInsensitive))
            return driver;
    }
    return {};
}

} // namespace kb::db
