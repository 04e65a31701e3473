/*
 * Writes the current user's ERISIM row. It returns early on anything but SQL Server or when the
 * tracking parameter is not "1". Otherwise it looks up USERID by user code and takes the branch
 * from the connection. It then updates the row when one exists for that id, else inserts one, with
 * the current date, time and status.
 */
#include "data/AccessLog.h"

#include "data/ParameterStore.h"
#include "data/Schema.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "session/TFSDM.h"

#include <QDateTime>

namespace kb {

// The user and branch ids are written after a "0" (USERID=0 followed by 15
// reads 015), so that a user without a row, or no branch, gives 0.
void RecordAccess(const QString& status)
{
    if (!FSDM->IsSqlServer)
        return;
    EnsureAccessTables();
    if (GetParam(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("1")) != QLatin1String("1"))
        return;
    // The user code is quoted through QuotedSql, so a quote in it cannot end the literal.
    const QString userId = SQLLookup(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU=") + QuotedSql(FSDM->UserCode));
    const QString branchId = FSDM->DB.eSUBEID;
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = DateSql(now.date());
    const QString time = TimeSql(QStringLiteral("HH:MM:SS"), now);
    // The check and the UPDATE's WHERE use the same "USERID=0" + id expression, so the row found
    // is the row changed.
    if (SqlHasRows(QStringLiteral("SELECT * FROM ERISIM WHERE USERID=0") + userId)) {
        RunSqlWide(QStringLiteral("UPDATE ERISIM SET TARIH=") + date + QStringLiteral(",SAAT=") + time
                   + QStringLiteral(",SUBEID=0") + branchId + QStringLiteral(",STATU=") + QuotedSql(status)
                   + QStringLiteral(" WHERE USERID=0") + userId);
    } else {
        // Values follow the column list USERID, TARIH, SAAT, SUBEID, STATU, with id and branch
        // again prefixed by "0".
        RunSqlWide(QStringLiteral("INSERT INTO ERISIM (USERID,TARIH,SAAT,SUBEID,STATU) VALUES (0") + userId
                   + QLatin1Char(',') + date + QLatin1Char(',') + time + QStringLiteral(",0") + branchId
                   + QLatin1Char(',') + QuotedSql(status) + QStringLiteral(") "));
    }
}

} // namespace kb
