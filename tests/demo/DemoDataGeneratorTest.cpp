/*
 * Checks what the demo data generator writes into a hotel database that the creation script has
 * just built. The tests cover row counts against the returned DemoCounts, guest numbering,
 * reservation states around a fixed day, suite room numbers, the card station's view and list
 * query over the result, repeatability by seed and the all-or-nothing write. Each test gets its
 * own ScriptedHotelDatabase through the DemoData fixture, and generate builds a new
 * DemoDataGenerator on that database's engine for every call. dump reads eight tables in a fixed
 * order so that two whole databases can be compared as string lists.
 */
#include "ScriptDatabase.h"

#include "demo/DemoDataGenerator.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <map>

using namespace kb::demo;
using namespace kb::demo::test;

namespace {

// A fixed day instead of the clock, so the date checks below give the same answer on every run.
const QDate kToday(2026, 3, 5);

DemoOptions options(int rooms, int reservations, std::uint32_t seed)
{
    DemoOptions o;
    o.rooms = rooms;
    o.reservations = reservations;
    o.seed = seed;
    o.today = kToday;
    return o;
}

// Reads the first column of the first row as an int; scalar throws when the query yields no row at
// all.
int count(kb::db::Engine& db, const QString& sql) { return scalar(db, sql).toInt(); }

// The guest view as the card station makes it, and the station's list query.
const char* const kGuestView =
    " CREATE VIEW VWFO_REZKISI AS \r\n"
    " SELECT     dbo.REZKISI.REZKISIID, dbo.REZKISI.SIRA, dbo.REZKISI.KNO, dbo.REZKISI.MID, dbo.REZKISI.KLIMITI,"
    " dbo.RES.CITARIHI AS KCIN, dbo.RES.COUTTARIHI AS KCO,"
    " ISNULL(dbo.REZKISI.KLIMITI, 0) - (SELECT SUM(BORC) FROM dbo.FOLYOISL WHERE FOLYONO = dbo.REZKISI.KNO"
    " AND KISINO = CAST(ISNULL(dbo.REZKISI.SIRA, N'1') AS NVARCHAR)) AS BAKIYE,"
    " dbo.REZKISI.MKARTNO, dbo.RES.DURUM, dbo.RES.KISI, dbo.RES.ODANO, dbo.ACENTA.KODU, dbo.RES.CITARIHI,"
    " dbo.RES.COUTTARIHI, dbo.REZKISI.CI AS GELDI, dbo.REZKISI.CO AS AYRILDI,"
    " ISNULL(dbo.REZKISI.AD, '') + ' ' + ISNULL(dbo.REZKISI.SOYAD, '') AS ADI, dbo.RES.CISAATI, dbo.RES.COSAATI,"
    " dbo.RES.SHARENO, dbo.RES.ODA, dbo.RES.ANAHTAR"
    " FROM dbo.REZKISI INNER JOIN dbo.RES ON dbo.REZKISI.KNO = dbo.RES.KNO"
    " INNER JOIN dbo.ACENTA ON dbo.RES.ACENTAID = dbo.ACENTA.ACENTAID"
    " WHERE (dbo.RES.DURUM IN ('R', 'I')) AND (ISNULL(dbo.RES.ODANO, N'') <> N'')";

// Accepts state Z besides R and I, and needs ODA above zero or, with ODA at zero, SHARENO above
// zero. The test expects every generated guest to pass, so each generated reservation must carry a
// room number and meet this clause as well as the view's own filter.
const char* const kGuestList =
    "SELECT TOP 1000 KNO,MID,ADI,ODANO,CITARIHI,COUTTARIHI,CISAATI,COSAATI,MKARTNO,SIRA,"
    "DATEADD(DAY,-1,CITARIHI) AS CITARIHI2,DATEADD(MINUTE,-30,GETDATE()) AS SAAT,ANAHTAR FROM [VWFO_REZKISI]"
    " WHERE ( ( DURUM IN('Z','R','I') AND ISNULL(ODANO,'')<>'' AND ( ODA>0 OR (ODA=0 AND SHARENO>0)) ) )"
    " ORDER BY DURUM DESC,ODANO ";

QStringList dump(kb::db::Engine& db)
{
    QStringList all;
    // Every query but OTEL's has an ORDER BY, so equal data always gives equal lists; OTEL holds a
    // single row after a run, as the first test checks.
    for (const char* query : {"SELECT * FROM OTEL", "SELECT * FROM ODALAR ORDER BY ODANO", "SELECT * FROM ACENTA ORDER BY ACENTAID",
                              "SELECT * FROM RES ORDER BY KNO", "SELECT * FROM REZKISI ORDER BY REZKISIID",
                              "SELECT * FROM FOLYOISL ORDER BY FOLYOISLID", "SELECT * FROM DOVIZ ORDER BY KODU",
                              "SELECT * FROM DOVIZISL ORDER BY KODU, TARIH"})
        all += rows(db, QString::fromLatin1(query));
    return all;
}

class DemoData : public testing::Test {
protected:
    DemoCounts generate(int rooms, int reservations, std::uint32_t seed)
    {
        // A new generator per call; a second call in the same test meets the rows of the first,
        // which RefusesAHotelThatAlreadyHasRooms relies on.
        return DemoDataGenerator(database_.engine()).generate(options(rooms, reservations, seed));
    }

