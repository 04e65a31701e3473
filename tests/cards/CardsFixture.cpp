/*
 * Builds the shared card-test setup on top of the services fixture. The constructor adds agency 1
 * and the card station's tables, and binds the encoder library. The helpers add rooms with lock
 * numbers, and guests whose RES and REZKISI rows the station lists. The readers return the
 * emulator's card file and the day's card log. startEmulator must run before anything that talks
 * to port 1, since it sets BTLOCK_PORT_1, which the destructor removes again.
 */
#include "CardsFixture.h"

#include "cards/CardStationSchema.h"
#include "cards/GuestList.h"

#include "core/CodePage.h"
#include "core/ProgramFolder.h"
#include "data/SqlLiterals.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kb::cards::test {

namespace {

// Quoted as MM.dd.yyyy HH:mm. addGuest stores a time-only value as an hour on a fixed base day,
// and passes midnight when no time is given.
QString dateLiteral(const QDate& date, const QTime& time = QTime(0, 0))
{
    return QuotedSql(QDateTime(date, time).toString(QStringLiteral("MM.dd.yyyy HH:mm")));
}

} // namespace

CardsTest::CardsTest()
{
    exec(QStringLiteral("INSERT INTO ACENTA (ACENTAID, KODU, ADI) VALUES (1, N'WALKIN', N'Walk-in')"));
    EnsureCardStationSchema();
    encoder.bind(QStringLiteral(BTLOCK_LIBRARY_PATH));
    // Cleared last, so messages raised while setting up do not count in the tests' expectations.
    user.clear();
}

CardsTest::~CardsTest()
{
    ::unsetenv("BTLOCK_PORT_1");
    if (emulator)
        emulator->stop();
}

void CardsTest::startEmulator(std::vector<std::string> options)
{
    QDir(dir.path()).mkpath(QStringLiteral("cards"));
    // --dir goes first, ahead of the caller's own options such as --slow.
    options.insert(options.begin(), {"--dir", dir.filePath(QStringLiteral("cards")).toStdString()});
    emulator = std::make_unique<encoder::test::EmulatorProcess>(options);
    ::setenv("BTLOCK_PORT_1", emulator->device().c_str(), 1);
}

std::string CardsTest::currentCard() const
{
    // With no card file the stream fails to open and the result is empty, as the header promises.
    std::ifstream file(dir.filePath(QStringLiteral("cards/card.txt")).toStdString(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void CardsTest::addRoom(const QString& room, const QVariant& lockNumber)
{
    // The room fills both ODANO and KAPIKILITODANO, and a null lockNumber writes SQL NULL.
    exec(QStringLiteral("INSERT INTO KAPIKILITODALAR (ODANO, KAPIKILITODANO, LOCKNO) VALUES (%1, %1, %2)")
             .arg(QuotedSql(room), lockNumber.isNull() ? QStringLiteral("NULL") : QuotedSql(lockNumber.toString())));
}

void CardsTest::addGuest(const TestGuest& guest)
{
    const QDate arrival = guest.arrival.isValid() ? guest.arrival : now.date();
    const QDate departure = guest.departure.isValid() ? guest.departure : now.date().addDays(2);
    // Only the first guest of a reservation creates its RES row, so later siras share that row's
    // room and dates. Arrival defaults to today and departure to two days later.
    if (count(QStringLiteral("RES"), QStringLiteral("KNO=%1").arg(guest.kno)) == 0)
        exec(QStringLiteral("INSERT INTO RES (KNO, DURUM, ACENTAID, ODANO, ODA, SHARENO, KISI, CITARIHI, COUTTARIHI, "
                            "CISAATI, COSAATI, ANAHTAR) VALUES (%1, %2, 1, %3, 1, 0, 2, %4, %5, %6, %7, 2)")
                 .arg(guest.kno)
                 .arg(QuotedSql(guest.status), QuotedSql(guest.room), dateLiteral(arrival), dateLiteral(departure),
                      dateLiteral(QDate(1899, 12, 30), guest.arrivalTime),
                      dateLiteral(QDate(1899, 12, 30), guest.departureTime)));
    // REZKISIID is kno times 100 plus sira, and MID is kno times 10 plus sira: guest 7/2 gets 702
    // and 72.
    exec(QStringLiteral("INSERT INTO REZKISI (REZKISIID, KNO, SIRA, MID, AD, SOYAD, MKARTNO) "
                        "VALUES (%1, %2, %3, %4, N'Ayşe', N'Yılmaz', %5)")
             .arg(guest.kno * 100 + guest.sira)
             .arg(guest.kno)
             .arg(guest.sira)
             .arg(guest.kno * 10 + guest.sira)
             .arg(guest.cardNumber.isNull() ? QStringLiteral("NULL") : QuotedSql(guest.cardNumber)));
}

GuestRow CardsTest::guestRow(int kno, int sira)
{
    const std::optional<GuestRow> guest = FindListedGuest(kno, sira);
    // Throwing ends the test with an error when the station's list does not hold the guest.
    if (!guest)
        throw std::runtime_error("the guest is not in the list");
    return *guest;
}

QString CardsTest::cardLog(const QDate& day) const
{
    QFile file(programFile(QStringLiteral("Actions/BtLock_") + day.toString(QStringLiteral("yyMMdd"))
                           + QStringLiteral(".Log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return CodePage::decodeTextFile(file.readAll());
}

int CardsTest::cardLogEntries(const QDate& day) const
{
    // Counts the attempt line written before each write, so a failed write counts as well.
    return int(cardLog(day).count(QStringLiteral("Kart Yaz. Oda:")));
}

} // namespace kb::cards::test
