#pragma once

#include <QDate>
#include <cstdint>

namespace kb::demo {

// What the demo hotel is made of. The same options (seed and date included)
// always give the same hotel.
struct DemoOptions {
    int rooms = 40;          // 1 .. kMaxRooms; twenty rooms a floor: 101..120, 201.., suites end in "S"
    int reservations = 60;   // at least 0; all must fit into the rooms without double booking
    std::uint32_t seed = 1;
    QDate today;             // the hotel's today; invalid means the computer's date

    static constexpr int kMaxRooms = 99 * 20;
};

} // namespace kb::demo
