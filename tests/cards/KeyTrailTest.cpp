// The key audit trail and the checks that keep a useless card from being
// made: every operation the encoder answered leaves a row with the user, the
// reservations count their keys, and a card that could never open a door is
// refused before the encoder.
#include "CardsFixture.h"

#include "cards/CardError.h"
#include "cards/KeyTrail.h"

#include "session/TFSDM.h"
#include "data/ParameterStore.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kb::cards::test {
namespace {

// Every trail row should carry RESEPSIYON1 as KAYDEDEN. Room 101 gets lock 4101, and the emulator
// is running before each test starts.
class KeyTrailTest : public CardsTest {
protected:
    KeyTrailTest()
    {
        sdm().UserCode = QStringLiteral("RESEPSIYON1");
        startEmulator();
        addRoom(QStringLiteral("101"), 4101);
    }

    // ISLEM|SONUC|KNO|ODANO|URETIMNO|ANAHTARNO|KAYDEDEN of each trail row, oldest first.
    QStringList trail()
    {
        QStringList rows;
        const int total = count(QStringLiteral("ANAHTARLOG"));
        // Reads rows by ANAHTARLOGID from 1 up to the row count, so it expects ids numbered from 1
        // without gaps.
        for (int id = 1; id <= total; ++id) {
            QStringList row;
            for (const char* column : {"ISLEM", "SONUC", "KNO", "ODANO", "URETIMNO", "ANAHTARNO", "KAYDEDEN"})
                row << scalar(QStringLiteral("SELECT %1 FROM ANAHTARLOG WHERE ANAHTARLOGID=%2")
                                  .arg(QLatin1String(column))
                                  .arg(id))
                           .toString();
            rows << row.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Returns a CardError's text, or a marker saying no error came, so a missing refusal shows up
    // in the comparison. Other exceptions pass through.
    QString errorOf(const std::function<void()>& operation)
    {
        try {
            operation();
        } catch (const CardError& e) {
            return e.text();
        }
        return QStringLiteral("(no error)");
    }

    // The no-card marker file makes the emulator act as if no card were in, and a write then ends
    // with SONUC 2.
    void takeCardOut() { QFile(dir.filePath(QStringLiteral("cards/no-card"))).open(QIODevice::WriteOnly); }
    void putCardIn() { QFile::remove(dir.filePath(QStringLiteral("cards/no-card"))); }
};

TEST_F(KeyTrailTest, WritesErasesFailuresAndClearedNumbersLeaveRowsWithTheUser)
{
    // Guest 7/1 in room 101, with card number 4455, leaving at 12:00.
    addGuest({7, 1, QStringLiteral("101"), QStringLiteral("I"), {}, {}, QTime(14, 0), QTime(12, 0),
              QStringLiteral("4455")});
    operations.writeGuestCard(guestRow(7, 1));
    takeCardOut();
    errorOf([&] { operations.writeGuestCard(guestRow(7, 1)); });
    putCardIn();
    operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)});
    operations.eraseCard(Confirmation::AlreadyGiven);
    operations.clearCardNumber(guestRow(7, 1), Confirmation::AlreadyGiven);

