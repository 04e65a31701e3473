#pragma once

#include "demo/DemoHotel.h"
#include "demo/DemoOptions.h"

#include <QVariant>

namespace kb::db {
class Engine;
}

namespace kb::demo {

// What a run wrote.
struct DemoCounts {
    int hotelRows = 0;      // 1 when the OTEL row was written; 0 when the database had one already
    int rooms = 0;
    int agencies = 0;
    int reservations = 0;
    int guests = 0;
    int folioLines = 0;
    int currencies = 0;     // DOVIZ rows added (codes already present are kept)
    int rates = 0;          // DOVIZISL rows added (only for currencies without rates)
};

// Fills a hotel database made by the creation script with a plausible hotel:
// rooms on several floors, agencies, expected ("R") and in-house ("I")
// reservations around today with their guests, folio lines of the in-house
// guests, currencies and a week of exchange rates.
class DemoDataGenerator {
public:
    explicit DemoDataGenerator(db::Engine& engine) : engine_(engine) {}

    // Writes everything in one transaction: either the whole hotel is written
    // or nothing is. The hotel tables (ODALAR, ACENTA, RES, REZKISI, FOLYOISL)
    // must be empty, so that a real hotel is never mixed with demo rows.
    // Throws DemoDataError for options it cannot serve or a filled hotel,
    // db::SqlError when the database refuses a statement.
    DemoCounts generate(const DemoOptions& options);

private:
    DemoCounts write(const DemoHotel& hotel);
    void refuseFilledHotel();
    bool writeHotelRow(const DemoHotel& hotel);
    void writeRooms(const DemoHotel& hotel);
    void writeAgencies(const DemoHotel& hotel);
    void writeReservations(const DemoHotel& hotel);
    void writeFolioLines(const DemoHotel& hotel);
    int writeCurrencies(const DemoHotel& hotel);
    int writeRates(const DemoHotel& hotel);
    long long count(const QString& sql, const QVariantList& params = {});
    void rollBack();

    db::Engine& engine_;
};

} // namespace kb::demo
