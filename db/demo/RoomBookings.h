#pragma once

#include <optional>
#include <vector>

namespace kb::demo {

// Days are counted from the hotel's today (0); a stay covers the nights from
// its arrival up to, not including, its departure day.
constexpr int kEarliestArrival = -10;
constexpr int kLatestArrival = 20;
constexpr int kLongestStay = 14;

// A stay that began before today must still be running tonight.
constexpr int shortestStay(int arrival) { return arrival < 0 ? 1 - arrival : 1; }

struct StayRequest {
    int arrival = 0;
    int nights = 1;
    int room = 0;
};

struct Stay {
    int room = 0;
    int arrival = 0;
    int nights = 1;
};

// The rooms' calendar while reservations are placed, so that no room is sold
// twice for a night. Only stays that are still running or yet to come exist:
// a stay that began before today lasts at least until tomorrow.
class RoomBookings {
public:
    explicit RoomBookings(int rooms);

    // Books the wished stay, or else the nearest that fits: the wished arrival
    // and the later ones (wrapping round to the earliest), each with the wished
    // length and then shorter ones, trying the rooms from the wished one on.
    // Nothing when every room is taken for every such stay.
    std::optional<Stay> place(const StayRequest& wish);

private:
    struct Booking {
        int from;
        int to;
    };

    bool isFree(int room, int from, int to) const;
    std::optional<Stay> firstFreeRoom(int arrival, int nights, int firstRoom) const;

    std::vector<std::vector<Booking>> rooms_;
};

} // namespace kb::demo
