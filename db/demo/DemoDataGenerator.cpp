/*
 * Writes a demo hotel, planned in memory by planDemoHotel, into the database. generate fills in
 * today, plans the hotel, refuses a database whose hotel tables hold rows, and only then opens one
 * transaction in which write calls the per-table writers in a fixed order and gathers their
 * counts. Any exception rolls back and is thrown again. OTEL, DOVIZ and DOVIZISL rows are added
 * only where missing, while the hotel tables must start empty. Every statement goes through the
 * one engine_ reference, and count turns a COUNT(*) result into a number.
 */
#include "demo/DemoDataGenerator.h"

#include "db/Engine.h"

#include <QDateTime>

namespace kb::demo {

namespace {

// Times of day are stored on the zero date of the hotel programs, as they
// write them.
QVariant timeValue(QTime time) { return QDateTime(QDate(1899, 12, 30), time); }

// Dates are stored as date-times at midnight.
QVariant dateValue(QDate date) { return QDateTime(date, QTime(0, 0)); }

// An empty text is bound as a null QVariant rather than as an empty string; the guests' card
// numbers use this.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

} // namespace

DemoCounts DemoDataGenerator::generate(const DemoOptions& requested)
{
    // Works on a copy, so the caller's options keep an invalid date if they had one.
    DemoOptions options = requested;
    if (!options.today.isValid())
        options.today = QDate::currentDate();
    // Planning comes before any statement, so a DemoDataError for bad options or overbooked rooms
    // leaves the database untouched.
    const DemoHotel hotel = planDemoHotel(options);
    // This check runs before BEGIN, so a filled hotel is refused without opening a transaction.
    refuseFilledHotel();

    engine_.execute(QStringLiteral("BEGIN TRANSACTION"));
    try {
        const DemoCounts counts = write(hotel);
        engine_.execute(QStringLiteral("COMMIT TRANSACTION"));
        return counts;
    } catch (...) {
        rollBack();
        throw;
    }
}

void DemoDataGenerator::rollBack()
{
    try {
        engine_.execute(QStringLiteral("ROLLBACK TRANSACTION"));
    } catch (const db::SqlError&) {
        // The failure that led here is the one worth reporting; a transaction
        // the database has already ended cannot be rolled back.
    }
}

void DemoDataGenerator::refuseFilledHotel()
{
    // Only these five tables must be empty; OTEL, DOVIZ and DOVIZISL may already hold rows, which
    // the writers below skip.
    for (const char* table : {"ODALAR", "ACENTA", "RES", "REZKISI", "FOLYOISL"}) {
        const QString name = QString::fromLatin1(table);
        // The table name is pasted into the SQL, but it only ever comes from the fixed list above.
        if (count(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(name)) > 0)
            throw DemoDataError(QStringLiteral("The table %1 already holds rows; demo data is only written into an "
                                               "empty hotel database.")
                                    .arg(name));
    }
}

DemoCounts DemoDataGenerator::write(const DemoHotel& hotel)
{
    DemoCounts counts;
    counts.hotelRows = writeHotelRow(hotel) ? 1 : 0;
    writeRooms(hotel);
    counts.rooms = static_cast<int>(hotel.rooms.size());
    writeAgencies(hotel);
    counts.agencies = static_cast<int>(hotel.agencies.size());
    writeReservations(hotel);
    counts.reservations = static_cast<int>(hotel.reservations.size());
    // Guests are counted from the plan, one REZKISI row per planned guest.
    counts.guests = hotel.guestCount();
    writeFolioLines(hotel);
    counts.folioLines = static_cast<int>(hotel.folioLines.size());
    counts.currencies = writeCurrencies(hotel);
    counts.rates = writeRates(hotel);
    return counts;
}

bool DemoDataGenerator::writeHotelRow(const DemoHotel& hotel)
{
    // An existing OTEL row is kept as it is, and the run reports 0 hotel rows.
    if (count(QStringLiteral("SELECT COUNT(*) FROM OTEL")) > 0)
        return false;
    engine_.execute(QStringLiteral("INSERT INTO OTEL (OTEL, ODASAYI, KISISAYI, UNVAN, ADRES, TEL) VALUES (?, ?, ?, ?, ?, ?)"),
                    {hotel.name, static_cast<int>(hotel.rooms.size()), hotel.bedCount(), hotel.title, hotel.address,
                     hotel.phone});
    return true;
}

void DemoDataGenerator::writeRooms(const DemoHotel& hotel)
{
    const QString sql = QStringLiteral("INSERT INTO ODALAR (ODANO, KAT, TIPI, YATAK) VALUES (?, ?, ?, ?)");
    for (const DemoRoom& room : hotel.rooms)
        engine_.execute(sql, {room.number, room.floor, room.type, room.beds});
}

void DemoDataGenerator::writeAgencies(const DemoHotel& hotel)
{
    const QString sql = QStringLiteral("INSERT INTO ACENTA (ACENTAID, KODU, ADI, TEL) VALUES (?, ?, ?, ?)");
    for (const DemoAgency& agency : hotel.agencies)
        engine_.execute(sql, {agency.id, agency.code, agency.name, agency.phone});
}

void DemoDataGenerator::writeReservations(const DemoHotel& hotel)
{
    const QString reservationSql = QStringLiteral(
        "INSERT INTO RES (KNO, DURUM, ACENTAID, ODANO, ODA, SHARENO, KISI, CITARIHI, COUTTARIHI, CISAATI, COSAATI, ANAHTAR) "
        "VALUES (?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?)");
    const QString guestSql = QStringLiteral(
        "INSERT INTO REZKISI (REZKISIID, KNO, SIRA, MID, AD, SOYAD, KLIMITI, MKARTNO, CI, CO) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    for (const DemoReservation& r : hotel.reservations) {
        engine_.execute(reservationSql,
                        {r.number, r.state, r.agencyId, r.room, static_cast<int>(r.guests.size()), dateValue(r.arrival),
                         dateValue(r.departure), timeValue(r.arrivalTime), timeValue(r.departureTime), r.keys});
        for (const DemoGuest& g : r.guests)
            engine_.execute(guestSql, {g.id, r.number, g.sequence, g.guestId, g.firstName, g.lastName, g.creditLimit,
                                       textOrNull(g.cardNumber), g.arrived});
    }
}

void DemoDataGenerator::writeFolioLines(const DemoHotel& hotel)
{
    const QString sql = QStringLiteral(
        "INSERT INTO FOLYOISL (FOLYOISLID, FOLYONO, KISINO, TARIH, ACIKLAMA, BORC, ALACAK) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const DemoFolioLine& line : hotel.folioLines)
        engine_.execute(sql, {line.id, line.reservation, QString::number(line.guestSequence), dateValue(line.date),
                              line.text, line.debit, line.credit});
}

int DemoDataGenerator::writeCurrencies(const DemoHotel& hotel)
{
    int added = 0;
    for (const DemoCurrency& currency : hotel.currencies) {
        // An existing currency code is skipped rather than updated, so its name stays as it was.
        if (count(QStringLiteral("SELECT COUNT(*) FROM DOVIZ WHERE KODU = ?"), {currency.code}) > 0)
            continue;
        engine_.execute(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES (?, ?)"), {currency.code, currency.name});
        ++added;
    }
    return added;
}

int DemoDataGenerator::writeRates(const DemoHotel& hotel)
{
    // KUR3, the program's standard rate kind, and KUR1 hold the buying rate;
    // KUR2 and KUR4 the selling rate.
    const QString sql = QStringLiteral("INSERT INTO DOVIZISL (TARIH, KODU, KUR1, KUR2, KUR3, KUR4) VALUES (?, ?, ?, ?, ?, ?)");
    int added = 0;
    QString currentCode;
    bool codeHasRates = false;
    for (const DemoRate& rate : hotel.rates) {
        // planRates lists all rates of one code before the next, so the database is asked only
        // when the code changes. If a code already has any rate, all its planned rates are
        // skipped. For example, with one USD row present, the seven USD rates are skipped, the
        // seven EUR rates are added, and the result is 7.
        if (rate.code != currentCode) {
            currentCode = rate.code;
            codeHasRates = count(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL WHERE KODU = ?"), {rate.code}) > 0;
        }
        if (codeHasRates)
            continue;
        engine_.execute(sql, {dateValue(rate.date), rate.code, rate.buying, rate.selling, rate.buying, rate.selling});
        ++added;
    }
    return added;
}

long long DemoDataGenerator::count(const QString& sql, const QVariantList& params)
{
    const db::ExecResult result = engine_.execute(sql, params);
    // No cursor, or a cursor with no row, is reported as a SqlError naming the SQL.
    if (!result.cursor || !result.cursor->next())
        throw db::SqlError(QStringLiteral("No count came back for: %1").arg(sql));
    return result.cursor->value(0).toLongLong();
}

} // namespace kb::demo
