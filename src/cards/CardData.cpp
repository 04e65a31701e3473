/*
 * Builds and checks the texts written to a guest card: validity times as YYMMDDHHMM, room numbers
 * in their lock-table and card forms, and a readable summary of a read card. Times are cut to the
 * minute, and a missing time counts as midnight. The check functions throw CardError with a
 * message instead of returning a result.
 */
#include "cards/CardData.h"

#include "cards/CardError.h"

#include "session/Messages.h"

namespace kb::cards {

namespace {

constexpr int kCardRoomWidth = 6;
constexpr int kMaxRoomLength = 15;

QString hhmm(const QTime& time)
{
    return time.toString(QStringLiteral("HHmm"));
}

// The year has two digits, so texts from different centuries do not compare correctly.
QString yymmdd(const QDate& date)
{
    return date.toString(QStringLiteral("yyMMdd"));
}

// Times compared to the minute; a missing time is midnight.
int minuteOfDay(const QTime& time)
{
    return time.isValid() ? time.hour() * 60 + time.minute() : 0;
}

// Drops seconds: 14:37:52 becomes 14:37, and an invalid time becomes 00:00.
QTime minuteOnly(const QTime& time)
{
    return QTime(0, 0).addSecs(minuteOfDay(time) * 60);
}

} // namespace

QString cardTime(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyMMddHHmm"));
}

void checkDeparture(const QDate& departureDate, const QTime& departureTime, const QDateTime& now)
{
    const QDate today = now.date();
    if (!departureDate.isValid() || departureDate < today)
        throw CardError(Translated(QStringLiteral("Çıkış Tarihi Bugünden Önce Olamaz!")));
    // The comparison is by minute: a departure at 14:30 when it is now 14:30:40 gives 870 <= 870
    // and is refused.
    if (departureDate == today && minuteOfDay(departureTime) <= minuteOfDay(now.time()))
        throw CardError(Translated(QStringLiteral("Çıkış Saati Şimdiki Saatten Önce Olamaz!")));
}

void checkRoom(const QString& room)
{
    // A room made only of spaces counts as empty. The length limit counts the untrimmed text, so
    // 16 characters are refused.
    if (room.trimmed().isEmpty())
        throw CardError(QStringLiteral("Oda numarası girilmemiş; kart yazılmadı."));
    if (room.size() > kMaxRoomLength)
        throw CardError(QStringLiteral("Oda numarası \"%1\" %2 karakterden uzun; kart yazılmadı.")
                            .arg(room)
                            .arg(kMaxRoomLength));
}

void checkStartBeforeEnd(const QString& start, const QString& end)
{
    // Same-width YYMMDDHHMM texts of one century compare as the times they hold.
    if (start < end)
        return;
    throw CardError(QStringLiteral("Kartın başlangıcı (%1) bitişinden (%2) önce olmalı; kart yazılmadı.")
                        .arg(readTime(start), readTime(end)));
}

QString guestStart(const QDateTime& serverTimeLess30, const QDate& arrivalDate, const QTime& arrivalTime,
                   const QDateTime& now)
{
    const QDate today = now.date();
    // When the server date is later than today, the card starts on that date at the arrival
    // minute, without comparing it to now.
    if (serverTimeLess30.isValid() && serverTimeLess30.date() > today)
        return yymmdd(serverTimeLess30.date()) + hhmm(minuteOnly(arrivalTime));
    const QTime nowMinute = minuteOnly(now.time());
    const bool arrivedBefore = arrivalDate.isValid() && arrivalDate < today;
    const QTime arrival = arrivedBefore ? nowMinute : minuteOnly(arrivalTime);
    // Today at the later of arrival and now: an arrival at 14:00 when it is now 15:20 gives HHmm
    // 1520.
    return yymmdd(today) + hhmm(arrival > nowMinute ? arrival : nowMinute);
}

QString guestEnd(const QDate& departureDate, const QTime& departureTime)
{
    return yymmdd(departureDate) + hhmm(minuteOnly(departureTime));
}

QString lockTableRoom(const QString& room)
{
    // Only capital S is removed: "S101" becomes "101", while a lowercase s stays.
    return QString(room).remove(QLatin1Char('S'), Qt::CaseSensitive);
}

QString paddedRoom(const QString& room)
{
    // "101" becomes "000101"; a longer text is kept whole, not cut.
    return room.rightJustified(kCardRoomWidth, QLatin1Char('0'));
}

QString readTime(const QString& cardTime)
{
    // Characters 4-5 give the day, 2-3 the month, 0-1 the year after "20", 6-7 the hour and 8-9
    // the minute. A shorter text leaves empty pieces.
    return cardTime.mid(4, 2) + QLatin1Char('.') + cardTime.mid(2, 2) + QStringLiteral(".20") + cardTime.mid(0, 2)
        + QLatin1Char(' ') + cardTime.mid(6, 2) + QLatin1Char(':') + cardTime.mid(8, 2);
}

QString cardReadText(const QString& room, const QString& start, const QString& end, int cardNumber)
{
    const QString lineEnd = QStringLiteral("\r\n");
    return QStringLiteral("ODA NO :") + room + lineEnd + QStringLiteral("============") + lineEnd
        + QStringLiteral("GİRİŞ :") + readTime(start) + lineEnd + QStringLiteral("ÇIKIŞ :") + readTime(end) + lineEnd
        + QStringLiteral("============") + lineEnd + QStringLiteral("KART NO : ") + QString::number(cardNumber)
        + lineEnd;
}

} // namespace kb::cards
