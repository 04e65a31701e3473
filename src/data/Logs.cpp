/*
 * Writes one LOG row per special operation through DB, stamped with the date and time of the call.
 * The statement is built from texts quoted by QuotedSql.
 */
#include "data/Logs.h"

#include "core/UserInterface.h"
#include "data/RegionalFormats.h"
#include "data/SqlLiterals.h"
#include "data/dataset/DataSetError.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QDateTime>

namespace kb {

void WriteLog(const QString& table, const QString& recordNo, const QString& operation, const QString& change)
{
    QString summary = change;
    // Quotes are removed before the cut to 100, so the cut counts only the characters that remain.
    summary.remove(QLatin1Char('\''));
    summary.remove(QLatin1Char('"'));
    const QString user = FSDM->UserCode.left(5) + QLatin1Char('(') + ComputerName().left(8) + QLatin1Char(')');
    const QDateTime now = QDateTime::currentDateTime();
    try {
        FSDM->DB.execute(QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK) VALUES  (")
                         + DateSql(now.date()) + QLatin1Char(',') + QuotedSql(TimeText(now.time())) + QLatin1Char(',')
                         + QuotedSql(table) + QLatin1Char(',') + QuotedSql(user) + QLatin1Char(',')
                         + QuotedSql(operation.left(25)) + QLatin1Char(',') + QuotedSql(recordNo) + QLatin1Char(',')
                         + QuotedSql(summary.left(100)) + QLatin1Char(')'));
    } catch (const std::exception& error) {
        ui().showMessage(data::errorText(error));
    }
}

} // namespace kb
