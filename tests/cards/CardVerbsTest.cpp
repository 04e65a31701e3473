// kartbas-cli's guests and card verbs as scripts use them: real processes on a
// program folder of their own, a real encoder emulator on port 1.
#include "EmulatorProcess.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace kb::cards {
namespace {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class CardVerbsTest : public ::testing::Test {
protected:
    CardVerbsTest()
    {
        QDir(dir.path()).mkpath(QStringLiteral("cards"));
        emulator = std::make_unique<encoder::test::EmulatorProcess>(
            std::vector<std::string> {"--dir", dir.filePath(QStringLiteral("cards")).toStdString()});
        // The first login of the fresh database makes S; then a hotel of two rooms.
        run({QStringLiteral("upgrade")});
        const QString leaving = QStringLiteral("'") + departure.toString(QStringLiteral("MM.dd.yyyy")) + QLatin1Char('\'');
        sql(QStringLiteral("INSERT INTO ODALAR (ODANO) VALUES (N'112') INSERT INTO ODALAR (ODANO) VALUES (N'1205') "
                           "INSERT INTO ACENTA (ACENTAID, KODU) VALUES (1, N'WALKIN')"));
        sql(QStringLiteral("INSERT INTO RES (KNO, DURUM, ACENTAID, ODANO, ODA, SHARENO, CITARIHI, COUTTARIHI, CISAATI, "
                           "COSAATI, ANAHTAR) VALUES (1004, N'I', 1, N'112', 1, 0, '01.01.2020', %1, '12.30.1899 14:00', "
                           "'12.30.1899 13:00', 1) "
                           "INSERT INTO RES (KNO, DURUM, ACENTAID, ODANO, ODA, SHARENO, CITARIHI, COUTTARIHI, CISAATI, "
                           "COSAATI, ANAHTAR) VALUES (1009, N'R', 1, N'1205S', 1, 0, %1, %1, '12.30.1899 14:00', "
                           "'12.30.1899 13:00', 1)")
                .arg(leaving));
        sql(QStringLiteral("INSERT INTO REZKISI (REZKISIID, KNO, SIRA, MID, AD, SOYAD, MKARTNO) "
                           "VALUES (1, 1004, 1, 5005, N'Serkan', N'Bulut', N'778899') "
                           "INSERT INTO REZKISI (REZKISIID, KNO, SIRA, MID, AD, SOYAD) "
                           "VALUES (2, 1009, 1, 5011, N'Fatma', N'Kurt')"));
    }

    ~CardVerbsTest() override { emulator->stop(); }

    CliRun run(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KARTBAS_PROGRAM_DIR"), dir.path());
        environment.insert(QStringLiteral("KARTBAS_PASSWORD"), QString());
        environment.insert(QStringLiteral("BTLOCK_PORT_1"), QString::fromStdString(emulator->device()));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KARTBAS_CLI), QStringList {QStringLiteral("--user"), QStringLiteral("S")} + args);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    void sql(const QString& text)
    {
        const CliRun done = run({QStringLiteral("sql"), text});
        ASSERT_EQ(done.exitCode, 0) << done.err.toStdString();
    }

    QString cardNumberOfGuest()
    {
        return run({QStringLiteral("sql"), QStringLiteral("SELECT MKARTNO FROM REZKISI WHERE KNO=1004 AND SIRA=1")})
            .out;
    }

    QTemporaryDir dir;
    std::unique_ptr<encoder::test::EmulatorProcess> emulator;
    const QDate departure = QDate::currentDate().addDays(2);
};

QString readTime(const QDate& date, const char* time)
{
    return date.toString(QStringLiteral("dd.MM.yyyy ")) + QLatin1String(time);
}

TEST_F(CardVerbsTest, GuestsListTheStationsListWithCardNumbersMasked)
{
    const CliRun inHouse = run({QStringLiteral("guests"), QStringLiteral("--in-house")});
    ASSERT_EQ(inHouse.exitCode, 0) << inHouse.err.toStdString();
    const QStringList lines = inHouse.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << inHouse.out.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("KNO\tMID\tADI\tODANO\tCITARIHI\tCOUTTARIHI\tCISAATI\tCOSAATI\tMKARTNO\tSIRA\t"
                                          "CITARIHI2\tSAAT\tANAHTAR"));
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("1004\t5005\tSerkan Bulut\t112\t2020-01-01 00:00:00\t")));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("\t******\t1\t2019-12-31 00:00:00\t")));

    EXPECT_TRUE(run({QStringLiteral("guests")}).out.contains(QStringLiteral("\n1009\t"))) << "reservations by default";
    EXPECT_FALSE(run({QStringLiteral("guests")}).out.contains(QStringLiteral("\n1004\t")));
    const CliRun both = run({QStringLiteral("guests"), QStringLiteral("--reservations"), QStringLiteral("--in-house")});
    EXPECT_EQ(both.out.count(QLatin1Char('\n')), 3);
    EXPECT_EQ(run({QStringLiteral("guests"), QStringLiteral("--all")}).exitCode, 2);
}

