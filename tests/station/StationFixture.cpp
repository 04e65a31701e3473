/*
 * Implements the station fixture. The constructor makes sure the framework tables exist, and
 * openStation creates and shows the one TFMain that the other helpers read. listedReservations and
 * currentReservation read the KNO field of the station's list data set and cope with a closed or
 * empty list. waitUntil drives the event loop for up to five seconds.
 */
#include "StationFixture.h"

#include "data/Schema.h"
#include "data/TDDSet.h"

#include <QApplication>
#include <QTest>

namespace kb::station::test {

StationTest::StationTest() { EnsureFrameworkTables(); }

StationTest::~StationTest() { station.reset(); }

cards::test::TestGuest StationTest::guest(int kno, const QString& room, const QString& status)
{
    cards::test::TestGuest row;
    row.kno = kno;
    row.room = room;
    row.status = status;
    return row;
}

TFMain& StationTest::openStation()
{
    station = std::make_unique<TFMain>();
    station->show();
    QApplication::processEvents();
    return *station;
}

QList<qlonglong> StationTest::listedReservations() const
{
    QList<qlonglong> numbers;
    const data::TDDSet& list = station->listDataSet();
    const data::Field& kno = list.fieldByName(QStringLiteral("KNO"));
    // The active() check sits in the loop condition, so a closed list gives an empty result
    // instead of reading rows.
    for (int row = 0; list.active() && row < list.recordCount(); ++row)
        numbers.append(list.valueAt(row, kno).toLongLong());
    return numbers;
}

qlonglong StationTest::currentReservation() const
{
    const data::TDDSet& list = station->listDataSet();
    // Returns 0 both for a closed list and for an open but empty one.
    return list.active() && !list.isEmpty() ? list.fieldByName(QStringLiteral("KNO")).asInteger() : 0;
}

bool StationTest::waitUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }

} // namespace kb::station::test
