#pragma once

#include <QDateTime>
#include <QString>

namespace kb {

namespace data {
class Connection;
}

// The slow-statement log. While LongSqlLogOn, a statement that ran more than
// LongSqlSeconds (strictly) is written to LOG on the connection it ran on
// (ISLEM "SQLTEST", TABLE "UZUNZAMAN", the seconds in DEGISIKLIK, the
// statement in ICERIK1 with its single quotes made double quotes). The
// statement must be the one whose start the system data module remembered;
// inserts into LOG itself are never timed. A failing insert is shown.
//
// Now: the moment the statement completed.
void CheckSlowStatement(data::Connection& connection, const QString& statement, const QDateTime& now);

} // namespace kb