TEST_F(CardVerbsTest, GuestCardWrittenByTheCommandReadsBackTheSameRoomAndTimes)
{
    run({QStringLiteral("guests")}); // the station's tables, as at its start
    sql(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO='1112' WHERE ODANO='112'"));
    const CliRun write = run({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--kno"),
                              QStringLiteral("1004"), QStringLiteral("--sira"), QStringLiteral("1")});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_EQ(write.out, QStringLiteral("Kart Yazma İşlemi Tamamlandı\n"));

    const CliRun read = run({QStringLiteral("card"), QStringLiteral("read")});
    ASSERT_EQ(read.exitCode, 0) << read.err.toStdString();
    const QStringList lines = read.out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 7) << read.out.toStdString();
    EXPECT_EQ(lines.at(0), QStringLiteral("ODA NO :000112"));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("GİRİŞ :") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy "))))
        << "an in-house guest's card starts now";
    EXPECT_EQ(lines.at(3), QStringLiteral("ÇIKIŞ :") + readTime(departure, "13:00"));
    EXPECT_EQ(lines.at(5), QStringLiteral("KART NO : 1112"));
}

TEST_F(CardVerbsTest, HandWrittenCardReadsBackAndSuitesAreLookedUpWithoutTheirS)
{
    run({QStringLiteral("guests")});
    sql(QStringLiteral("UPDATE KAPIKILITODALAR SET LOCKNO=N'77' WHERE ODANO='1205'"));
    const QString from = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:05");
    const QString to = departure.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T11:30");
    const CliRun write = run({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--room"),
                              QStringLiteral("1205S"), QStringLiteral("--from"), from, QStringLiteral("--to"), to});
    ASSERT_EQ(write.exitCode, 0) << write.err.toStdString();
    const CliRun read = run({QStringLiteral("card"), QStringLiteral("read")});
    EXPECT_EQ(read.out, QStringLiteral("ODA NO :01205S\n============\nGİRİŞ :") + readTime(QDate::currentDate(), "00:05")
                            + QStringLiteral("\nÇIKIŞ :") + readTime(departure, "11:30")
                            + QStringLiteral("\n============\nKART NO : 77\n"));
    const QString log = QDir(dir.filePath(QStringLiteral("Actions")))
                            .entryList({QStringLiteral("BtLock_*.Log")}, QDir::Files)
                            .join(QLatin1Char(','));
    EXPECT_EQ(log, QStringLiteral("BtLock_") + QDate::currentDate().toString(QStringLiteral("yyMMdd"))
                       + QStringLiteral(".Log"));
}

TEST_F(CardVerbsTest, RefusalsGoToStandardErrorWithStatusOne)
{
    run({QStringLiteral("guests")});
    const CliRun noLock = run({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--kno"),
                               QStringLiteral("1004"), QStringLiteral("--sira"), QStringLiteral("1")});
    EXPECT_EQ(noLock.exitCode, 1);
    EXPECT_EQ(noLock.err, QStringLiteral("'' is not a valid integer value\n"));
    EXPECT_TRUE(noLock.out.isEmpty());

    const CliRun unknown = run({QStringLiteral("card"), QStringLiteral("write"), QStringLiteral("--kno"),
                                QStringLiteral("4"), QStringLiteral("--sira"), QStringLiteral("1")});
    EXPECT_EQ(unknown.exitCode, 1);

    EXPECT_EQ(run({QStringLiteral("card"), QStringLiteral("erase")}).out, QStringLiteral("Kart Silindi!\n"));
    const CliRun blank = run({QStringLiteral("card"), QStringLiteral("read")});
    EXPECT_EQ(blank.exitCode, 1);
    EXPECT_EQ(blank.err, QStringLiteral("Kart Okunamadı.\nHata : 8\n"));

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
    const CliRun unanswered = run(clear);
    EXPECT_EQ(unanswered.exitCode, 1) << "no terminal to answer the question";
    EXPECT_EQ(cardNumberOfGuest(), QStringLiteral("MKARTNO\n778899\n"));

    const CliRun cleared = run(clear + QStringList {QStringLiteral("--yes")});
    EXPECT_EQ(cleared.exitCode, 0) << cleared.err.toStdString();
    EXPECT_EQ(cardNumberOfGuest(), QStringLiteral("MKARTNO\n\n"));
}

} // namespace
} // namespace kb::cards
