/*
 * Tests planDemoHotel, which plans rooms, reservations, guests and folio lines in memory without
 * touching a database. The tests check that invalid options raise DemoDataError and how rooms are
 * numbered. They also check that every reservation keeps the date, room and guest rules over 25
 * seeds, and that the same seed and day give the same plan.
 */
#include "demo/DemoHotel.h"

#include <gtest/gtest.h>
#include <map>

using namespace kb::demo;

namespace {

const QDate kToday(2026, 3, 5);

// The seed defaults to 1 for tests where the draw does not matter.
DemoOptions options(int rooms, int reservations, std::uint32_t seed = 1)
{
    DemoOptions o;
    o.rooms = rooms;
    o.reservations = reservations;
    o.seed = seed;
    o.today = kToday;
    return o;
}

struct BadOptions {
    const char* name;
    DemoOptions options;
};

class RefusedOptions : public testing::TestWithParam<BadOptions> {};

TEST_P(RefusedOptions, RaiseADemoDataError)
{
    EXPECT_THROW(planDemoHotel(GetParam().options), DemoDataError);
}

// Each case breaks one rule: no rooms, one room past kMaxRooms, a negative reservation count, more
// reservations than one room can hold, or an invalid date.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOptions,
    testing::Values(BadOptions{"NoRooms", options(0, 0)},
                    BadOptions{"MoreRoomsThanNinetyNineFloors", options(DemoOptions::kMaxRooms + 1, 0)},
                    BadOptions{"NegativeReservations", options(10, -1)},
                    BadOptions{"MoreReservationsThanOneRoomHolds", options(1, 40)},
                    BadOptions{"NoDate", [] { DemoOptions o = options(10, 5); o.today = QDate(); return o; }()}),
    [](const testing::TestParamInfo<BadOptions>& info) { return std::string(info.param.name); });

TEST(DemoHotelPlan, NumbersRoomsTwentyAFloorWithSuitesEndingInS)
{
    const DemoHotel hotel = planDemoHotel(options(45, 0));
    ASSERT_EQ(hotel.rooms.size(), 45u);
    // Twenty rooms a floor: index 19 is 120 and index 20 starts the second floor at 201, while
    // suites are the fifth and fifteenth rooms of each floor.
    const std::map<int, QString> expected = {{0, "101"}, {4, "105S"}, {14, "115S"}, {19, "120"},
                                             {20, "201"}, {24, "205S"}, {40, "301"}, {44, "305S"}};
    for (const auto& [index, number] : expected)
        EXPECT_EQ(hotel.rooms[static_cast<std::size_t>(index)].number, number) << index;
    EXPECT_EQ(hotel.rooms[40].floor, 3);
}

// Many seeds on a nearly full hotel: the rules hold for every draw.
TEST(DemoHotelPlan, ReservationsFollowTheHotelsRulesForEverySeed)
{
    // Ten rooms and forty reservations leave little free room time, so the placement rules are
    // tested where clashes are most likely.
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        const DemoHotel hotel = planDemoHotel(options(10, 40, seed));
        ASSERT_EQ(hotel.reservations.size(), 40u);
        std::map<QString, std::vector<std::pair<QDate, QDate>>> nightsByRoom;
        for (const DemoReservation& r : hotel.reservations) {
            ASSERT_TRUE(r.state == "I" || r.state == "R") << r.state.toStdString();
            if (r.state == "I") {
                EXPECT_LE(r.arrival, kToday);
                EXPECT_GT(r.departure, kToday);
            } else {
                EXPECT_GE(r.arrival, kToday);
            }
            // Arrivals fall from ten days before to twenty days after today, and stays last one to
            // fourteen nights.
            EXPECT_GE(r.arrival, kToday.addDays(-10));
            EXPECT_LE(r.arrival, kToday.addDays(20));
            EXPECT_GE(r.arrival.daysTo(r.departure), 1);
            EXPECT_LE(r.arrival.daysTo(r.departure), 14);
            // Stays are half-open: a stay leaving on day 8 and another arriving on day 8 do not
            // clash, since 8 < 8 is false.
            for (const auto& [from, to] : nightsByRoom[r.room])
                EXPECT_FALSE(r.arrival < to && from < r.departure)
                    << "room " << r.room.toStdString() << " sold twice";
            nightsByRoom[r.room].emplace_back(r.arrival, r.departure);

            ASSERT_FALSE(r.guests.empty());
            for (std::size_t i = 0; i < r.guests.size(); ++i) {
                EXPECT_EQ(r.guests[i].sequence, static_cast<int>(i) + 1);
                // Guests count as arrived exactly when their reservation is in-house, and only
                // in-house guests may hold a card number.
                EXPECT_EQ(r.guests[i].arrived, r.state == "I");
                EXPECT_TRUE(r.state == "I" || r.guests[i].cardNumber.isEmpty());
            }
        }
    }
}

TEST(DemoHotelPlan, SameSeedAndDateGiveTheSameHotel)
{
    const DemoHotel first = planDemoHotel(options(30, 40, 9));
    const DemoHotel second = planDemoHotel(options(30, 40, 9));
    ASSERT_EQ(first.reservations.size(), second.reservations.size());
    for (std::size_t i = 0; i < first.reservations.size(); ++i) {
        // Compares room, arrival and the first guest's first name for each reservation, then the
        // number of folio lines.
        EXPECT_EQ(first.reservations[i].room, second.reservations[i].room);
        EXPECT_EQ(first.reservations[i].arrival, second.reservations[i].arrival);
        EXPECT_EQ(first.reservations[i].guests.front().firstName, second.reservations[i].guests.front().firstName);
    }
    EXPECT_EQ(first.folioLines.size(), second.folioLines.size());
}

} // namespace
