// Card writes, reads, erases and card-number clears through the real library
// and a real encoder emulator, on the hotel database of the tests.
#include "CardsFixture.h"

#include "cards/CardData.h"
#include "cards/CardError.h"

#include "data/ParameterStore.h"

#include <QDir>
#include <QFile>

namespace kb::cards::test {
namespace {

using CardOperationsTest = CardsTest;

// Turns a CardError into its text so tests can compare messages with EXPECT_EQ. Success gives "(no
// error)", and any other exception type propagates.
QString errorOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const CardError& e) {
        return e.text();
    }
    return QStringLiteral("(no error)");
}

// Today's date from the test clock in yyMMdd, followed by the fixed HHmm that is passed in.
QString today(const QDateTime& now, const char* hhmm)
{
    return now.toString(QStringLiteral("yyMMdd")) + QLatin1String(hhmm);
}

// The room row is keyed "1205" while the guest's room is "1205S", so the write has to strip the S
// for the lookup and keep it on the card.
TEST_F(CardOperationsTest, GuestCardIsWrittenAndReadsBackTheSameRoomAndTimes)
{
    startEmulator();
    addRoom(QStringLiteral("1205"), 1205);
    addGuest({7, 1, QStringLiteral("1205S")});

    const WrittenCard written = operations.writeGuestCard(guestRow(7, 1));
    EXPECT_EQ(written.room, QStringLiteral("01205S")); // looked up as 1205, sent padded with its S
    EXPECT_EQ(written.lockNumber, 1205);
    EXPECT_EQ(written.start, today(now, "1400"));
    EXPECT_EQ(written.end, now.date().addDays(2).toString(QStringLiteral("yyMMdd")) + QStringLiteral("1200"));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList {QStringLiteral("Kart Yazma İşlemi Tamamlandı")});
    // The emulator's stored card must hold these fields in this order: the lock number twice,
    // issue 1, the padded room and zero-filled short and long fields.
    EXPECT_NE(currentCard().find("lock=1205\nlock-again=1205\nissue=1\nroom=01205S\nshort-field=0000\n"
                                 "long-field=00000000\n"),
              std::string::npos);

    // Clears the write's messages so that only the read's caption and text are checked below.
    user.clear();
    int refreshed = 0;
    // The callback passed to readCard runs once after a successful read. A failed read never calls
    // it, as shown further down.
    const ReadCard read = operations.readCard([&] { ++refreshed; });
    EXPECT_EQ(read.room, written.room);
    EXPECT_EQ(read.start, written.start);
    EXPECT_EQ(read.end, written.end);
    EXPECT_EQ(read.lockNumber, 1205);
    EXPECT_EQ(user.messageBoxCaptions(), QStringList {QStringLiteral("KART BİLGİLERİ ")});
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList {read.text});
    EXPECT_TRUE(read.text.startsWith(QStringLiteral("ODA NO :01205S\r\n============\r\nGİRİŞ :")));
    EXPECT_EQ(refreshed, 1);
}

// A manual card keeps its times as typed, even a start an hour in the past, and pads the room as a
// guest card does.
TEST_F(CardOperationsTest, ManualCardTakesTheRoomAndTimesAsTyped)
{
    startEmulator();
    addRoom(QStringLiteral("101"), 40101);
    const ManualCard card {QStringLiteral("101"), now.addSecs(-3600), now.addDays(1)};
    const WrittenCard written = operations.writeManualCard(card);
    EXPECT_EQ(written.room, QStringLiteral("000101"));
    EXPECT_EQ(written.start, now.addSecs(-3600).toString(QStringLiteral("yyMMddHHmm")));
    const ReadCard read = operations.readCard();
    EXPECT_EQ(read.room, QStringLiteral("000101"));
    EXPECT_EQ(read.start, written.start);
    EXPECT_EQ(read.end, written.end);
    EXPECT_EQ(read.lockNumber, 40101);
}

