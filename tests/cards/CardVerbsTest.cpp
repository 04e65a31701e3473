// kartbas-cli's guests and card verbs as scripts use them: real processes on a
// program folder of their own, a real encoder emulator on port 1.
#include "EmulatorProcess.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace kb::cards {
namespace {

// What one kartbas-cli run returned: its exit status and both output streams, decoded as UTF-8.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Each test gets its own temporary program folder and an emulator that keeps its card files in the
// folder's cards subfolder. The constructor builds the hotel through the CLI's own upgrade and sql
// verbs, so every test starts from the same two rooms and two guests.
class CardVerbsTest : public ::testing::Test {
protected:
    CardVerbsTest()
    {
        // The cards folder has to exist before the emulator is pointed at it with --dir.
        QDir(dir.path()).mkpath(QStringLiteral("cards"));
        emulator = std::make_unique<encoder::test::EmulatorProcess>(
            std::vector<std::string> {"--dir", dir.filePath(QStringLiteral("cards")).toStdString()});
        // The first login of the fresh database makes S; then a hotel of two rooms.
        run({QStringLiteral("upgrade")});
        // The departure date as a quoted MM.dd.yyyy SQL literal, used for both reservations below
        // and checked again when cards are read back.
        const QString leaving = QStringLiteral("'") + departure.toString(QStringLiteral("MM.dd.yyyy")) + QLatin1Char('\'');
        sql(QStringLiteral("INSERT INTO ODALAR (ODANO) VALUES (N'112') INSERT INTO ODALAR (ODANO) VALUES (N'1205') "
                           "INSERT INTO ACENTA (ACENTAID, KODU) VALUES (1, N'WALKIN')"));
        // Reservation 1004 is in house (DURUM I) in room 112 and leaves on the departure day.
        // Reservation 1009 (DURUM R) is for suite 1205S and arrives and leaves on that day. The
        // hour columns carry only a time of day on a fixed base day: 14:00 in and 13:00 out.
        sql(QStringLiteral("INSERT INTO RES (KNO, DURUM, ACENTAID, ODANO, ODA, SHARENO, CITARIHI, COUTTARIHI, CISAATI, "
                           "COSAATI, ANAHTAR) VALUES (1004, N'I', 1, N'112', 1, 0, '01.01.2020', %1, '12.30.1899 14:00', "
                           "'12.30.1899 13:00', 1) "
                           "INSERT INTO RES (KNO, DURUM, ACENTAID, ODANO, ODA, SHARENO, CITARIHI, COUTTARIHI, CISAATI, "
                           "COSAATI, ANAHTAR) VALUES (1009, N'R', 1, N'1205S', 1, 0, %1, %1, '12.30.1899 14:00', "
                           "'12.30.1899 13:00', 1)")
                .arg(leaving));
        // Guest 1004/1 carries card number 778899, which the guest list must mask and clear-number
        // must remove; guest 1009/1 has none.
        sql(QStringLiteral("INSERT INTO REZKISI (REZKISIID, KNO, SIRA, MID, AD, SOYAD, MKARTNO) "
                           "VALUES (1, 1004, 1, 5005, N'Serkan', N'Bulut', N'778899') "
                           "INSERT INTO REZKISI (REZKISIID, KNO, SIRA, MID, AD, SOYAD) "
                           "VALUES (2, 1009, 1, 5011, N'Fatma', N'Kurt')"));
    }

    // Stopped here, before the members are destroyed and the temporary folder the emulator writes
    // into is removed.
    ~CardVerbsTest() override { emulator->stop(); }

