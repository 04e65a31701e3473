/*
 * Plans a whole demo hotel in memory from DemoOptions, with no database access. planDemoHotel
 * checks the options, seeds a single DemoRandom, builds the rooms by index and the fixed agencies,
 * places reservations through RoomBookings, adds folio lines for in-house reservations, and then
 * adds a fixed currency list and a week of USD and EUR rates. Every draw comes from that one
 * generator in a fixed order, so adding, removing or reordering any draw changes all later values
 * for the same seed and date.
 */
#include "demo/DemoHotel.h"

#include "demo/DemoRandom.h"
#include "demo/RoomBookings.h"
#include "demo/TurkishNames.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kb::demo {

// Every draw is a statement of its own or sequenced by && || ?: , so
// that no compiler's order of evaluating arguments changes the hotel.
namespace {

constexpr int kRoomsPerFloor = 20;
constexpr int kFirstReservationNumber = 1001;
// Guest register ids follow the guest rows: row 1 gets 5001, row 2 gets 5002.
constexpr int kFirstGuestRegisterId = 5001;
// Rates cover today and the six days before it.
constexpr int kRateDays = 7;

struct AgencySeed {
    const char* code;
    const char* name;
    const char* phone;
};

// An agency's id is its position plus one, so DIREKT is id 1, which pickAgency favours.
constexpr std::array<AgencySeed, 6> kAgencies = {{
    {"DIREKT", "Direkt Rezervasyon", "0242 324 00 00"},
    {"GUNESTUR", "Güneş Turizm", "0242 311 45 67"},
    {"MAVIYOL", "Mavi Yol Seyahat", "0212 244 18 90"},
    {"ANADOLU", "Anadolu Tur", "0312 425 73 31"},
    {"EGETATIL", "Ege Tatil", "0232 463 92 10"},
    {"KURUMSAL", "Kurumsal Müşteriler", "0242 324 00 10"},
}};

struct Extra {
    const char* text;
    int lowest;
    int highest;
};

constexpr std::array<Extra, 5> kExtras = {{
    {"Restoran", 250, 1500},
    {"Bar", 100, 800},
    {"Minibar", 50, 300},
    {"SPA", 600, 2000},
    {"Çamaşırhane", 150, 400},
}};

// A listed hour twice as often is twice as likely: 14 is drawn 2 times in 8.
constexpr std::array<int, 8> kArrivalHours = {12, 13, 14, 14, 15, 16, 18, 21};
constexpr std::array<int, 6> kDepartureHours = {10, 11, 12, 12, 13, 14};

DemoRoom makeRoom(int index)
{
    // Index 24 gives floor 2, position 5, room "205S", a four-bed suite. Index 19 gives floor 1,
    // position 20, room "120", a single.
    const int floor = index / kRoomsPerFloor + 1;
    const int position = index % kRoomsPerFloor + 1;
    DemoRoom room;
    room.floor = floor;
    room.number = QString::number(floor * 100 + position);
    if (position == 5 || position == 15) {
        room.number += u'S';
        room.type = QStringLiteral("SUIT");
        room.beds = 4;
    } else if (position == 1 || position == kRoomsPerFloor) {
        room.type = QStringLiteral("SGL");
        room.beds = 1;
    } else if (position == 10 || position == 11) {
        room.type = QStringLiteral("TRP");
        room.beds = 3;
    } else {
        room.type = QStringLiteral("DBL");
        room.beds = 2;
    }
    return room;
}

double nightlyPrice(const DemoRoom& room)
{
    if (room.type == QLatin1String("SUIT"))
        return 5500;
    if (room.type == QLatin1String("TRP"))
        return 3200;
    if (room.type == QLatin1String("SGL"))
        return 1800;
    return 2500;
}

int pickAgency(DemoRandom& random)
{
    // Direct reservations (id 1) get 30%; the other 70% are spread evenly over ids 2 to 6.
    if (random.percent(30))
        return 1;
    return random.between(2, static_cast<int>(kAgencies.size()));
}

std::vector<DemoGuest> makeGuests(DemoRandom& random, const DemoRoom& room, bool inHouse, int& nextGuestRow)
{
    // A single room gets one guest with no draw. Other rooms get one fewer guest than beds, or a
    // full room: a DBL gets 1 or 2, a SUIT 3 or 4.
    const int count = room.beds == 1 ? 1 : random.between(room.beds - 1, room.beds);
    const QString familyName = randomLastName(random);
    std::vector<DemoGuest> guests;
    for (int sequence = 1; sequence <= count; ++sequence) {
        DemoGuest guest;
        // nextGuestRow runs across all reservations, so REZKISIID values are unique in the hotel
        // and have no gaps.
        guest.id = nextGuestRow++;
        guest.sequence = sequence;
        guest.guestId = kFirstGuestRegisterId + guest.id - 1;
        guest.firstName = randomFirstName(random);
        // The first guest always takes the family name without a draw. Each later guest shares it
        // 60% of the time; only the others draw a second last name.
        guest.lastName = sequence == 1 || random.percent(60) ? familyName : randomLastName(random);
        guest.arrived = inHouse;
        if (inHouse) {
            guest.creditLimit = std::array<double, 4>{0, 500, 1000, 2500}[static_cast<std::size_t>(random.between(0, 3))];
            if (random.percent(40))
                guest.cardNumber = u'6' + QString::number(random.between(100000000, 999999999));
        }
        guests.push_back(std::move(guest));
    }
    return guests;
}

std::vector<DemoReservation> planReservations(DemoRandom& random, const DemoOptions& options,
                                              const std::vector<DemoRoom>& rooms)
{
    RoomBookings bookings(static_cast<int>(rooms.size()));
    std::vector<DemoReservation> reservations;
    int nextGuestRow = 1;
    for (int index = 0; index < options.reservations; ++index) {
        StayRequest wish;
        // Arrival is drawn from -10 to 20. The nights are drawn so that a past arrival still runs
        // tonight: an arrival of -4 has a shortest stay of 5, giving 5 to 14 nights.
        wish.arrival = random.between(kEarliestArrival, kLatestArrival);
        wish.nights = random.between(shortestStay(wish.arrival), kLongestStay);
        wish.room = random.between(0, static_cast<int>(rooms.size()) - 1);
        // Drawn for every reservation, although it matters only when the placed arrival is today.
        const bool checkedInToday = random.percent(50);
        const auto placed = bookings.place(wish);
        // One reservation that cannot be placed aborts the whole plan; none is dropped.
        if (!placed)
            throw DemoDataError(QStringLiteral("%1 rooms cannot hold %2 reservations around today without double booking.")
                                    .arg(options.rooms)
                                    .arg(options.reservations));
        const DemoRoom& room = rooms[static_cast<std::size_t>(placed->room)];
        // In-house depends on where the stay was placed, which may differ from the wish: an
        // arrival before today is always in house, an arrival today is in house half the time.
        const bool inHouse = placed->arrival < 0 || (placed->arrival == 0 && checkedInToday);

        DemoReservation reservation;
        // Every reservation is either placed or the plan throws, so numbers run 1001, 1002, …
        // without gaps.
        reservation.number = kFirstReservationNumber + index;
        reservation.state = inHouse ? QStringLiteral("I") : QStringLiteral("R");
        reservation.agencyId = pickAgency(random);
        reservation.room = room.number;
        reservation.arrival = options.today.addDays(placed->arrival);
        reservation.departure = options.today.addDays(placed->arrival + placed->nights);
        const int arrivalHour = random.pick(std::span<const int>(kArrivalHours));
        reservation.arrivalTime = QTime(arrivalHour, random.percent(25) ? 30 : 0);
        reservation.departureTime = QTime(random.pick(std::span<const int>(kDepartureHours)), 0);
        reservation.guests = makeGuests(random, room, inHouse, nextGuestRow);
        reservation.keys = inHouse ? random.between(1, 2) : 0;
        reservations.push_back(std::move(reservation));
    }
    return reservations;
}

std::vector<DemoFolioLine> planFolios(DemoRandom& random, const DemoOptions& options, const std::vector<DemoRoom>& rooms,
                                      const std::vector<DemoReservation>& reservations)
{
    std::vector<DemoFolioLine> lines;
    // Folio ids are the running count plus one, so they number 1 to n in the order lines are
    // added.
    auto add = [&lines](int reservation, int sequence, QDate date, const QString& text, double debit, double credit) {
        lines.push_back({static_cast<int>(lines.size()) + 1, reservation, sequence, date, text, debit, credit});
    };
    for (const DemoReservation& reservation : reservations) {
        if (reservation.state != QLatin1String("I"))
            continue;
        const auto room = std::find_if(rooms.begin(), rooms.end(),
                                       [&](const DemoRoom& r) { return r.number == reservation.room; });
        const double price = nightlyPrice(*room);
        const int arrival = static_cast<int>(options.today.daysTo(reservation.arrival));
        // One lodging charge is made for each night already spent. An arrival at -3 gives lines
        // for days -3, -2 and -1; tonight is not charged.
        for (int day = arrival; day < 0; ++day)
            add(reservation.number, 1, options.today.addDays(day), QStringLiteral("Konaklama"), price, 0);
        for (const DemoGuest& guest : reservation.guests) {
            // Each guest gets 0 to 2 extras, each on a day from arrival up to today.
            const int extras = random.between(0, 2);
            for (int n = 0; n < extras; ++n) {
                const Extra& extra = random.pick(std::span<const Extra>(kExtras));
                const int day = random.between(arrival, 0);
                const int amount = random.between(extra.lowest, extra.highest);
                add(reservation.number, guest.sequence, options.today.addDays(day), QString::fromUtf8(extra.text), amount, 0);
            }
        }
        // Only guests who arrived before today may have paid, 30% of the time, for 1 to -arrival
        // nights. An arrival at -3 in a DBL pays 2500, 5000 or 7500.
        if (arrival < 0 && random.percent(30)) {
            const int day = random.between(arrival, 0);
            const int nightsPaid = random.between(1, -arrival);
            add(reservation.number, 1, options.today.addDays(day), QStringLiteral("Kredi Kartı Ödeme"), 0, price * nightsPaid);
        }
    }
    return lines;
}

// Rounds to four decimals: 32.512345 becomes 32.5123.
double fourDecimals(double value) { return std::round(value * 10000.0) / 10000.0; }

std::vector<DemoRate> planRates(DemoRandom& random, const DemoOptions& options)
{
    const std::array<std::pair<QString, double>, 2> bases = {{{QStringLiteral("USD"), 32.50}, {QStringLiteral("EUR"), 35.20}}};
    std::vector<DemoRate> rates;
    for (const auto& [code, base] : bases) {
        double rate = base;
        // Days run -6 to 0. Each day moves the rate by a draw of -50..50 ten-thousandths, at most
        // ±0.5%, and selling is 0.6% above buying.
        for (int day = 1 - kRateDays; day <= 0; ++day) {
            rate *= 1.0 + random.between(-50, 50) / 10000.0;
            rates.push_back({options.today.addDays(day), code, fourDecimals(rate), fourDecimals(rate * 1.006)});
        }
    }
    return rates;
}

void checkOptions(const DemoOptions& options)
{
    // 99 floors of 20 rooms: index 1979 is room "9920", the last one.
    if (options.rooms < 1 || options.rooms > DemoOptions::kMaxRooms)
        throw DemoDataError(QStringLiteral("The number of rooms must be from 1 to %1.").arg(DemoOptions::kMaxRooms));
    if (options.reservations < 0)
        throw DemoDataError(QStringLiteral("The number of reservations cannot be negative."));
    if (!options.today.isValid())
        throw DemoDataError(QStringLiteral("The hotel's date is not set."));
}

} // namespace

