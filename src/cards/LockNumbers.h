#pragma once

#include <QString>

namespace kb::cards {

// The room-to-lock table KAPIKILITODALAR as the card write reads it.

// The LOCKNO text of a room: looked up without the room's capital "S"
// (suites), and under the room as written when that has no row. Empty when
// neither has one.
QString LockNumberText(const QString& room);

// The lock number a card of the room carries. Throws CardError naming the
// room and the form where it is set when the text is not a whole number.
int RequireLockNumber(const QString& room, const QString& lockNumberText);

// The demo hotel's locks: every room of ODALAR gets a lock row, and a row
// without a lock number gets the room's digits. Sites enter their own.
void NumberDemoLocks();

} // namespace kb::cards
