#pragma once

namespace kb::cards {

// What the card station makes sure of when it is created, each step once per
// database: the key tables ANAHTARLOG (with the trail's ISLEM and SONUC) and
// ANAHTAR; the guest view VWFO_REZKISI, which counts their keys; the
// lock-room table KAPIKILITODALAR, filled from ODALAR, and the move of an
// older table's DAINO into LOCKNO (only a table that has DAINO is touched).
// Failing statements are reported by the SQL routines and stop nothing.
void EnsureCardStationSchema();

// The steps one by one, in the order above.
void EnsureKeyTables();
void EnsureGuestView();
void EnsureLockRoomTable();
void MigrateLockNumbers();

} // namespace kb::cards