    // Extra holds variables to set (or to override) for this run.
    CliRun run(const QStringList& args, const QMap<QString, QString>& extra = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Every run sees the same folder, an empty login password, port 1 mapped to the emulator's
        // device and a UTF-8 C locale, so output text compares byte for byte. The entries in extra
        // are applied after these and can override any of them.
        environment.insert(QStringLiteral("KARTBAS_PROGRAM_DIR"), dir.path());
        environment.insert(QStringLiteral("KARTBAS_PASSWORD"), QString());
        environment.insert(QStringLiteral("BTLOCK_PORT_1"), QString::fromStdString(emulator->device()));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        for (auto variable = extra.begin(); variable != extra.end(); ++variable)
            environment.insert(variable.key(), variable.value());
        process.setProcessEnvironment(environment);
        // Every run logs in as user S, ahead of the test's own arguments.
        process.start(QStringLiteral(KARTBAS_CLI), QStringList {QStringLiteral("--user"), QStringLiteral("S")} + args);
        // Closing standard input means any question the CLI asks reads end of input instead of
        // waiting, which is what the tests call having no terminal to answer.
        process.closeWriteChannel();
        // An EXPECT rather than an ASSERT, so a run that hangs past sixty seconds is recorded as a
        // failure yet still returns whatever it printed.
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    void sql(const QString& text)
    {
        const CliRun done = run({QStringLiteral("sql"), text});
        // An ASSERT inside this helper returns only from sql, not from the calling test. A failed
        // statement shows its standard error, but the test carries on.
        ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    }

    QString cardNumberOfGuest()
    {
        // The sql verb prints a header line and then the value, so while the number is set the
        // result reads MKARTNO, newline, 778899, newline.
        return run({QStringLiteral("sql"), QStringLiteral("SELECT MKARTNO FROM REZKISI WHERE KNO=1004 AND SIRA=1")})
            .out;
    }

    QTemporaryDir dir;
    std::unique_ptr<encoder::test::EmulatorProcess> emulator;
    // Two days from today, so guest cards end in the future whenever the suite runs.
    const QDate departure = QDate::currentDate().addDays(2);
};

// Formats a date and hour the way card read prints them: dd.MM.yyyy, a space, then the time.
QString readTime(const QDate& date, const char* time)
{
    return date.toString(QStringLiteral("dd.MM.yyyy ")) + QLatin1String(time);
}

TEST_F(CardVerbsTest, GuestsListTheStationsListWithCardNumbersMasked)
{
    const CliRun inHouse = run({QStringLiteral("guests"), QStringLiteral("--in-house")});
    ASSERT_EQ(inHouse.exitCode, 0) << inHouse.err.toStdString();
    // Skipping empty parts drops the trailing newline, so the header plus the single in-house
    // guest gives two lines.
    const QStringList lines = inHouse.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << inHouse.out.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("KNO\tMID\tADI\tODANO\tCITARIHI\tCOUTTARIHI\tCISAATI\tCOSAATI\tMKARTNO\tSIRA\t"
                                          "CITARIHI2\tSAAT\tANAHTAR"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("1004\t5005\tSerkan Bulut\t112\t2020-01-01 00:00:00\t")));
    // The card number 778899 shows as six asterisks, followed by SIRA 1 and a CITARIHI2 one day
    // before the arrival.
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("\t******\t1\t2019-12-31 00:00:00\t")));

    // Without a flag only reservations are listed, so 1009 appears and in-house 1004 does not.
    EXPECT_TRUE(run({QStringLiteral("guests")}).out.contains(QStringLiteral("\n1009\t"))) << "reservations by default";
    EXPECT_FALSE(run({QStringLiteral("guests")}).out.contains(QStringLiteral("\n1004\t")));
    const CliRun both = run({QStringLiteral("guests"), QStringLiteral("--reservations"), QStringLiteral("--in-house")});
    // Both flags give the header and both guests: three newline-terminated lines.
    EXPECT_EQ(both.out.count(QLatin1Char('\n')), 3);
    // An option the verb does not know ends with status 2, which is kept apart from the status 1
    // of a refused operation.
    EXPECT_EQ(run({QStringLiteral("guests"), QStringLiteral("--all")}).exitCode, 2);
}