// The guest arrived two days ago and leaves today at 12:00, so only the time rule can refuse the
// card.
TEST_F(CardOperationsTest, GuestLeavingAtNoonGetsACardUntilElevenFiftyNine)
{
    startEmulator();
    addRoom(QStringLiteral("101"), 101);
    addGuest({3, 1, QStringLiteral("101"), QStringLiteral("I"), now.date().addDays(-2), now.date(), QTime(14, 0),
              QTime(12, 0)});

    now.setTime(QTime(12, 0));
    EXPECT_EQ(errorOf([&] { operations.writeGuestCard(guestRow(3, 1)); }),
              QStringLiteral("Çıkış Saati Şimdiki Saatten Önce Olamaz!"));
    // The refusal comes before the log line and before any encoder call, so neither the day's log
    // nor the card changes.
    EXPECT_TRUE(cardLog(now.date()).isEmpty()) << "a refused departure is not logged";
    EXPECT_TRUE(currentCard().empty());

    // At 11:59 the start is now's minute, since the 14:00 arrival was two days back, and the end
    // is today at 1200.
    now.setTime(QTime(11, 59));
    const WrittenCard written = operations.writeGuestCard(guestRow(3, 1));
    EXPECT_EQ(written.start, today(now, "1159"));
    EXPECT_EQ(written.end, today(now, "1200"));
}

// A name of six characters or more is sent unpadded and whole. On the read back, "BLOK-A-12" comes
// back as "BLOK-A".
TEST_F(CardOperationsTest, RoomsOfSixOrMoreCharactersGoUnchanged)
{
    startEmulator();
    addRoom(QStringLiteral("A-1205"), 7);
    addRoom(QStringLiteral("BLOK-A-12"), 8);
    EXPECT_EQ(operations.writeManualCard({QStringLiteral("A-1205"), now, now.addDays(1)}).room,
              QStringLiteral("A-1205"));
    EXPECT_EQ(operations.writeManualCard({QStringLiteral("BLOK-A-12"), now, now.addDays(1)}).room,
              QStringLiteral("BLOK-A-12"));
    EXPECT_NE(currentCard().find("room=BLOK-A-12\n"), std::string::npos);
    EXPECT_EQ(operations.readCard().room, QStringLiteral("BLOK-A")) << "the read buffer holds six characters";
}

// The third write fails at the encoder but still counts: three entries prove that each attempt is
// logged before the call. One file in Actions shows the day's writes share a single log file.
TEST_F(CardOperationsTest, EveryWriteOfTheDayIsLoggedInOneFileBeforeTheEncoderIsCalled)
{
    startEmulator();
    addRoom(QStringLiteral("101"), 101);
    operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)});
    operations.writeManualCard({QStringLiteral("101"), now, now.addDays(2)});
    // The temporary QFile creates an empty marker file and closes it at the end of the statement.
    // The emulator then answers as if no card were present.
    QFile(dir.filePath(QStringLiteral("cards/no-card"))).open(QIODevice::WriteOnly); // the card taken out
    EXPECT_EQ(errorOf([&] { operations.writeManualCard({QStringLiteral("101"), now, now.addDays(3)}); }),
              QStringLiteral("Kart Yazılamadı.\rHata : 2 — Okuyucuda kart yok"));

    EXPECT_EQ(cardLogEntries(now.date()), 3);
    const QString log = cardLog(now.date());
    EXPECT_TRUE(log.startsWith(QStringLiteral("[Liste]")));
    EXPECT_TRUE(log.contains(QStringLiteral("Kart Yaz. Oda:000101 Ci:") + cardTime(now) + QStringLiteral(" Co:")
                             + cardTime(now.addDays(3))));
    EXPECT_EQ(QDir(programFile(QStringLiteral("Actions"))).entryList(QDir::Files).size(), 1);
}

// A QVariant typed as QString but holding no value stands for a NULL lock number in an existing
// row.
struct LockCase {
    const char* name;
    QVariant lockNumber; // invalid: no row for the room
    const char* error;
};

class LockNumberTest : public CardsTest, public testing::WithParamInterface<LockCase> {};

// Each case must write exactly one log line and leave the emulator's card empty. A missing row and
// a NULL lock number give the same message, while "12A" and "12.5" are quoted back as not being
// numbers.
TEST_P(LockNumberTest, ThatIsNotAWholeNumberStopsAfterTheLogLineAndSendsNothing)
{
    const LockCase& c = GetParam();
    startEmulator();
    if (c.lockNumber.isValid())
        addRoom(QStringLiteral("305"), c.lockNumber);
    EXPECT_EQ(errorOf([&] { operations.writeManualCard({QStringLiteral("305"), now, now.addDays(1)}); }),
              QString::fromUtf8(c.error));
    EXPECT_EQ(cardLogEntries(now.date()), 1);
    EXPECT_TRUE(currentCard().empty()) << "something reached the encoder";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LockNumberTest,
    testing::Values(LockCase {"NoRow", QVariant(),
                              "305 odasına kart yazılamaz: kilit numarası girilmemiş.\rKilit numarasını Ayarlar "
                              "menüsündeki \"Kapı Kilit Oda Tanımları\" ekranında giriniz."},
                    LockCase {"NullLockNumber", QVariant(QMetaType::fromType<QString>()),
                              "305 odasına kart yazılamaz: kilit numarası girilmemiş.\rKilit numarasını Ayarlar "
                              "menüsündeki \"Kapı Kilit Oda Tanımları\" ekranında giriniz."},
                    LockCase {"Letters", QStringLiteral("12A"),
                              "305 odasına kart yazılamaz: kilit numarası '12A' bir sayı değil.\rKilit numarasını "
                              "Ayarlar menüsündeki \"Kapı Kilit Oda Tanımları\" ekranında giriniz."},
                    LockCase {"Fraction", QStringLiteral("12.5"),
                              "305 odasına kart yazılamaz: kilit numarası '12.5' bir sayı değil.\rKilit numarasını "
                              "Ayarlar menüsündeki \"Kapı Kilit Oda Tanımları\" ekranında giriniz."}),
    [](const testing::TestParamInfo<LockCase>& info) { return info.param.name; });

