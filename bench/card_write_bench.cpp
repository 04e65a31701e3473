// The card station's two costs that a guest notices.
//
// A card write end to end: from the selected guest of the list to the
// encoder's reply (lock look-up, the day's log, the parameters, the library,
// the pseudo-terminal, the emulator) against the time the same frames need on
// a serial line at the port's speed; the counter "ratio" is what the station
// adds on top of the wire.
//
// The guest list of a 1,980-room hotel (the demo generator's largest) with
// 50,000 reservations: 6,000 open ones from the demo generator and 44,000
// checked-out ones of earlier years. Opening and refreshing the list (its
// dataset with the station's row limit) against its SELECT run directly on
// the engine; the counters "ratio".
#include "EmulatorProcess.h"

#include "BenchHotel.h"

#include "cards/CardOperations.h"
#include "cards/CardStationSchema.h"
#include "cards/EncoderLibrary.h"
#include "cards/EncoderParameters.h"
#include "cards/GuestList.h"
#include "data/SqlScript.h"
#include "data/TDDSet.h"
#include "db/EngineFactory.h"
#include "demo/DemoDataGenerator.h"
#include "encoder/protocol/Frame.h"
#include "encoder/protocol/Messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr int kRooms = kb::demo::DemoOptions::kMaxRooms;
constexpr int kOpenReservations = 6000;
constexpr int kReservations = 50000;
constexpr int kBaud = 9600;

double secondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