    // The failed write has no URETIMNO, the manual card has no KNO, and the erase has neither room
    // nor lock. Clearing the number names the guest's reservation and room.
    EXPECT_EQ(trail(), (QStringList {
                           QStringLiteral("Kart Yaz OTO|0|7|101|1|4101|RESEPSIYON1"),
                           QStringLiteral("Kart Yaz OTO|2|7|101||4101|RESEPSIYON1"),
                           QStringLiteral("Kart Yaz MANUAL|0||101||4101|RESEPSIYON1"),
                           QStringLiteral("Kart Sil|0|||||RESEPSIYON1"),
                           QStringLiteral("Kart No Sil|0|7|101|||RESEPSIYON1"),
                       }));
    EXPECT_TRUE(scalar(QStringLiteral("SELECT VERNO FROM ANAHTARLOG WHERE ANAHTARLOGID=1"))
                    .toString()
                    .startsWith(QStringLiteral("cards_tests ")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ANAHTARLOG WHERE KAYITTARIH IS NULL")).toInt(), 0);
    // COUTSAAT takes the guest's 12:00 departure hour.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUTSAAT FROM ANAHTARLOG WHERE ANAHTARLOGID=1")).toDateTime().time(),
              QTime(12, 0));

    // The day's log: the attempt before each write, the result of every operation after it.
    const QString log = cardLog(now.date());
    // Three attempt lines: both automatic writes, the failed one included, and the manual one.
    EXPECT_EQ(cardLogEntries(now.date()), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("=Kart Yaz OTO Sonuc:0 Oda:000101 KNo:7 Kullanici:RESEPSIYON1")));
    EXPECT_TRUE(log.contains(QStringLiteral("=Kart Yaz OTO Sonuc:2 Oda:000101 KNo:7 Kullanici:RESEPSIYON1")));
    EXPECT_TRUE(log.contains(QStringLiteral("=Kart Sil Sonuc:0 Kullanici:RESEPSIYON1")));
    EXPECT_TRUE(log.contains(QStringLiteral("=Kart No Sil Sonuc:0 KNo:7 Sira:1 Kullanici:RESEPSIYON1")));
}

TEST_F(KeyTrailTest, EachReservationCountsItsKeysAndTheGuestListShowsThem)
{
    addGuest({7, 1, QStringLiteral("101")});
    addGuest({7, 2, QStringLiteral("101")});
    addGuest({8, 1, QStringLiteral("101")});
    const auto listedKeys = [this](int kno) {
        return scalar(QStringLiteral("SELECT ANAHTAR FROM VWFO_REZKISI WHERE KNO=%1 AND SIRA=1").arg(kno)).toInt();
    };
    EXPECT_EQ(listedKeys(7), 0) << "RES.ANAHTAR of the hotel system is not the station's count";

    // Key numbers count up per reservation: 7/1 gets 1 and 7/2 gets 2.
    EXPECT_EQ(operations.writeGuestCard(guestRow(7, 1)).keyNumber, 1);
    EXPECT_EQ(operations.writeGuestCard(guestRow(7, 2)).keyNumber, 2);
    takeCardOut();
    errorOf([&] { operations.writeGuestCard(guestRow(7, 1)); });
    putCardIn();
    // Reservation 8 starts its own count at 1, and a manual card, which has no reservation, gets
    // 0.
    EXPECT_EQ(operations.writeGuestCard(guestRow(8, 1)).keyNumber, 1);
    EXPECT_EQ(operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)}).keyNumber, 0);

    EXPECT_EQ(KeyCount(7), 2) << "a failed write makes no key";
    EXPECT_EQ(listedKeys(7), 2);
    EXPECT_EQ(listedKeys(8), 1);
    // One ANAHTAR row for each reservation that got keys: 7 and 8.
    EXPECT_EQ(count(QStringLiteral("ANAHTAR")), 2);
}

// One refused card. It is either a guest whose arrival hour today is not before the departure hour
// today, or a manual card running from manualStart to the departure hour today.
struct StayCase {
    const char* name;
    bool manual;
    QTime arrival;   // the guest's arrival hour today (the card starts then at the earliest)
    QTime departure; // today for the guest; the manual card's end is today at this time
    QTime manualStart;
    // The expected refusal, with %1 standing for today's date as dd.MM.yyyy.
    const char* error;
};

class StartBeforeEndTest : public KeyTrailTest, public testing::WithParamInterface<StayCase> {};