// The sector setting is converted to an integer before anything reaches the encoder, so "üç" stops
// the write with the conversion's own message.
TEST_F(CardOperationsTest, SectorThatIsNotAWholeNumberStopsTheWrite)
{
    startEmulator();
    addRoom(QStringLiteral("101"), 101);
    SetParam(QStringLiteral("KapiKart"), QStringLiteral("Sektor No"), QStringLiteral("üç"));
    EXPECT_EQ(errorOf([&] { operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)}); }),
              QStringLiteral("'üç' is not a valid integer value"));
    EXPECT_TRUE(currentCard().empty());
}

// With no sector configured, the first write stores "3" in CONFIG and writes sector=3 to the card.
TEST_F(CardOperationsTest, WriteFirstStoresSectorThree)
{
    startEmulator();
    addRoom(QStringLiteral("101"), 101);
    operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)});
    EXPECT_EQ(scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE KEYNAME='Sektor No'")).toString(),
              QStringLiteral("3"));
    EXPECT_NE(currentCard().find("sector=3\n"), std::string::npos);
}

// With no sector configured, a read stores sector "0" and a model value of "4", even though this
// read fails for lack of a card. errorOf only discards the expected error.
TEST_F(CardOperationsTest, ReadFirstStoresSectorZero)
{
    startEmulator({"--no-card"});
    errorOf([&] { operations.readCard(); });
    EXPECT_EQ(scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE KEYNAME='Sektor No'")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE KEYNAME LIKE 'BTLOCK Model%'")).toString(),
              QStringLiteral("4"));
}

// pause and unplugged default to false. code and meaning are the number and text expected after
// "Hata : " in the write error.
struct FaultCase {
    const char* name;
    std::vector<std::string> emulatorOptions;
    bool pause = false;         // the encoder stops answering
    bool unplugged = false;     // no device at the port
    int code;
    const char* meaning;
};

// Counts the guest carrying card 4455 and the lock row of room 101, joined with '|'. Equal strings
// before and after show the failed write touched neither table.
class EncoderFaultTest : public CardsTest, public testing::WithParamInterface<FaultCase> {
protected:
    // What the hotel tables hold, to prove that a failed write changed nothing.
    QString hotelRows()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM REZKISI WHERE MKARTNO='4455'")).toString()
            + QLatin1Char('|')
            + scalar(QStringLiteral("SELECT COUNT(*) FROM KAPIKILITODALAR WHERE LOCKNO='101'")).toString();
    }
};

// Unplugged points the encoder port variable at a path that does not exist instead of starting the
// emulator. The third setenv argument overwrites any earlier value.
TEST_P(EncoderFaultTest, GivesTheWriteErrorInBoundedTimeKeepsTheLogAndChangesNoRow)
{
    const FaultCase& c = GetParam();
    if (c.unplugged)
        ::setenv("BTLOCK_PORT_1", dir.filePath(QStringLiteral("no-such-port")).toLocal8Bit().constData(), 1);
    else
        startEmulator(c.emulatorOptions);
    if (c.pause)
        emulator->pause();
    addRoom(QStringLiteral("101"), 101);
    addGuest({9, 1, QStringLiteral("101"), QStringLiteral("I"), {}, {}, QTime(14, 0), QTime(12, 0),
              QStringLiteral("4455")});
    const QString before = hotelRows();

    const GuestRow guest = guestRow(9, 1);
    // The guest row is read before the call, so only writeGuestCard runs inside withinBound.
    const QString error = withinBound([&] { return errorOf([&] { operations.writeGuestCard(guest); }); });
    EXPECT_EQ(error, QStringLiteral("Kart Yazılamadı.\rHata : ") + QString::number(c.code) + QStringLiteral(" — ")
                         + QString::fromUtf8(c.meaning));
    EXPECT_EQ(cardLogEntries(now.date()), 1);
    EXPECT_EQ(hotelRows(), before);
    EXPECT_TRUE(user.texts(MessageKind::Info).isEmpty());
    // EXPECT failures do not return, so a paused emulator is always resumed here.
    if (c.pause)
        emulator->resume();
}

