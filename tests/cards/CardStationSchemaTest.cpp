// The card station's tables and view on a fresh database, on a second start and
// on a lock table of the older layout; the guest list's SELECT on the view.
#include "ServicesFixture.h"

#include "cards/CardStationSchema.h"
#include "cards/GuestList.h"

#include "data/ParameterStore.h"
#include "data/TDDSet.h"

namespace kb::cards {
namespace {

// Rooms and CONFIG markers on the services fixture's database. "1205S" checks that a room with a
// letter gets a lock row like any other.
class CardStationSchemaTest : public kb::test::ServicesTest {
protected:
    void addRooms()
    {
        exec(QStringLiteral("INSERT INTO ODALAR (ODANO, KAT) VALUES (N'101', 1)"));
        exec(QStringLiteral("INSERT INTO ODALAR (ODANO, KAT) VALUES (N'102', 1)"));
        exec(QStringLiteral("INSERT INTO ODALAR (ODANO, KAT) VALUES (N'1205S', 12)"));
    }

    // Reads one done marker from the KaleKilit section of CONFIG. The value is the stored string,
    // "1" once a step has run.
    QString marker(const QString& key)
    {
        return scalar(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='KaleKilit' AND KEYNAME='%1'")
                          .arg(key))
            .toString();
    }
};

// On a fresh database each room gets a lock row whose KAPIKILITODANO equals ODANO and whose LOCKNO
// is NULL, and both markers become "1". The statement log must show no ALTER of KAPIKILITODALAR
// and no DAINO copy.
TEST_F(CardStationSchemaTest, FreshDatabaseGetsOneLockRowPerRoomWithoutLockNumbers)
{
    addRooms();
    recordStatements();
    EnsureCardStationSchema();
    EXPECT_EQ(count(QStringLiteral("KAPIKILITODALAR")), 3);
    EXPECT_EQ(count(QStringLiteral("KAPIKILITODALAR"), QStringLiteral("KAPIKILITODANO=ODANO AND LOCKNO IS NULL")), 3);
    EXPECT_EQ(marker(QStringLiteral("KAPIKILITODALAR Tablosu Olusturuldu")), QStringLiteral("1"));
    EXPECT_EQ(marker(QStringLiteral("KAPIKILITODALAR Veri Duzenle")), QStringLiteral("1"));
    for (const QString& statement : statements())
        EXPECT_FALSE(statement.startsWith(QStringLiteral("ALTER TABLE KAPIKILITODALAR"))
                     || statement.contains(QStringLiteral("LOCKNO=DAINO")))
            << "the table made here has no DAINO to move: " << statement.toStdString();
    EXPECT_TRUE(user.events().isEmpty()) << "a fresh start greets the operator with no error";
    EXPECT_EQ(count(QStringLiteral("ANAHTARLOG")), 0);
    EXPECT_EQ(count(QStringLiteral("ANAHTAR")), 0);
    // Two inserts give ANAHTARLOGID 2, showing the key is generated. A second row for room 101
    // must fail.
    exec(QStringLiteral("INSERT INTO ANAHTARLOG (KNO, ODANO, EKHAK1, KAYDEDEN) VALUES (5, N'101', 1, N'S')"));
    exec(QStringLiteral("INSERT INTO ANAHTARLOG (KNO, ODANO, EKHAK1, KAYDEDEN) VALUES (6, N'102', 0, N'S')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(ANAHTARLOGID) FROM ANAHTARLOG")).toInt(), 2) << "an identity key";
    EXPECT_ANY_THROW(exec(QStringLiteral("INSERT INTO KAPIKILITODALAR (ODANO) VALUES (N'101')")))
        << "ODANO is the primary key";
}

// Deleting room 102's lock row and running again must not bring it back: the markers stop the fill
// and the migration, and the only statements touching them are CONFIG reads.
TEST_F(CardStationSchemaTest, SecondStartCreatesAndMigratesNothing)
{
    addRooms();
    EnsureCardStationSchema();
    exec(QStringLiteral("DELETE FROM KAPIKILITODALAR WHERE ODANO='102'"));
    recordStatements();
    EnsureCardStationSchema();
    for (const QString& statement : statements()) {
        if (statement.contains(QStringLiteral("CONFIG")))
            continue; // the done markers are read
        EXPECT_FALSE(statement.contains(QStringLiteral("KAPIKILITODALAR"))) << statement.toStdString();
        EXPECT_FALSE(statement.contains(QStringLiteral("CREATE"))) << statement.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("KAPIKILITODALAR")), 2);
}

