#include "data/Counters.h"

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

QString counterIncrement(const QString& quotedName)
{
    const QString next = CurrentSqlDialect() == SqlDialect::SqlServer ? QStringLiteral("ISNULL(SIRANO,0) + 1")
                                                                      : QStringLiteral("SIRANO + 1");
    return QStringLiteral("UPDATE SAYACLAR SET SIRANO = ") + next + QStringLiteral(" WHERE [TABLENAME] = ") + quotedName;
}

// The UPDATE locks the counter's row until the commit: a second station waits
// and then reads its own, higher number.
qint64 takeNumber(data::TZenvaroDB& connection, const QString& name)
{
    const QString quotedName = QuotedSql(name);
    data::Transaction transaction(connection);
    const QString increment = counterIncrement(quotedName);
    sqlroutine::traceCommand(increment);
    qint64 number = 1;
    if (connection.execute(increment).rowsAffected == 0) {
        const QString insert =
            QStringLiteral("INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES(") + quotedName + QStringLiteral(",2)");
        sqlroutine::traceCommand(insert);
        connection.execute(insert);
    } else {
        const db::ExecResult read =
            connection.execute(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE [TABLENAME] = ") + quotedName);
        if (!read.cursor || !read.cursor->next() || read.cursor->value(0).isNull())
            throw data::DataSetError(QStringLiteral("SAYACLAR: ") + name);
        number = read.cursor->value(0).toLongLong() - 1;
    }
    transaction.commit();
    return number;
}

} // namespace

qint64 NextCounterOn(const QString& name, data::TZenvaroDB* connection)
{
    sqlroutine::BusyCursor busy;
    try {
        return takeNumber(connection ? *connection : FSDM->DB, name);
    } catch (const std::exception& error) {
        ReportError(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(")
                    + data::errorText(error) + QLatin1Char(')'));
        return dayNumber();
    }
}

qint64 NextCounter(const QString& name) { return NextCounterOn(name, nullptr); }

} // namespace kb