TEST_F(CardVerbsTest, GuestCardWrittenByTheCommandReadsBackTheSameRoomAndTimes)
{
    run({QStringLiteral("guests")}); // the station's tables, as at its start
    // Lock number 1112 on room 112 is what the read-back shows as KART NO.
    sql(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO='1112' WHERE ODANO='112'"));
    const CliRun write = run({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--kno"),
                              QStringLiteral("1004"), QStringLiteral("--sira"), QStringLiteral("1")});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_EQ(write.out, QStringLiteral("Kart Yazma İşlemi Tamamlandı\n"));

    const CliRun read = run({QStringLiteral("card"), QStringLiteral("read")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QStringList lines = read.out.split(QLatin1Char('\n'));
    // Seven parts: six printed lines plus the empty one after the final newline, laid out as the
    // next test pins in full.
    ASSERT_EQ(lines.size(), 7) << read.out.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("ODA NO :000112"));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("GİRİŞ :") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy "))))
        << "an in-house guest's card starts now";
    // The end is the departure day at the reservation's 13:00 checkout hour.
    EXPECT_EQ(lines.at(3), QStringLiteral("ÇIKIŞ :") + readTime(departure, "13:00"));
    EXPECT_EQ(lines.at(5), QStringLiteral("KART NO : 1112"));
}

TEST_F(CardVerbsTest, HandWrittenCardReadsBackAndSuitesAreLookedUpWithoutTheirS)
{
    run({QStringLiteral("guests")});
    // The lock number goes on room 1205, without the S, yet the card below is written for 1205S.
    sql(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO=N'77' WHERE ODANO='1205'"));
    const QString from = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:05");
    const QString to = departure.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T11:30");
    const CliRun write = run({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--room"),
                              QStringLiteral("1205S"), QStringLiteral("--from"), from, QStringLiteral("--to"), to});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    const CliRun read = run({QStringLiteral("card"), QStringLiteral("read")});
    // The room keeps its S and is padded to six characters, 01205S. The hand-entered times come
    // back to the minute.
    EXPECT_EQ(read.out, QStringLiteral("ODA NO :01205S\n============\nGİRİŞ :") + readTime(QDate::currentDate(), "00:05")
                            + QStringLiteral("\nÇIKIŞ :") + readTime(departure, "11:30")
                            + QStringLiteral("\n============\nKART NO : 77\n"));
    // Joining every matching log name would show any second file; exactly one is expected, named
    // for today as yyMMdd.
    const QString log = QDir(dir.filePath(QStringLiteral("Actions")))
                            .entryList({QStringLiteral("BtLock_*.Log")}, QDir::Files)
                            .join(QLatin1Char(','));
    EXPECT_EQ(log, QStringLiteral("BtLock_") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))
                       + QStringLiteral(".Log"));
}

TEST_F(CardVerbsTest, RefusalsGoToStandardErrorWithStatusOne)
{
    run({QStringLiteral("guests")});
    // Room 112 has no lock number yet, so the write is refused with status 1, the reason goes to
    // standard error, and nothing goes to standard output.
    const CliRun noLock = run({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--kno"),
                               QStringLiteral("1004"), QStringLiteral("--sira"), QStringLiteral("1")});
    EXPECT_EQ(noLock.exitCode, 1);
    EXPECT_EQ(noLock.err, QStringLiteral("112 odasına kart yazılamaz: kilit numarası girilmemiş.\nKilit numarasını "
                                         "Ayarlar menüsündeki \"Kapı Kilit Oda Tanımları\" ekranında giriniz.\n"));
    EXPECT_TRUE(noLock.out.isEmpty());

    const CliRun unknown = run({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--kno"),
                                QStringLiteral("4"), QStringLiteral("--sira"), QStringLiteral("1")});
    // A reservation number that is not listed is refused the same way.
    EXPECT_EQ(unknown.exitCode, 1);

    EXPECT_EQ(run({QStringLiteral("card"), QStringLiteral("erase")}).out, QStringLiteral("Kart Silindi!\n"));
    const CliRun blank = run({QStringLiteral("card"), QStringLiteral("read")});
    EXPECT_EQ(blank.exitCode, 1);
    // After an erase the card reads as blank, reported as error 8 with status 1.
    EXPECT_EQ(blank.err, QStringLiteral("Kart Okunamadı.\nHata : 8 — Kart boş veya silinmiş\n"));

    // A --from that is not a date-time is a usage error, status 2, like the unknown card verb
    // below.
    EXPECT_EQ(run({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--room"), QStringLiteral("112"),
                   QStringLiteral("--from"), QStringLiteral("yesterday"), QStringLiteral("--to"),
                   QStringLiteral("2030-01-01T12:00")})
                  .exitCode,
              2);
    EXPECT_EQ(run({QStringLiteral("card"), QStringLiteral("burn")}).exitCode, 2);
}

TEST_F(CardVerbsTest, CardNumberIsClearedOnlyWithYes)
{
    const QStringList clear = {QStringLiteral("card"), QStringLiteral("clear-number"), QStringLiteral("--kno"),
                               QStringLiteral("1004"), QStringLiteral("--sira"), QStringLiteral("1")};
    // Without --yes the CLI has to ask, and with standard input closed the question goes
    // unanswered: status 1, and the number is kept.
    const CliRun unanswered = run(clear);
    EXPECT_EQ(unanswered.exitCode, 1) << "no terminal to answer the question";
    EXPECT_EQ(cardNumberOfGuest(), QStringLiteral("MKARTNO\n778899\n"));

    const CliRun cleared = run(clear + QStringList {QStringLiteral("--yes")});
    EXPECT_EQ(cleared.exitCode, 0) << cleared.err.toStdString();
    // Once the number is cleared the value line is empty, leaving the header and two newlines.
    EXPECT_EQ(cardNumberOfGuest(), QStringLiteral("MKARTNO\n\n"));
}

// Arguments for a hand-entered card: the room, its start and its end.
QStringList manualWrite(const QString& room, const QString& from, const QString& to)
{
    return {QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--room"), room,
            QStringLiteral("--from"), from, QStringLiteral("--to"), to};
}

// The CLI's --from/--to form, yyyy-MM-ddTHH:mm, for example the departure day followed by T11:30.
QString cliTime(const QDate& date, const char* time)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + QLatin1String(time);
}

