/*
 * Names the day's card log file and builds the line that a card write leaves before the encoder is
 * called.
 */
#include "cards/CardLog.h"

#include "data/ActionLog.h"

namespace kb::cards {

bool AppendCardLog(const QDate& day, const QString& text)
{
    // The day is written as two digits each of year, month and day, so each calendar day gets its
    // own file.
    return AppendActionLog(QStringLiteral("BtLock_") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".Log"),
                           text);
}

QString CardWriteLine(const QString& room, const QString& start, const QString& end)
{
    return QStringLiteral("Kart Yaz. Oda:") + room + QStringLiteral(" Ci:") + start + QStringLiteral(" Co:") + end;
}

} // namespace kb::cards
