#pragma once

namespace kb::cards {

// What the card station makes sure of when it is created, each step once per
// database: the guest view VWFO_REZKISI; the lock-room table KAPIKILITODALAR,
// filled from ODALAR, and the move of an older table's DAINO into LOCKNO;
// the key tables ANAHTARLOG and ANAHTAR. Failing statements are reported by
// the SQL routines and stop nothing.
void EnsureCardStationSchema();

// The steps one by one, in the order above.
void EnsureGuestView();
void EnsureLockRoomTable();
void MigrateLockNumbers();
void EnsureKeyTables();

} // namespace kb::cards