TEST_P(StartBeforeEndTest, ACardThatCouldNeverOpenIsRefusedBeforeTheEncoder)
{
    const StayCase& c = GetParam();
    const QString day = now.toString(QStringLiteral("dd.MM.yyyy"));
    std::function<void()> write;
    if (c.manual) {
        write = [&] {
            operations.writeManualCard(
                {QStringLiteral("101"), QDateTime(now.date(), c.manualStart), QDateTime(now.date(), c.departure)});
        };
    } else {
        TestGuest guest {7, 1, QStringLiteral("101")};
        guest.arrival = now.date();
        guest.departure = now.date();
        guest.arrivalTime = c.arrival;
        guest.departureTime = c.departure;
        addGuest(guest);
        write = [&] { operations.writeGuestCard(guestRow(7, 1)); };
    }
    // Nothing may reach the encoder, the card log or the trail; each check below would catch a
    // write that got past the refusal.
    EXPECT_EQ(errorOf(write), QString::fromUtf8(c.error).arg(day));
    EXPECT_TRUE(currentCard().empty()) << "something reached the encoder";
    EXPECT_EQ(cardLogEntries(now.date()), 0);
    EXPECT_EQ(count(QStringLiteral("ANAHTARLOG")), 0);
}

// A start equal to the end is refused, as is one after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartBeforeEndTest,
    testing::Values(
        StayCase {"SameDayArrivingAfterLeaving", false, QTime(14, 0), QTime(12, 0), {},
                  "Kartın başlangıcı (%1 14:00) bitişinden (%1 12:00) önce olmalı; kart yazılmadı."},
        StayCase {"ManualStartAfterEnd", true, {}, QTime(12, 0), QTime(15, 0),
                  "Kartın başlangıcı (%1 15:00) bitişinden (%1 12:00) önce olmalı; kart yazılmadı."},
        StayCase {"ManualStartAtEnd", true, {}, QTime(12, 0), QTime(12, 0),
                  "Kartın başlangıcı (%1 12:00) bitişinden (%1 12:00) önce olmalı; kart yazılmadı."}),
    [](const testing::TestParamInfo<StayCase>& info) { return info.param.name; });

TEST_F(KeyTrailTest, SuitesTakeTheirOwnLockRowWhenTheRoomWithoutSHasNone)
{
    // With no 105 row, the suite 105S uses its own lock.
    addRoom(QStringLiteral("105S"), 5105);
    EXPECT_EQ(operations.writeManualCard({QStringLiteral("105S"), now, now.addDays(1)}).lockNumber, 5105);
    addRoom(QStringLiteral("1205"), 1205);
    // With both rows present, 1205's lock 1205 wins over 1205S's 9999.
    addRoom(QStringLiteral("1205S"), 9999);
    EXPECT_EQ(operations.writeManualCard({QStringLiteral("1205S"), now, now.addDays(1)}).lockNumber, 1205)
        << "the room without its S comes first";
}

TEST_F(KeyTrailTest, RoomsTheCardCannotCarryAreRefused)
{
    // The room field holds at most 15 characters, and a blank room counts as not entered.
    EXPECT_EQ(errorOf([&] { operations.writeManualCard({QStringLiteral("1234567890123456"), now, now.addDays(1)}); }),
              QStringLiteral("Oda numarası \"1234567890123456\" 15 karakterden uzun; kart yazılmadı."));
    EXPECT_EQ(errorOf([&] { operations.writeManualCard({QStringLiteral(" "), now, now.addDays(1)}); }),
              QStringLiteral("Oda numarası girilmemiş; kart yazılmadı."));
    EXPECT_TRUE(currentCard().empty());
}

TEST_F(KeyTrailTest, AnUnwritableCardLogStopsTheWriteBeforeTheEncoder)
{
    // A plain file named Actions takes the log folder's place, so the day's log cannot be created.
    // The write stops before the encoder and leaves no trail row.
    QDir(programFile(QStringLiteral("Actions"))).removeRecursively();
    QFile blocker(programFile(QStringLiteral("Actions")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(errorOf([&] { operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)}); }),
              QStringLiteral("Kart kaydı yazılamadı (program klasöründeki \"Actions\" klasörü yazılamıyor); kart "
                             "yazılmadı."));
    EXPECT_TRUE(currentCard().empty());
    EXPECT_EQ(count(QStringLiteral("ANAHTARLOG")), 0);
}