// A table with DAINO is built by hand and only the creation marker is set, so the data step still
// runs. It copies 4101 into LOCKNO, drops DAINO and sets its own marker.
TEST_F(CardStationSchemaTest, OlderLayoutMovesItsDainoIntoLockno)
{
    exec(QStringLiteral("CREATE TABLE KAPIKILITODALAR (ODANO nvarchar(10) NOT NULL PRIMARY KEY, "
                        "KAPIKILITODANO nvarchar(10) NULL, DAINO nvarchar(20) NULL)"));
    exec(QStringLiteral("INSERT INTO KAPIKILITODALAR VALUES (N'101', N'101', N'4101')"));
    SetParam(QStringLiteral("KaleKilit"), QStringLiteral("KAPIKILITODALAR Tablosu Olusturuldu"), QStringLiteral("1"));
    EnsureCardStationSchema();
    EXPECT_EQ(scalar(QStringLiteral("SELECT LOCKNO FROM KAPIKILITODALAR WHERE ODANO='101'")).toString(),
              QStringLiteral("4101"));
    EXPECT_ANY_THROW(exec(QStringLiteral("SELECT DAINO FROM KAPIKILITODALAR")));
    EXPECT_EQ(marker(QStringLiteral("KAPIKILITODALAR Veri Duzenle")), QStringLiteral("1"));
}

TEST_F(CardStationSchemaTest, GuestListShowsTheTickedStatusesOfRoomHoldingReservations)
{
    EnsureCardStationSchema();
    exec(QStringLiteral("INSERT INTO ACENTA (ACENTAID, KODU) VALUES (1, N'WALKIN')"));
    const QString res = QStringLiteral(
        "INSERT INTO RES (KNO, DURUM, ACENTAID, ODANO, ODA, SHARENO, CITARIHI, COUTTARIHI) "
        "VALUES (%1, N'%2', 1, %3, %4, %5, '06.15.2026', '06.17.2026')");
    exec(res.arg(1).arg(QStringLiteral("R"), QStringLiteral("N'101'")).arg(1).arg(0));
    exec(res.arg(2).arg(QStringLiteral("I"), QStringLiteral("N'102'")).arg(1).arg(0));
    exec(res.arg(3).arg(QStringLiteral("I"), QStringLiteral("N'102'")).arg(0).arg(2));  // sharing 2's room
    exec(res.arg(4).arg(QStringLiteral("I"), QStringLiteral("N'103'")).arg(0).arg(0));  // neither a room nor a share
    exec(res.arg(5).arg(QStringLiteral("I"), QStringLiteral("N''")).arg(1).arg(0));     // no room yet
    exec(res.arg(6).arg(QStringLiteral("O"), QStringLiteral("N'104'")).arg(1).arg(0));  // left
    for (int kno = 1; kno <= 6; ++kno)
        exec(QStringLiteral("INSERT INTO REZKISI (REZKISIID, KNO, SIRA, AD, SOYAD) VALUES (%1, %1, 1, N'Ali', N'Kaya')")
                 .arg(kno));

    struct Case {
        GuestStatuses statuses;
        QList<qlonglong> knos;
    };
    // The first flag selects Z and R and the second selects I, so 4, 5 and 6 never appear. Both
    // flags off gives an empty list. KNOs are sorted because the query orders by DURUM and ODANO.
    for (const Case& c : {Case {{true, false}, {1}}, Case {{false, true}, {2, 3}}, Case {{true, true}, {1, 2, 3}},
                          Case {{false, false}, {}}}) {
        data::TDDSet list;
        ApplyGuestListQuery(list, c.statuses);
        list.open();
        QList<qlonglong> knos;
        for (list.first(); !list.eof(); list.next())
            knos << list.fieldByName(QStringLiteral("KNO")).asInteger();
        std::sort(knos.begin(), knos.end());
        EXPECT_EQ(knos, c.knos) << list.commandText().toStdString();
    }

    data::TDDSet list;
    ApplyGuestListQuery(list, {true, false});
    EXPECT_EQ(list.buildSelect(),
              QStringLiteral("SELECT ") + GuestListColumns
                  + QStringLiteral(" FROM [VWFO_REZKISI] WHERE ( ( DURUM IN('Z','R') AND ISNULL(ODANO,'')<>'' AND "
                                   "( ODA>0 OR (ODA=0 AND SHARENO>0)) ) ) ORDER BY DURUM DESC,ODANO "));
    list.open();
    // ADI joins AD and SOYAD with a space. For this row CITARIHI2 comes out one day before the
    // stored 15 June arrival.
    EXPECT_EQ(list.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Ali Kaya"));
    EXPECT_EQ(list.fieldByName(QStringLiteral("CITARIHI2")).asDateTime().date(), QDate(2026, 6, 14));
}

} // namespace
} // namespace kb::cards