TEST_F(CardVerbsTest, HandWrittenCardNeedsTheManualCardPassword)
{
    run({QStringLiteral("guests")});
    sql(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO=N'1112' WHERE ODANO='112'"));
    // Setting the manual card password through the CLI's param verb, under section Sistem, puts
    // hand-written cards behind it.
    ASSERT_EQ(run({QStringLiteral("param"), QStringLiteral("set"), QStringLiteral("Sistem"),
                   QStringLiteral("Manuel Kart Sifresi"), QStringLiteral("GIZLI")})
                  .exitCode,
              0);
    const QStringList write = manualWrite(QStringLiteral("112"), cliTime(QDate::currentDate(), "00:05"),
                                          cliTime(departure, "11:30"));
    struct Attempt {
        const char* name;
        std::optional<QString> password; // nullopt: the variable unset, and no terminal to ask on
        int exitCode;
    };
    // The attempts run in order and only the last one is right, so the card file must be missing
    // after each of the first three and present after the fourth.
    const Attempt attempts[] = {{"none", std::nullopt, 1}, {"wrong", QStringLiteral("YANLIS"), 1},
                                {"empty", QString(), 1}, {"right", QStringLiteral("GIZLI"), 0}};
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        QMap<QString, QString> environment;
        // An empty password is still set in the environment, and it is refused like a wrong one.
        if (attempt.password)
            environment.insert(QStringLiteral("KARTBAS_MANUAL_PASSWORD"), *attempt.password);
        const CliRun done = run(write, environment);
        EXPECT_EQ(done.exitCode, attempt.exitCode) << done.err.toStdString();
        const bool written = QFile::exists(dir.filePath(QStringLiteral("cards/card.txt")));
        EXPECT_EQ(written, attempt.exitCode == 0) << "the card file";
        if (attempt.exitCode != 0)
            EXPECT_EQ(done.err, QStringLiteral("Kart yazılmadı: \"Manuel Kart Sifresi\" doğru girilmedi.\n"));
    }
    // keys only answers once KARTBAS_SYSTEM_PASSWORD is given, here as empty. Its trail holds
    // exactly one Kart Yaz MANUAL row, so the refused attempts leave no trail row.
    const QString log =
        run({QStringLiteral("keys")}, {{QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), QString()}}).out;
    EXPECT_EQ(log.count(QStringLiteral("Kart Yaz MANUAL")), 1) << log.toStdString();
    QDir actions(dir.filePath(QStringLiteral("Actions")));
    QFile day(actions.filePath(QStringLiteral("BtLock_") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))
                               + QStringLiteral(".Log")));
    ASSERT_TRUE(day.open(QIODevice::ReadOnly));
    // The day's card log instead records each of the three refusals, with user S.
    EXPECT_EQ(QString::fromLatin1(day.readAll()).count(QStringLiteral("Manuel Kart Sifresi Reddedildi. Kullanici:S")), 3);
}