// Silent and TooSlow both map to the no-encoder code: a reply that comes too late is treated the
// same as no reply at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderFaultTest,
    testing::Values(FaultCase {"NoCard", {"--no-card"}, false, false, BTLOCK_ERR_NO_CARD, "Okuyucuda kart yok"},
                    FaultCase {"Garbage", {"--garbage"}, false, false, BTLOCK_ERR_BAD_REPLY,
                               "Kart okuyucudan bozuk cevap geldi"},
                    FaultCase {"Silent", {}, true, false, BTLOCK_ERR_NO_ENCODER,
                               "Kart okuyucu cevap vermiyor; açık ve bağlı mı?"},
                    FaultCase {"TooSlow", {"--slow", "3000"}, false, false, BTLOCK_ERR_NO_ENCODER,
                               "Kart okuyucu cevap vermiyor; açık ve bağlı mı?"},
                    FaultCase {"WrongPassword", {"--password", "baska"}, false, false, BTLOCK_ERR_BAD_PASSWORD,
                               "Kart bu otel şifresi ve sektörle açılmıyor"},
                    FaultCase {"Unplugged", {}, false, true, BTLOCK_ERR_PORT_OPEN,
                               "Kart okuyucunun portu açılamıyor; okuyucu takılı mı, port numarası doğru mu?"}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A failed read shows no message box and does not call the refresh callback.
TEST_F(CardOperationsTest, FailedReadShowsNothingAndDoesNotRefresh)
{
    startEmulator({"--no-card"});
    int refreshed = 0;
    const QString error = withinBound([&] { return errorOf([&] { operations.readCard([&] { ++refreshed; }); }); });
    EXPECT_EQ(error, QStringLiteral("Kart Okunamadı.\rHata : 2 — Okuyucuda kart yok"));
    EXPECT_TRUE(user.texts().isEmpty());
    EXPECT_EQ(refreshed, 0);
}

// Answering no makes eraseCard return false and leaves the card readable. Answering yes returns
// true, shows "Kart Silindi!", and the next read fails with code 8.
TEST_F(CardOperationsTest, EraseAsksFirstAndThenErasesTheCardOnTheEncoder)
{
    startEmulator();
    addRoom(QStringLiteral("101"), 101);
    operations.writeManualCard({QStringLiteral("101"), now, now.addDays(1)});
    user.clear();

    user.answerConfirm(false);
    EXPECT_FALSE(operations.eraseCard());
    EXPECT_EQ(user.texts(), QStringList {QStringLiteral("Kapı Kartı Silinecek?")});
    EXPECT_EQ(operations.readCard().room, QStringLiteral("000101")) << "answered no, the card stays";

    user.clear();
    user.answerConfirm(true);
    EXPECT_TRUE(operations.eraseCard());
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList {QStringLiteral("Kart Silindi!")});
    EXPECT_EQ(errorOf([&] { operations.readCard(); }),
              QStringLiteral("Kart Okunamadı.\rHata : 8 — Kart boş veya silinmiş"));
}

// AlreadyGiven skips the question. An erase with no card in the reader must throw and show
// nothing, rather than report success.
TEST_F(CardOperationsTest, EraseWithoutACardIsAnErrorNotASuccess)
{
    startEmulator({"--no-card"});
    EXPECT_EQ(errorOf([&] { operations.eraseCard(Confirmation::AlreadyGiven); }),
              QStringLiteral("Kart Silinemedi.\rHata : 2 — Okuyucuda kart yok"));
    EXPECT_TRUE(user.texts().isEmpty());
}

