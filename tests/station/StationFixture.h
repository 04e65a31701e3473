#pragma once

#include "CardsFixture.h"

#include "station/TFMain.h"

#include <memory>

namespace kb::station::test {

// The card station's main window on the hotel database of the card tests,
// with its encoder library beside the test program.
class StationTest : public cards::test::CardsTest {
protected:
    StationTest();
    ~StationTest() override;

    // The first guest of reservation Kno, in Room, with the status.
    static cards::test::TestGuest guest(int kno, const QString& room, const QString& status);
    // A station shown (offscreen) with its list open.
    TFMain& openStation();
    // The reservation numbers the list shows, in its order.
    QList<qlonglong> listedReservations() const;
    // The reservation of the list's current row; 0 when there is none.
    qlonglong currentReservation() const;
    // Runs the event loop until Done holds; false when it did not within a few seconds.
    static bool waitUntil(const std::function<bool()>& done);

    std::unique_ptr<TFMain> station;
};

} // namespace kb::station::test
