#pragma once

#include "core/UserError.h"

#include "demo/DemoOptions.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <vector>

namespace kb::demo {

// Options the generator cannot serve, or a database that already holds a hotel.
class DemoDataError : public UserError {
public:
    using UserError::UserError;
};

struct DemoRoom {
    QString number;   // ODANO
    int floor = 0;
    QString type;     // SGL, DBL, TRP, SUIT
    int beds = 0;
};

struct DemoAgency {
    int id = 0;
    QString code;
    QString name;
    QString phone;
};

struct DemoGuest {
    int id = 0;          // REZKISIID
    int sequence = 0;    // SIRA, 1..n within the reservation
    int guestId = 0;     // MID
    QString firstName;
    QString lastName;
    double creditLimit = 0;
    QString cardNumber;  // empty: no card at the points of sale
    bool arrived = false;
};

struct DemoReservation {
    int number = 0;      // KNO
    QString state;       // "R" expected, "I" in house
    int agencyId = 0;
    QString room;
    QDate arrival;
    QDate departure;
    QTime arrivalTime;
    QTime departureTime;
    int keys = 0;
    std::vector<DemoGuest> guests;
};

struct DemoFolioLine {
    int id = 0;
    int reservation = 0;
    int guestSequence = 0;
    QDate date;
    QString text;
    double debit = 0;
    double credit = 0;
};

struct DemoCurrency {
    QString code;
    QString name;
};

struct DemoRate {
    QDate date;
    QString code;
    double buying = 0;
    double selling = 0;
};

// A whole demo hotel, planned in memory before anything is written.
struct DemoHotel {
    QString name;
    QString title;
    QString address;
    QString phone;
    std::vector<DemoRoom> rooms;
    std::vector<DemoAgency> agencies;
    std::vector<DemoReservation> reservations;
    std::vector<DemoFolioLine> folioLines;
    std::vector<DemoCurrency> currencies;
    std::vector<DemoRate> rates;

    int guestCount() const;
    int bedCount() const;
};

// Throws DemoDataError for options out of range or reservations the rooms
// cannot hold. options.today must be valid.
DemoHotel planDemoHotel(const DemoOptions& options);

} // namespace kb::demo