struct Hotel : BenchHotel {
    Hotel()
    {
        auto engine = kb::db::createEngine(sdm->DB.connectionString(), sdm->DB.environment());
        engine->open();
        kb::demo::DemoOptions options;
        options.rooms = kRooms;
        options.reservations = kOpenReservations;
        kb::demo::DemoDataGenerator(*engine).generate(options);
        engine->close();
        addCheckedOutReservations();

        kb::cards::EnsureCardStationSchema();
        sdm->DB.execute(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO=KAPIKILITODANO WHERE ODANO NOT LIKE '%S'"));
    }

    // Earlier years' stays, one guest each: in the database, never in the list.
    void addCheckedOutReservations()
    {
        kb::data::Transaction transaction(sdm->DB);
        for (int i = 0; i < kReservations - kOpenReservations; ++i) {
            const int kno = 900000 + i;
            const QString room = QString::number(101 + (i % 20) + 100 * (i / 20 % 99));
            sdm->DB.execute(QStringLiteral("INSERT INTO RES (KNO, DURUM, ACENTAID, ODANO, ODA, SHARENO, KISI, CITARIHI, "
                                           "COUTTARIHI, CISAATI, COSAATI, ANAHTAR) VALUES (?, 'O', 1, ?, 1, 0, 1, "
                                           "'03.01.2024', '03.04.2024', '12.30.1899 14:00', '12.30.1899 12:00', 1)"),
                            {kno, room});
            sdm->DB.execute(QStringLiteral("INSERT INTO REZKISI (REZKISIID, KNO, SIRA, MID, AD, SOYAD, CI, CO) "
                                           "VALUES (?, ?, 1, ?, N'Eski', N'Misafir', 1, 1)"),
                            {kno, kno, kno});
        }
        transaction.commit();
    }

    // An in-house guest leaving after today, in a room with a lock number.
    kb::cards::GuestRow cardGuest()
    {
        auto result = sdm->DB.execute(QStringLiteral(
            "SELECT TOP 1 KNO, SIRA FROM VWFO_REZKISI WHERE DURUM='I' AND COUTTARIHI>GETDATE() "
            "AND ODANO NOT LIKE '%S' ORDER BY KNO"));
        result.cursor->next();
        return *kb::cards::FindListedGuest(result.cursor->value(0).toLongLong(), result.cursor->value(1).toLongLong());
    }
};

Hotel& hotel()
{
    static Hotel instance;
    return instance;
}

std::size_t frameBytes(const kb::cards::WrittenCard& card)
{
    using namespace kb::encoder;
    const kb::cards::EncoderParameters parameters = kb::cards::readEncoderParameters(kb::cards::CardPurpose::Write);
    const CardAccess access {static_cast<std::uint8_t>(parameters.model), static_cast<std::uint8_t>(parameters.sector),
                             parameters.hotelPassword.toStdString()};
    const CardData data {CardKind::Guest, card.lockNumber, card.lockNumber, 1, card.room.toStdString(), "0000",
                         "00000000", card.start.toStdString(), card.end.toStdString()};
    return encodeFrame(Frame {static_cast<std::uint8_t>(Command::WriteGuestCard), 0,
                              encodeWriteCardRequest({access, data})})
               .size()
        + encodeFrame(Frame {static_cast<std::uint8_t>(static_cast<std::uint8_t>(Command::WriteGuestCard) | kReplyFlag),
                             0, encodeStatusReply(Status::Ok)})
              .size();
}

void CardWriteToEncoderReply(benchmark::State& state)
{
    Hotel& h = hotel();
    QTemporaryDir cards;
    kb::encoder::test::EmulatorProcess emulator(
        {"--dir", cards.path().toStdString(), "--baud", std::to_string(kBaud)});
    ::setenv("BTLOCK_PORT_1", emulator.device().c_str(), 1);
    ::setenv("BTLOCK_BAUD", std::to_string(kBaud).c_str(), 1);
    kb::cards::EncoderLibrary encoder;
    encoder.bind(QStringLiteral(BTLOCK_LIBRARY_PATH));
    const kb::cards::CardOperations operations(encoder);
    const kb::cards::GuestRow guest = h.cardGuest();

    double spent = 0;
    kb::cards::WrittenCard written;
    for (auto _ : state) {
        const double seconds = secondsOf([&] { written = operations.writeGuestCard(guest); });
        spent += seconds;
        state.SetIterationTime(seconds);
    }
    const double line = static_cast<double>(frameBytes(written)) * 10.0 / kBaud;
    state.counters["frame_bytes"] = static_cast<double>(frameBytes(written));
    state.counters["line_ms"] = line * 1000.0;
    state.counters["ratio"] = spent / static_cast<double>(state.iterations()) / line;
    emulator.stop();
}
BENCHMARK(CardWriteToEncoderReply)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The list as the station opens it: both statuses, the default row limit.
void applyStationList(kb::data::TDDSet& list)
{
    list.setConnection(&hotel().sdm->DB);
    kb::cards::ApplyGuestListQuery(list, kb::cards::GuestStatuses {true, true});
    list.eTop = QStringLiteral("1000");
}

// The same SELECT on the engine, every value read.
double directSeconds(const QString& select)
{
    return secondsOf([&] {
        auto result = hotel().sdm->DB.execute(select);
        const int columns = int(result.cursor->columns().size());
        while (result.cursor->next())
            for (int column = 0; column < columns; ++column)
                benchmark::DoNotOptimize(result.cursor->value(column));
    });
}

void GuestListOpen(benchmark::State& state)
{
    hotel();
    double open = 0;
    double direct = 0;
    QString select;
    for (auto _ : state) {
        const double seconds = secondsOf([&] {
            kb::data::TDDSet list;
            applyStationList(list);
            list.open();
            select = list.buildSelect();
            benchmark::DoNotOptimize(list.recordCount());
        });
        open += seconds;
        direct += directSeconds(select);
        state.SetIterationTime(seconds);
    }
    state.counters["direct_ms"] = direct * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = open / direct;
}
BENCHMARK(GuestListOpen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void GuestListRefresh(benchmark::State& state)
{
    kb::data::TDDSet list;
    applyStationList(list);
    list.open();
    double refresh = 0;
    double direct = 0;
    for (auto _ : state) {
        const double seconds = secondsOf([&] { kb::data::ReopenDataSet(list); });
        refresh += seconds;
        direct += directSeconds(list.buildSelect());
        state.SetIterationTime(seconds);
    }
    state.counters["rows"] = list.recordCount();
    state.counters["direct_ms"] = direct * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = refresh / direct;
}
BENCHMARK(GuestListRefresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