TEST_F(CardVerbsTest, CardsThatCouldNeverOpenAreRefused)
{
    run({QStringLiteral("guests")});
    sql(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO=N'1112' WHERE ODANO='112'"));
    // A start at 15:00 after an end at 11:30 on the same day is refused before anything is
    // written.
    const CliRun backwards =
        run(manualWrite(QStringLiteral("112"), cliTime(departure, "15:00"), cliTime(departure, "11:30")));
    EXPECT_EQ(backwards.exitCode, 1);
    EXPECT_EQ(backwards.err, QStringLiteral("Kartın başlangıcı (%1 15:00) bitişinden (%1 11:30) önce olmalı; kart "
                                            "yazılmadı.\n")
                                 .arg(departure.toString(QStringLiteral("dd.MM.yyyy"))));
    // A sixteen-character room number is refused as well, and no card file appears.
    const CliRun longRoom = run(manualWrite(QStringLiteral("1234567890123456"), cliTime(QDate::currentDate(), "00:05"),
                                            cliTime(departure, "11:30")));
    EXPECT_EQ(longRoom.exitCode, 1);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("cards/card.txt"))));
}

TEST_F(CardVerbsTest, KeysPrintsTheTrailNewestFirstAfterTheSystemPassword)
{
    run({QStringLiteral("guests")});
    sql(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO=N'1112' WHERE ODANO='112'"));
    const QStringList guestCard = {QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--kno"),
                                   QStringLiteral("1004"), QStringLiteral("--sira"), QStringLiteral("1")};
    // Write, erase, write: three trail rows, the second write being guest 1004's second key.
    ASSERT_EQ(run(guestCard).exitCode, 0);
    ASSERT_EQ(run({QStringLiteral("card"), QStringLiteral("erase")}).exitCode, 0);
    ASSERT_EQ(run(guestCard).exitCode, 0);

    // keys refuses with status 1 when the system password is neither in the environment nor
    // answerable on a terminal.
    EXPECT_EQ(run({QStringLiteral("keys")}).exitCode, 1) << "no system password, no terminal";
    const QMap<QString, QString> password = {{QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), QString()}};
    const CliRun all = run({QStringLiteral("keys")}, password);
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    const QStringList lines = all.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header plus three rows, newest first.
    ASSERT_EQ(lines.size(), 4) << all.out.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("ANAHTARLOGID\tKNO\tODANO\tCOUTTARIH\tCOUTSAAT\tURETIMNO\tANAHTARNO\tISLEM\t"
                                          "SONUC\tKAYDEDEN\tKAYITTARIH\tVERNO"));
    // Row 3 is the second write: URETIMNO 2, lock 1112, result 0, written by S.
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("3\t1004\t112\t"))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("\t2\t1112\tKart Yaz OTO\t0\tS\t"))) << "the second key";
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("\tkartbas-cli 0.1")));
    // The erase row has no KNO and no room.
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("2\t\t\t")));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral("\tKart Sil\t0\tS\t")));

    const CliRun one = run({QStringLiteral("keys"), QStringLiteral("--kno"), QStringLiteral("1004")}, password);
    // Filtered by reservation 1004, the erase drops out, leaving the header and the two write
    // rows.
    EXPECT_EQ(one.out.count(QLatin1Char('\n')), 3);
    // A reservation number that is not a number is a usage error, status 2.
    EXPECT_EQ(run({QStringLiteral("keys"), QStringLiteral("--kno"), QStringLiteral("x")}, password).exitCode, 2);
    // The guest list's last column ends with 2, the two keys made for 1004.
    EXPECT_TRUE(run({QStringLiteral("guests"), QStringLiteral("--in-house")})
                    .out.contains(QStringLiteral("\t2\n")))
        << "the list's Anahtar Sayısı";
}

