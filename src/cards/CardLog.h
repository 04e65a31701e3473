#pragma once

#include <QDate>
#include <QString>

namespace kb::cards {

// The day's card log "BtLock_YYMMDD.Log" of the folder "Actions": a line
// before each card write (the attempt) and one after every card operation
// (its result and who asked). False when the line could not be written.
bool AppendCardLog(const QDate& day, const QString& text);

// The line a card write leaves before the encoder is called.
QString CardWriteLine(const QString& room, const QString& start, const QString& end);

} // namespace kb::cards
