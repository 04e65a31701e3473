/*
 * Keeps each room's booked stays as half-open day ranges and places new stays without overlap.
 * place walks arrivals cyclically from the wished one, tries lengths from the wished one down to
 * the shortest allowed, and for each tries the rooms from the wished one on; the first fit is
 * recorded in rooms_ and returned.
 */
#include "demo/RoomBookings.h"

#include <algorithm>

namespace kb::demo {

namespace {

// Arrivals run from -10 to 20, which is 31 days.
constexpr int kArrivalDays = kLatestArrival - kEarliestArrival + 1;

} // namespace

RoomBookings::RoomBookings(int rooms) : rooms_(static_cast<std::size_t>(rooms)) {}

bool RoomBookings::isFree(int room, int from, int to) const
{
    const auto& bookings = rooms_[static_cast<std::size_t>(room)];
    // The ranges are half-open, so [0,3) and [3,5) do not clash: a departure day can be the next
    // guest's arrival.
    return std::none_of(bookings.begin(), bookings.end(),
                        [&](const Booking& b) { return from < b.to && b.from < to; });
}

std::optional<Stay> RoomBookings::firstFreeRoom(int arrival, int nights, int firstRoom) const
{
    const int count = static_cast<int>(rooms_.size());
    for (int step = 0; step < count; ++step) {
        // With 40 rooms and a first room of 38, the order is 38, 39, 0, …, 37.
        const int room = (firstRoom + step) % count;
        if (isFree(room, arrival, arrival + nights))
            return Stay{room, arrival, nights};
    }
    return std::nullopt;
}

std::optional<Stay> RoomBookings::place(const StayRequest& wish)
{
    for (int step = 0; step < kArrivalDays; ++step) {
        // A wished arrival of 18 tries 18, 19 and 20, then wraps to -10.
        const int arrival = kEarliestArrival + (wish.arrival - kEarliestArrival + step) % kArrivalDays;
        const int shortest = shortestStay(arrival);
        // The max keeps a moved arrival running tonight: a wish for 1 night at 5, moved to -3,
        // tries only 4 nights.
        for (int nights = std::max(wish.nights, shortest); nights >= shortest; --nights) {
            if (const auto stay = firstFreeRoom(arrival, nights, wish.room)) {
                rooms_[static_cast<std::size_t>(stay->room)].push_back({arrival, arrival + nights});
                return stay;
            }
        }
    }
    return std::nullopt;
}

} // namespace kb::demo
