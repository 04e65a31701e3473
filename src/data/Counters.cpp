/*
 * Wraps TakeCounterNumber for the program. It picks the connection and the dialect's increment
 * expression, starts new counters at 1, traces every command and shows the busy cursor. Any
 * exception is reported and answered with today's day count.
 */
#include "data/Counters.h"

#include "data/CounterRow.h"
#include "data/ErrorLog.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutineFrame.h"
#include "data/dataset/DataSetError.h"
#include "session/TFSDM.h"

#include <QDate>

namespace kb {
namespace {

// The whole days of now in the framework's day count, the stand-in number.
qint64 dayNumber() { return QDate(1899, 12, 30).daysTo(QDate::currentDate()); }

QString counterIncrement()
{
    // On SQL Server, ISNULL makes a null SIRANO count as 0, so the increment gives 1 rather than
    // null, which countOnRow would reject.
    return CurrentSqlDialect() == SqlDialect::SqlServer ? QStringLiteral("ISNULL(SIRANO,0) + 1") : QStringLiteral("SIRANO + 1");
}

} // namespace

qint64 NextCounterOn(const QString& name, data::TZenvaroDB* connection)
{
    sqlroutine::BusyCursor busy;
    try {
        // Starting at 1: the insert stores 1, the increment makes it 2, and 1 is returned.
        return data::TakeCounterNumber(
            connection ? *connection : FSDM->DB, name, counterIncrement(), [] { return qlonglong(1); },
            sqlroutine::traceCommand);
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(")
                    + data::errorText(error) + QLatin1Char(')'));
        // The day count since 30.12.1899: 31.12.1899 gives 1.
        return dayNumber();
    }
}

// Null selects FSDM->DB.
qint64 NextCounter(const QString& name) { return NextCounterOn(name, nullptr); }

} // namespace kb