// No emulator is started, so clearing the card number works only on REZKISI. Guest 5/1 has no
// number, so the call returns false without asking.
TEST_F(CardOperationsTest, ClearingTheCardNumberAsksAndEmptiesOnlyThatGuest)
{
    addGuest({4, 1, QStringLiteral("201"), QStringLiteral("I"), {}, {}, QTime(14, 0), QTime(12, 0),
              QStringLiteral("1111")});
    addGuest({4, 2, QStringLiteral("201"), QStringLiteral("I"), {}, {}, QTime(14, 0), QTime(12, 0),
              QStringLiteral("2222")});
    addGuest({5, 1, QStringLiteral("202"), QStringLiteral("I"), {}, {}, QTime(14, 0), QTime(12, 0), QString()});
    int reopened = 0;
    const auto reopen = [&] { ++reopened; };

    EXPECT_FALSE(operations.clearCardNumber(guestRow(5, 1), Confirmation::Ask, reopen));
    EXPECT_TRUE(user.texts().isEmpty()) << "a guest without a card number is not asked about";

    user.answerConfirm(false);
    EXPECT_FALSE(operations.clearCardNumber(guestRow(4, 1), Confirmation::Ask, reopen));
    EXPECT_EQ(user.texts(), QStringList {QStringLiteral(
                                "Odanın Kart Numarası Silinecek,\r\nPOS Noktalarında Kullanılamayacak\r\nEmin misiniz?")});
    EXPECT_EQ(reopened, 0);

    // A yes answer empties only KNO 4, SIRA 1, calls the reopen callback once, and leaves SIRA 2's
    // 2222 in place. The final check shows every queued answer was used.
    user.answerConfirm(true);
    EXPECT_TRUE(operations.clearCardNumber(guestRow(4, 1), Confirmation::Ask, reopen));
    EXPECT_EQ(reopened, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MKARTNO FROM REZKISI WHERE KNO=4 AND SIRA=1")).toString(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT MKARTNO FROM REZKISI WHERE KNO=4 AND SIRA=2")).toString(),
              QStringLiteral("2222"));
    EXPECT_EQ(user.unansweredQuestions(), 0);
}

// A default-constructed EncoderLibrary is never bound. Writes still log first and then give the
// load error prefix, and reads give the same prefix.
TEST_F(CardOperationsTest, UnboundLibraryGivesTheLoadErrorInsteadOfACall)
{
    EncoderLibrary unbound;
    CardOperations withoutLibrary(unbound, [this] { return now; });
    addRoom(QStringLiteral("101"), 101);
    EXPECT_TRUE(errorOf([&] { withoutLibrary.writeManualCard({QStringLiteral("101"), now, now.addDays(1)}); })
                    .startsWith(QStringLiteral("btlock57L.dll yüklenemedi. ")));
    EXPECT_EQ(cardLogEntries(now.date()), 1) << "the attempt is logged before the call";
    EXPECT_TRUE(errorOf([&] { withoutLibrary.readCard(); }).startsWith(QStringLiteral("btlock57L.dll yüklenemedi. ")));

    // Binding a path that does not exist adds the system's reason after the prefix, so the message
    // is longer than the prefix alone.
    EncoderLibrary missing;
    const QString missingError = errorOf([&] { missing.bind(dir.filePath(QStringLiteral("nothing-here"))); });
    EXPECT_TRUE(missingError.startsWith(QStringLiteral("btlock57L.dll yüklenemedi. ")));
    EXPECT_GT(missingError.size(), QStringLiteral("btlock57L.dll yüklenemedi. ").size()) << "the system's reason";
}

// The library loads, but its symbols are looked up per call, so the read fails naming the first
// missing entry, Read_Guest_Card.
TEST_F(CardOperationsTest, LibraryWithoutTheEntriesIsBoundButNeverCalled)
{
    EncoderLibrary foreign;
    foreign.bind(QStringLiteral("libm.so.6")); // loads, but has no encoder entries
    CardOperations operationsOnForeign(foreign, [this] { return now; });
    EXPECT_EQ(errorOf([&] { operationsOnForeign.readCard(); }),
              QStringLiteral("btlock57L.dll yüklenemedi. Cannot resolve symbol \"Read_Guest_Card\""));
}

// No emulator is started. A wrong typed password returns false with the refusal message. The right
// one returns true with no message, because the password check is all this path needs to pass.
TEST_F(CardOperationsTest, AuthorisationCardStopsAfterTheSystemPassword)
{
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("GIZLI"));
    user.answerText(QStringLiteral("YANLIS"));
    EXPECT_FALSE(operations.readAuthorisationCard());
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList {QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")});
    user.clear();
    user.answerText(QStringLiteral("GIZLI"));
    EXPECT_TRUE(operations.readAuthorisationCard());
    EXPECT_TRUE(user.texts(MessageKind::Info).isEmpty());
}

} // namespace
} // namespace kb::cards::test