TEST_F(CardVerbsTest, APortHeldByAnotherProgramIsRefusedAsInUse)
{
    // The port is opened and locked exclusively, the way another program would hold it, and
    // released only after the CLI has run.
    const int held = ::open(emulator->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const CliRun read = run({QStringLiteral("card"), QStringLiteral("read")});
    ::close(held);
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_EQ(read.err, QStringLiteral("Kart Okunamadı.\nHata : 10 — Kart okuyucu başka bir programın kullanımında\n"));
}

TEST(DemoHotelCardsTest, ASuiteOfTheDemoHotelGetsACard)
{
    // A standalone test with its own folder and emulator: the demo hotel built with seed 7 must
    // contain a suite guest who can be given a card.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("cards"));
    encoder::test::EmulatorProcess emulator(
        std::vector<std::string> {"--dir", folder.filePath(QStringLiteral("cards")).toStdString()});
    // Runs as user S like the fixture's run, but waits up to 120 seconds, and returns the status
    // with standard output and standard error merged.
    const auto cli = [&](const QStringList& args) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KARTBAS_PROGRAM_DIR"), folder.path());
        environment.insert(QStringLiteral("KARTBAS_PASSWORD"), QString());
        environment.insert(QStringLiteral("BTLOCK_PORT_1"), QString::fromStdString(emulator.device()));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KARTBAS_CLI), QStringList {QStringLiteral("--user"), QStringLiteral("S")} + args);
        process.waitForFinished(120000);
        return std::pair {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
    };
    ASSERT_EQ(cli({QStringLiteral("demo-db"), QStringLiteral("--seed"), QStringLiteral("7")}).first, 0);
    const auto [listed, guests] = cli({QStringLiteral("guests"), QStringLiteral("--reservations"),
                                       QStringLiteral("--in-house")});
    ASSERT_EQ(listed, 0) << guests.toStdString();
    QString kno;
    QString sira;
    const QDate tomorrow = QDate::currentDate().addDays(1);
    // mid(1) skips the header. The header's column order puts ODANO in column 3, COUTTARIHI in
    // column 5 and SIRA in column 9.
    for (const QString& line : guests.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1)) {
        const QStringList columns = line.split(QLatin1Char('\t'));
        // COUTTARIHI is printed as yyyy-MM-dd followed by a time, so its first ten characters are
        // the date.
        const QDate leaving = QDate::fromString(columns.value(5).left(10), QStringLiteral("yyyy-MM-dd"));
        // The first suite guest, in a room ending in S, who leaves tomorrow or later is taken.
        if (columns.value(3).endsWith(QLatin1Char('S')) && leaving >= tomorrow) {
            kno = columns.at(0);
            sira = columns.at(9);
            break;
        }
    }
    ASSERT_FALSE(kno.isEmpty()) << "the demo hotel has a suite guest staying past today";
    const auto [written, text] = cli({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--kno"), kno,
                                      QStringLiteral("--sira"), sira});
    EXPECT_EQ(written, 0) << text.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("cards/card.txt"))));
}

} // namespace
} // namespace kb::cards