TEST_F(KeyTrailTest, TheWaitCursorIsGoneBeforeEveryMessage)
{
    operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)});
    operations.readCard();
    takeCardOut();
    errorOf([&] { operations.readCard(); });
    operations.eraseCard(Confirmation::Ask);
    ASSERT_GE(user.events().size(), 3);
    // Each recorded message keeps the busy state from the moment it was shown, and none may have
    // had the wait cursor on.
    for (const ScriptedUserInterface::Event& event : user.events())
        EXPECT_FALSE(event.busy) << event.text.toStdString();
    // The cursor must also be off once the calls return.
    EXPECT_FALSE(user.busy());
}

TEST_F(KeyTrailTest, APortHeldByAnotherProgramIsRefusedAsInUse)
{
    // Held as another program holds it: opened and locked.
    const int held = ::open(emulator->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Error 10, with the lines joined by a carriage return as the station shows them.
    EXPECT_EQ(errorOf([&] { operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)}); }),
              QStringLiteral("Kart Yazılamadı.\rHata : 10 — Kart okuyucu başka bir programın kullanımında"));
    EXPECT_TRUE(currentCard().empty());
    ::close(held);
    // Once the descriptor is closed, the same write goes through.
    operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)});
    EXPECT_FALSE(currentCard().empty()) << "the port is free again once the other program let go";
}

TEST_F(KeyTrailTest, TheReplyWaitIsASetting)
{
    emulator->stop();
    // The restarted emulator answers after 2500 ms. A BTLOCK_REPLY_TIMEOUT of 6000 ms lets the
    // write wait for it, and the scope guard removes the variable even when the check fails.
    startEmulator({"--slow", "2500"});
    ::setenv("BTLOCK_REPLY_TIMEOUT", "6000", 1);
    const auto restore = qScopeGuard([] { ::unsetenv("BTLOCK_REPLY_TIMEOUT"); });
    EXPECT_EQ(operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)}).lockNumber, 4101);
}

TEST_F(KeyTrailTest, ACardWhoseStayEndedIsOfferedForErasingAfterTheRead)
{
    const QString question = QStringLiteral("Kartın konaklaması bitmiş (ÇIKIŞ :%1 12:00).\r\nKart silinsin mi?")
                                 .arg(now.toString(QStringLiteral("dd.MM.yyyy")));
    // A card that ends today at 12:00.
    operations.writeManualCard({QStringLiteral("101"), now, QDateTime(now.date(), QTime(12, 0))});
    struct Read {
        const char* name;
        const char* setting;
        QTime at;
        bool asked;
    };
    // Erasing is offered only with the Cikista Kart Sil switch at 1 and a read after the card's
    // end: 13:00 with the switch off, 11:59 with it on, and 12:01 with it on.
    const Read reads[] = {{"switch off", "0", QTime(13, 0), false},
                          {"stay not ended", "1", QTime(11, 59), false},
                          {"checkout", "1", QTime(12, 1), true}};
    for (const Read& read : reads) {
        SCOPED_TRACE(read.name);
        SetParam(QStringLiteral("KapiKart"), QStringLiteral("Cikista Kart Sil"), QString::fromLatin1(read.setting));
        now = QDateTime(now.date(), read.at);
        user.clear();
        // The queued yes erases the card whenever the question is asked.
        user.answerConfirm(true);
        operations.readCard();
        EXPECT_EQ(user.texts(MessageKind::Question).contains(question), read.asked);
        EXPECT_EQ(user.texts(MessageKind::Info).contains(QStringLiteral("Kart Silindi!")), read.asked);
    }
    // After the checkout read the card is blank, error 8, and exactly one Kart Sil row exists.
    EXPECT_EQ(errorOf([&] { operations.readCard(); }),
              QStringLiteral("Kart Okunamadı.\rHata : 8 — Kart boş veya silinmiş"));
    EXPECT_EQ(count(QStringLiteral("ANAHTARLOG"), QStringLiteral("ISLEM='Kart Sil' AND SONUC=0")), 1);
}

} // namespace
} // namespace kb::cards::test