    kb::db::Engine& db() { return database_.engine(); }

    // Built with the default name for each test, so every test starts from a freshly scripted
    // database.
    ScriptedHotelDatabase database_;
};

TEST_F(DemoData, WritesTheNumbersAskedFor)
{
    // Rooms and reservations are asked for exactly; guests, folio lines and rates are drawn, so
    // their expected counts come from the returned DemoCounts.
    const DemoCounts counts = generate(45, 70, 7);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM ODALAR"), 45);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM RES"), 70);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM REZKISI"), counts.guests);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM FOLYOISL"), counts.folioLines);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM OTEL"), 1);
    EXPECT_EQ(rows(db(), "SELECT KODU FROM DOVIZ ORDER BY KODU"), QStringList({"EUR", "TL", "USD"}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM DOVIZISL"), counts.rates);
    EXPECT_GT(counts.folioLines, 0);
    EXPECT_GT(counts.rates, 0);
}

TEST_F(DemoData, EveryReservationHasItsGuestsNumberedFromOne)
{
    generate(30, 50, 3);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM RES WHERE KNO NOT IN (SELECT KNO FROM REZKISI)"), 0);

    std::map<int, std::vector<int>> sequences;
    // Collects each reservation's SIRA values in ascending order; rows come back as tab-joined
    // columns, so section picks column 0 (KNO) and column 1 (SIRA).
    for (const QString& row : rows(db(), "SELECT KNO, SIRA FROM REZKISI ORDER BY KNO, SIRA"))
        sequences[row.section(u'\t', 0, 0).toInt()].push_back(row.section(u'\t', 1, 1).toInt());
    for (const QString& row : rows(db(), "SELECT KNO, KISI FROM RES")) {
        const int reservation = row.section(u'\t', 0, 0).toInt();
        const std::vector<int>& numbers = sequences[reservation];
        // The number of REZKISI rows must equal the reservation's KISI, and ASSERT stops the test
        // here so the loop never reads past a short list; for KISI 3 the list must be exactly 1,
        // 2, 3.
        ASSERT_EQ(static_cast<int>(numbers.size()), row.section(u'\t', 1, 1).toInt()) << reservation;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], static_cast<int>(i) + 1) << reservation;
    }
}

TEST_F(DemoData, ReservationsAreExpectedOrInHouseAroundToday)
{
    generate(30, 60, 11);
    EXPECT_EQ(rows(db(), "SELECT DISTINCT DURUM FROM RES ORDER BY DURUM"), QStringList({"I", "R"}));

    const kb::db::ExecResult result = db().execute(QStringLiteral("SELECT DURUM, CITARIHI, COUTTARIHI FROM RES"));
    ASSERT_TRUE(result.cursor);
    while (result.cursor->next()) {
        const QDate arrival = result.cursor->value(1).toDateTime().date();
        const QDate departure = result.cursor->value(2).toDateTime().date();
        // In-house (I) means arrived on or before today and leaving after it, so the stay covers
        // today; expected (R) means arriving today or later.
        if (result.cursor->value(0).toString() == "I") {
            EXPECT_LE(arrival, kToday);
            EXPECT_LT(kToday, departure);
        } else {
            EXPECT_GE(arrival, kToday);
        }
    }
    // Card numbers go only to guests of in-house reservations, and at least one such guest must
    // have one.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM REZKISI INNER JOIN RES ON REZKISI.KNO = RES.KNO "
                          "WHERE RES.DURUM = 'R' AND REZKISI.MKARTNO IS NOT NULL"),
              0);
    EXPECT_GT(count(db(), "SELECT COUNT(*) FROM REZKISI WHERE MKARTNO IS NOT NULL"), 0);
    // Folio lines exist only for in-house reservations.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO NOT IN (SELECT KNO FROM RES WHERE DURUM = 'I')"), 0);
}

