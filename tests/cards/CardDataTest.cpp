// The card texts and the start/end and departure rules, on fixed clocks.
#include "cards/CardData.h"
#include "cards/CardError.h"

#include <gtest/gtest.h>

namespace kb::cards {
namespace {

const QDate kToday(2026, 6, 15);

QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(kToday, QTime(hour, minute, second));
}

struct DepartureCase {
    const char* name;
    QDate date;
    QTime time;
    QDateTime now;
    const char* error; // empty: the card may be written
};

class DepartureTest : public testing::TestWithParam<DepartureCase> {};

// An empty error text means checkDeparture must not throw; otherwise it must throw a CardError
// whose text equals the case's text exactly.
TEST_P(DepartureTest, RefusesOnlyAPastDepartureDateOrMinute)
{
    const DepartureCase& c = GetParam();
    if (QString::fromUtf8(c.error).isEmpty()) {
        EXPECT_NO_THROW(checkDeparture(c.date, c.time, c.now));
        return;
    }
    try {
        checkDeparture(c.date, c.time, c.now);
        // Without this, a departure that is wrongly accepted would end the try block quietly and
        // the case would pass.
        ADD_FAILURE() << "the departure was accepted";
    } catch (const CardError& e) {
        EXPECT_EQ(e.text(), QString::fromUtf8(c.error));
    }
}

const char* const kDateBefore = "Çıkış Tarihi Bugünden Önce Olamaz!";
const char* const kTimeBefore = "Çıkış Saati Şimdiki Saatten Önce Olamaz!";

// Only the minute counts. At now 12:00:59 a 12:00 departure is still refused, but at 11:59:59 it
// is accepted because 12:00 is the next minute. A missing date gets the date error. The time is
// compared only on today's date, so 08:00 tomorrow passes at noon.
INSTANTIATE_TEST_SUITE_P(
    Cases, DepartureTest,
    testing::Values(DepartureCase {"Yesterday", kToday.addDays(-1), QTime(23, 59), at(0, 1), kDateBefore},
                    DepartureCase {"NoDate", QDate(), QTime(12, 0), at(10, 0), kDateBefore},
                    DepartureCase {"TodayAtNow", kToday, QTime(12, 0), at(12, 0), kTimeBefore},
                    DepartureCase {"TodayAtNowWithSecondsGone", kToday, QTime(12, 0), at(12, 0, 59), kTimeBefore},
                    DepartureCase {"TodayAfterNow", kToday, QTime(12, 0), at(12, 1), kTimeBefore},
                    DepartureCase {"TodayOneMinuteAhead", kToday, QTime(12, 0), at(11, 59, 59), ""},
                    DepartureCase {"TomorrowEarlierTime", kToday.addDays(1), QTime(8, 0), at(12, 0), ""}),
    [](const testing::TestParamInfo<DepartureCase>& info) { return info.param.name; });

// The expected start is a yyMMddHHmm string.
struct StartCase {
    const char* name;
    QDateTime serverTimeLess30;
    QDate arrivalDate;
    QTime arrival;
    QDateTime now;
    const char* start;
};

class GuestStartTest : public testing::TestWithParam<StartCase> {};

TEST_P(GuestStartTest, IsTheLaterOfArrivalAndNowOrTheServersLaterDate)
{
    const StartCase& c = GetParam();
    EXPECT_EQ(guestStart(c.serverTimeLess30, c.arrivalDate, c.arrival, c.now), QString::fromLatin1(c.start));
}

// Traced results: arrival 14:00 against now 10:30 gives 1400, and now 15:10:42 against 14:00 gives
// 1510 with its seconds dropped. A guest arriving tomorrow still gets today's date at 14:00. A
// guest in since yesterday gets today at now's 10:30. When the server clock is already on the
// 16th, the start moves to the 16th at the arrival's 14:00 even though now is 23:50.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuestStartTest,
    testing::Values(StartCase {"ArrivalLaterThanNow", at(10, 0), kToday, QTime(14, 0), at(10, 30), "2606151400"},
                    StartCase {"NowLaterThanArrival", at(14, 40), kToday, QTime(14, 0), at(15, 10, 42), "2606151510"},
                    StartCase {"NoArrivalTime", at(8, 0), kToday, QTime(), at(8, 30), "2606150830"},
                    StartCase {"ArrivingTomorrow", at(10, 0), kToday.addDays(1), QTime(14, 0), at(10, 30),
                               "2606151400"},
                    StartCase {"InHouseSinceYesterday", at(10, 0), kToday.addDays(-1), QTime(14, 0), at(10, 30),
                               "2606151030"},
                    StartCase {"ServerAlreadyTomorrow", QDateTime(kToday.addDays(1), QTime(0, 5)), kToday,
                               QTime(14, 0), at(23, 50), "2606161400"}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

// The end drops the seconds, so 12:00:30 gives 1200. cardTime writes yyMMddHHmm, so 2027-01-02
// 03:04 becomes 2701020304.
TEST(CardDataTest, EndIsTheDepartureDateAtItsMinute)
{
    EXPECT_EQ(guestEnd(kToday, QTime(12, 0, 30)), QStringLiteral("2606151200"));
    EXPECT_EQ(cardTime(QDateTime(QDate(2027, 1, 2), QTime(3, 4))), QStringLiteral("2701020304"));
}

// Only capital S is removed for the lookup: "S12S5s" gives "125s". paddedRoom left-fills with
// zeros up to six characters, so "101" becomes "000101". Names of six or more characters, such as
// "A-1205", pass through unchanged.
TEST(CardDataTest, RoomsAreLookedUpWithoutTheSuiteLetterAndSentPadded)
{
    EXPECT_EQ(lockTableRoom(QStringLiteral("1205S")), QStringLiteral("1205"));
    EXPECT_EQ(lockTableRoom(QStringLiteral("S12S5s")), QStringLiteral("125s")); // only capitals go
    EXPECT_EQ(paddedRoom(QStringLiteral("101")), QStringLiteral("000101"));
    EXPECT_EQ(paddedRoom(QStringLiteral("1205S")), QStringLiteral("01205S"));
    EXPECT_EQ(paddedRoom(QStringLiteral("A-1205")), QStringLiteral("A-1205"));
    EXPECT_EQ(paddedRoom(QStringLiteral("BLOK-A-12")), QStringLiteral("BLOK-A-12"));
}

// readTime puts 20 in front of the two-digit year and reorders the value to day.month.year, so
// "1406151400" becomes "15.06.2014 14:00". The read text joins its lines with \r\n and ends with
// the card number.
TEST(CardDataTest, ReadTextShowsTheCardsTimesAsDayMonthYear)
{
    EXPECT_EQ(readTime(QStringLiteral("1406151400")), QStringLiteral("15.06.2014 14:00"));
    EXPECT_EQ(cardReadText(QStringLiteral("01205S"), QStringLiteral("1406151400"), QStringLiteral("1406171200"), 1205),
              QStringLiteral("ODA NO :01205S\r\n============\r\nGİRİŞ :15.06.2014 14:00\r\nÇIKIŞ :17.06.2014 12:00\r\n"
                             "============\r\nKART NO : 1205\r\n"));
}

} // namespace
} // namespace kb::cards
