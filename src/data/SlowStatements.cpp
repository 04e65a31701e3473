/*
 * Times a finished statement against the start that the system data module recorded. When it ran
 * too long, a LOG row is written on the same connection.
 */
#include "data/SlowStatements.h"

#include "core/UserInterface.h"
#include "data/RegionalFormats.h"
#include "data/SqlLiterals.h"
#include "data/dataset/DataSetError.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

namespace kb {

void CheckSlowStatement(data::Connection& connection, const QString& statement, const QDateTime& now)
{
    // A different text means the recorded start time belongs to another statement, so nothing is
    // timed.
    if (statement.contains(QLatin1String("INSERT INTO LOG")) || statement != FSDM->SqlStatement)
        return;
    // For example, 2500 ms between start and now gives 2.5 seconds.
    const double seconds = double(FSDM->SqlStartTime.msecsTo(now)) / 1000.0;
    // Strictly greater: with LongSqlSeconds 30, a run of exactly 30.0 seconds is not logged.
    if (!(seconds > FSDM->LongSqlSeconds))
        return;
    QString logged = statement;
    logged.replace(QLatin1Char('\''), QLatin1Char('"'));
    // The user code is cut to 15 characters, and the seconds keep up to 15 significant digits.
    const QString insert =
        QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES (")
        + DateSql(now.date()) + QLatin1Char(',') + QuotedSql(TimeText(now.time())) + QLatin1Char(',')
        + QuotedSql(FSDM->DB.eUserCode.left(15)) + QLatin1Char(',') + QuotedSql(QStringLiteral("SQLTEST")) + QLatin1Char(',')
        + QuotedSql(QStringLiteral("UZUNZAMAN")) + QStringLiteral(",0,")
        + QuotedSql(QStringLiteral("Sure (sn): ") + QString::number(seconds, 'g', 15)) + QLatin1Char(',')
        + QuotedSql(logged) + QLatin1Char(')');
    try {
        connection.execute(insert);
    } catch (const std::exception& error) {
        ui().showMessage(TranslateText(QStringLiteral("SQL Loga Kaydedilemedi")) + QStringLiteral("; ") + insert
                         + QLatin1Char('\r') + data::errorText(error));
    }
}

} // namespace kb
