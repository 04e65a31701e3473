#pragma once

#include "ServicesFixture.h"

#include "EncoderFixture.h" // EmulatorProcess, withinBound

#include "cards/CardOperations.h"
#include "cards/EncoderLibrary.h"

#include <QDateTime>
#include <memory>

namespace kb::cards::test {

// A guest of the test hotel, written into ODALAR, ACENTA, RES and REZKISI.
struct TestGuest {
    int kno = 1;
    int sira = 1;
    QString room = QStringLiteral("101");
    QString status = QStringLiteral("I");
    QDate arrival;
    QDate departure;
    QTime arrivalTime = QTime(14, 0);
    QTime departureTime = QTime(12, 0);
    QString cardNumber;
};

// The hotel database of the services tests with the card station's tables,
// a real encoder emulator on port 1, the encoder library bound from the
// build, and a clock the test sets.
class CardsTest : public kb::test::ServicesTest {
protected:
    CardsTest();
    ~CardsTest() override;

    void startEmulator(std::vector<std::string> options = {});
    // The emulator's current card file; empty when no card was ever written.
    std::string currentCard() const;

    void addRoom(const QString& room, const QVariant& lockNumber);
    void addGuest(const TestGuest& guest);
    GuestRow guestRow(int kno, int sira);

    // The day's card log, as text; empty when there is none.
    QString cardLog(const QDate& day) const;
    int cardLogEntries(const QDate& day) const;

    // Today as the database server sees it (the guest list's SAAT comes from
    // its clock), at a time the test sets.
    QDateTime now = QDateTime(QDate::currentDate(), QTime(10, 30));
    EncoderLibrary encoder;
    CardOperations operations {encoder, [this] { return now; }};
    std::unique_ptr<encoder::test::EmulatorProcess> emulator;
};

using encoder::test::withinBound;

} // namespace kb::cards::test
