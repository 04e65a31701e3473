#include "data/ProgramDate.h"

#include "data/Logs.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "session/TFSDM.h"

namespace kb {
namespace {

// SQL Server reads past other stations' locks; Jet knows no table hints.
QString programDateSelect(SqlDialect dialect)
{
    return dialect == SqlDialect::SqlServer ? QStringLiteral("SELECT TARIH FROM PTARIH WITH (NOLOCK)")
                                            : QStringLiteral("SELECT TARIH FROM PTARIH");
}

// Inserts today's date unless another station has just done so.
QString insertWhenEmpty(SqlDialect dialect, const QString& today)
{
    if (dialect == SqlDialect::SqlServer)
        return QStringLiteral("IF (SELECT COUNT(*) FROM PTARIH)=0 \r\nINSERT INTO PTARIH (TARIH) VALUES(") + today
             + QLatin1Char(')');
    return QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES(") + today + QLatin1Char(')');
}

QDate firstDate(const data::TDDSet& query) { return query.field(0).asDateTime().date(); }

} // namespace

// This station is of the front-office kind, which always follows PTARIH; the
// kinds that use today's date instead are not built here.
QDate ProgramDate()
{
    const SqlDialect dialect = CurrentSqlDialect();
    const QString select = programDateSelect(dialect);
    if (SqlHasRowsDate(select))
        return firstDate(FSDM->qRaporTarih);
    if (RunSql6(select) && !FSDM->q6.isEmpty())
        return firstDate(FSDM->q6);

    const QString today = DateSql(QDate::currentDate(), dialect);
    FSDM->DB.execute(insertWhenEmpty(dialect, today));
    const QDate date = SQLLookupDate(select).date();
    WriteLog(QStringLiteral("PTARIH"), QStringLiteral("0"), QStringLiteral("SETPROGDATE"),
             today + QStringLiteral(" Interface"));
    return date;
}

} // namespace kb