TEST_F(DemoData, SomeRoomsAreSuites)
{
    generate(25, 10, 1);
    // With 25 rooms, 101 to 120 fill the first floor and 201 to 205 the second; suites sit fifth
    // and fifteenth on a floor, so 205S is the second floor's only suite.
    EXPECT_EQ(rows(db(), "SELECT ODANO FROM ODALAR WHERE ODANO LIKE '%S' ORDER BY ODANO"), QStringList({"105S", "115S", "205S"}));
}

TEST_F(DemoData, TheCardStationsGuestListShowsTheGuests)
{
    const DemoCounts counts = generate(20, 30, 5);
    // The view is created on the generated database so the station's own query runs against it
    // unchanged.
    db().execute(QString::fromLatin1(kGuestView));

    const kb::db::ExecResult result = db().execute(QString::fromLatin1(kGuestList));
    ASSERT_TRUE(result.cursor);
    int listed = 0;
    while (result.cursor->next()) {
        ++listed;
        EXPECT_FALSE(result.cursor->value(2).toString().trimmed().isEmpty());   // ADI
        EXPECT_FALSE(result.cursor->value(3).toString().isEmpty());             // ODANO
        EXPECT_EQ(result.cursor->value(6).toDateTime().date(), QDate(1899, 12, 30));  // CISAATI: a time of day
    }
    // Every REZKISI row must appear once in the list.
    EXPECT_EQ(listed, counts.guests);
    // Evaluates the view's computed columns, including the folio subquery behind BAKIYE, which the
    // list query does not select.
    EXPECT_NO_THROW(db().execute(QStringLiteral("SELECT BAKIYE, KODU, GELDI, AYRILDI FROM VWFO_REZKISI")));
}

TEST_F(DemoData, TheSameSeedGivesTheSameDataAndAnotherSeedOther)
{
    generate(20, 25, 42);
    // Each ScriptedHotelDatabase has its own embedded server folder, so the three runs cannot see
    // each other's rows.
    ScriptedHotelDatabase same(QStringLiteral("SAMESEED"));
    DemoDataGenerator(same.engine()).generate(options(20, 25, 42));
    ScriptedHotelDatabase other(QStringLiteral("OTHERSEED"));
    DemoDataGenerator(other.engine()).generate(options(20, 25, 43));

    const QStringList data = dump(db());
    EXPECT_EQ(dump(same.engine()), data);
    // Seed 43 must change at least one row somewhere in the eight dumped tables.
    EXPECT_NE(dump(other.engine()), data);
}

TEST_F(DemoData, RefusesAHotelThatAlreadyHasRooms)
{
    generate(10, 5, 1);
    const QStringList before = dump(db());
    // The rooms of the first run make the second refuse, and the unchanged dump shows the refusal
    // leaves no row behind.
    EXPECT_THROW(generate(10, 5, 2), DemoDataError);
    EXPECT_EQ(dump(db()), before);
}

TEST_F(DemoData, KeepsTheHotelRowAndCurrenciesTheProgramMadeAtStart)
{
    db().execute(QStringLiteral("INSERT INTO OTEL (OTEL,ODASAYI,KISISAYI,UNVAN) VALUES ('BEYAZ KOSK',12,24,'BEYAZ KOSK OTEL')"));
    db().execute(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES ('TL','TURK LIRASI')"));
    // Existing rows are not counted in DemoCounts: no hotel row is added, and with TL already
    // present only two currencies are written, where a bare database ends with three.
    const DemoCounts counts = generate(10, 5, 1);
    EXPECT_EQ(counts.hotelRows, 0);
    EXPECT_EQ(counts.currencies, 2);
    EXPECT_EQ(rows(db(), "SELECT OTEL FROM OTEL"), QStringList{"BEYAZ KOSK"});
}

// One transaction: a statement that fails late leaves no row of the run.
TEST_F(DemoData, AFailureWritesNothing)
{
    // Without DOVIZISL the run fails when it writes rates, and the rows it wrote before that must
    // be rolled back.
    db().execute(QStringLiteral("DROP TABLE DOVIZISL"));
    EXPECT_THROW(generate(10, 5, 1), kb::db::SqlError);
    // A second connection sees only committed data, so zero counts there show that the transaction
    // was rolled back rather than left open on the fixture's connection.
    auto fresh = database_.connectAgain();
    EXPECT_EQ(count(*fresh, "SELECT COUNT(*) FROM ODALAR"), 0);
    EXPECT_EQ(count(*fresh, "SELECT COUNT(*) FROM RES"), 0);
    EXPECT_EQ(count(*fresh, "SELECT COUNT(*) FROM DOVIZ"), 0);
}

} // namespace