int DemoHotel::guestCount() const
{
    int count = 0;
    for (const DemoReservation& reservation : reservations)
        count += static_cast<int>(reservation.guests.size());
    return count;
}

int DemoHotel::bedCount() const
{
    int count = 0;
    for (const DemoRoom& room : rooms)
        count += room.beds;
    return count;
}

DemoHotel planDemoHotel(const DemoOptions& options)
{
    checkOptions(options);
    DemoRandom random(options.seed);

    DemoHotel hotel;
    hotel.name = QStringLiteral("VOSKUDEMO");
    hotel.title = QStringLiteral("VOSKU DEMO HOTEL");
    hotel.address = QStringLiteral("Lara Cad. No:12 Muratpaşa / Antalya");
    // The hotel's phone is the DIREKT agency's number.
    hotel.phone = QString::fromUtf8(kAgencies[0].phone);
    for (int index = 0; index < options.rooms; ++index)
        hotel.rooms.push_back(makeRoom(index));
    for (std::size_t index = 0; index < kAgencies.size(); ++index) {
        const AgencySeed& seed = kAgencies[index];
        hotel.agencies.push_back({static_cast<int>(index) + 1, QString::fromUtf8(seed.code), QString::fromUtf8(seed.name),
                                  QString::fromUtf8(seed.phone)});
    }
    // Reservations come before folios, which read them; both draw from the same generator.
    hotel.reservations = planReservations(random, options, hotel.rooms);
    hotel.folioLines = planFolios(random, options, hotel.rooms, hotel.reservations);
    hotel.currencies = {{QStringLiteral("TL"), QStringLiteral("TURK LIRASI")},
                        {QStringLiteral("USD"), QStringLiteral("AMERIKAN DOLARI")},
                        {QStringLiteral("EUR"), QStringLiteral("EURO")}};
    hotel.rates = planRates(random, options);
    return hotel;
}

} // namespace kb::demo
