#pragma once

#include <QString>

namespace kb::cards {

// The operation password that guards cards written by hand, wherever they
// are written: the station's "MANUAL" tab and the command line.
inline const QString ManualCardPassword = QStringLiteral("Manuel Kart Sifresi");

// Asks "Manuel Kart Sifresi" (nothing is asked when none is set). A refusal is
// said ("Bu İşlemi Yapmak İçin Yetkiniz Yok !") and written to the day's card
// log with the user. Whether a card may be written by hand.
bool AuthoriseManualCard();

} // namespace kb::cards
