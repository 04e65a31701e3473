#pragma once

#include <QDateTime>
#include <QString>

namespace kb::cards {

// The texts a card carries and how the station makes them.

// A validity time as the card takes it: YYMMDDHHMM.
QString cardTime(const QDateTime& moment);

// Refuses a departure before today ("Çıkış Tarihi Bugünden Önce Olamaz!") or
// today at or before the current minute ("Çıkış Saati Şimdiki Saatten Önce
// Olamaz!") by throwing CardError. A missing date counts as long past.
void checkDeparture(const QDate& departureDate, const QTime& departureTime, const QDateTime& now);

// Refuses a room the card cannot carry (empty, or longer than the guest
// list's 15 characters) by throwing CardError.
void checkRoom(const QString& room);

// Refuses a card whose start (YYMMDDHHMM) is not before its end, naming both
// times, by throwing CardError: such a card opens no door.
void checkStartBeforeEnd(const QString& start, const QString& end);

// The start of a guest's card: on the server's date (its time less half an
// hour) at the arrival time when that date is later than today; otherwise
// today at the later of the arrival time and now. A guest who arrived on an
// earlier day is already in: the card starts now, not at today's arrival hour
// (which could lie after the card's end).
QString guestStart(const QDateTime& serverTimeLess30, const QDate& arrivalDate, const QTime& arrivalTime,
                   const QDateTime& now);
// The end of a guest's card: the departure date at the departure time.
QString guestEnd(const QDate& departureDate, const QTime& departureTime);

// The room as the lock table knows it: every capital "S" (suites) removed.
QString lockTableRoom(const QString& room);
// The room as the card takes it: left-padded with "0" to at least 6 characters.
QString paddedRoom(const QString& room);

// A card's YYMMDDHHMM as DD.MM.20YY HH:MM.
QString readTime(const QString& cardTime);
// What the station shows of a card it read, lines ending in CR LF.
QString cardReadText(const QString& room, const QString& start, const QString& end, int cardNumber);

} // namespace kb::cards
