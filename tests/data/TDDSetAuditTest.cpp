/*
 * Tests that TDDSet writes one audit row into LOG after each successful insert, edit or delete, as
 * a single INSERT INTO LOG statement. The fixture creates LOG and a MISAFIR table holding one row
 * keyed 7, and sets the connection's user code. It hooks onWillExecute to collect every LOG
 * insert, so tests can compare both the exact statement text and the rows actually stored.
 * Messages go to the scripted user, so audit failures shown to the user can be counted. A last
 * test checks that auditDateLiteral picks its date form from the provider in the connection
 * string.
 */
#include "TestDatabase.h"
#include "core/ScriptedUserInterface.h"
#include "data/TDDSet.h"
#include "data/TDDSetAudit.h"
#include "data/dataset/DataSetError.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kb::data;
using kb::data::test::TestDatabase;

namespace {

class TDDSetAuditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.execOnFile(QStringLiteral(
            "CREATE TABLE LOG (LOGID INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, SAAT NVARCHAR(10), [USER] NVARCHAR(15), "
            "ISLEM NVARCHAR(25), [TABLE] NVARCHAR(50), KAYITNO NVARCHAR(50), DEGISIKLIK NVARCHAR(100), ICERIK1 NTEXT)"));
        base.exec(QStringLiteral("CREATE TABLE MISAFIR (KNO INTEGER NOT NULL PRIMARY KEY, ADI NVARCHAR(100), "
                                 "SIFRESI NVARCHAR(10), NOTU NTEXT, RESIM IMAGE)"));
        base.exec(QStringLiteral("INSERT INTO MISAFIR (KNO,ADI,SIFRESI,NOTU) VALUES (7,'Ayşe','1234','ilk')"));
        // This is longer than the 15-character USER column; the expected statements show it cut to
        // "RESEPSIYON1 (ON".
        base.db().eUserCode = QStringLiteral("RESEPSIYON1 (ONBURO-PC)");
        // Only statements beginning with INSERT INTO LOG are kept, so the table's own INSERT,
        // UPDATE and DELETE statements are ignored.
        base.db().onWillExecute = [this](Connection&, const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT INTO LOG")))
                logged << sql;
        };
        guests.setConnection(&base.db());
        guests.eTableName = QStringLiteral("MISAFIR");
        guests.open();
    }

    // The statement with its time of day replaced, to compare whole texts.
    QString withoutTime(const QString& sql) const
    {
        QString text = sql;
        // Only quoted groups of exactly two digits, colon, two digits, colon, two digits are
        // replaced.
        text.replace(QRegularExpression(QStringLiteral("'\\d\\d:\\d\\d:\\d\\d'")), QStringLiteral("'hh:mm:ss'"));
        return text;
    }

    // Month first, the same form auditDateLiteral gives for a non-Jet provider.
    QString today() const { return QDate::currentDate().toString(QStringLiteral("MM.dd.yyyy")); }

    int logRows() { return base.scalar(QStringLiteral("SELECT COUNT(*) FROM LOG")).toInt(); }

    TestDatabase base;
    kb::ScriptedUserInterface user;
    kb::ScopedUserInterface scope{user};
    TDDSet guests;
    QStringList logged;
};

// On insert, DEGISIKLIK is just "BP : ". ICERIK1 lists fields with their labels padded to a fixed
// width and separated by \r. The password is left out, and so are the unset NOTU and RESIM.
TEST_F(TDDSetAuditTest, InsertWritesTheRowWithEveryFieldButPasswordAndBlobs)
{
    guests.append();
    guests.fieldByName(QStringLiteral("KNO")).setValue(8);
    guests.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Mehmet"));
    guests.fieldByName(QStringLiteral("SIFRESI")).setValue(QStringLiteral("gizli"));
    guests.post();
    ASSERT_EQ(logged.size(), 1);
    // The text is compared whole, including the blank before 'MISAFIR'.
    EXPECT_EQ(withoutTime(logged[0]),
              QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES ('")
                  + today()
                  + QStringLiteral("','hh:mm:ss','RESEPSIYON1 (ON','EKLE', 'MISAFIR','8','BP : ','"
                                   "KNO         : 8\rADI         : Mehmet\r')"));
    EXPECT_EQ(logRows(), 1);
}

// For an edit, DEGISIKLIK lists each changed field as name:old->new followed by " / ". ICERIK1
// shows the changed field as old, a tab, --> and the new value.
TEST_F(TDDSetAuditTest, EditLogsOldAndNewValuesOfChangedFields)
{
    guests.edit();
    guests.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Ayşe Nur"));
    guests.post();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(withoutTime(logged[0]),
              QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES ('")
                  + today()
                  + QStringLiteral("','hh:mm:ss','RESEPSIYON1 (ON','YENILE', 'MISAFIR','7',"
                                   "'BP : ADI:Ayşe->Ayşe Nur / ','KNO         : 7\rADI         : Ayşe\t--> Ayşe Nur\r')"));
}

// Three edits: setting the same value, changing only the NTEXT field, and changing only the image
// field. None of them writes a log row, though the NTEXT change is still saved.
TEST_F(TDDSetAuditTest, EditsThatChangeNothingLoggedWriteNoRow)
{
    guests.edit();
    guests.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Ayşe"));
    guests.post();
    guests.edit();
    guests.fieldByName(QStringLiteral("NOTU")).setValue(QStringLiteral("uzun not"));
    guests.post();
    guests.edit();
    guests.fieldByName(QStringLiteral("RESIM")).setValue(QByteArray("\x89PNG", 4));
    guests.post();
    EXPECT_TRUE(logged.isEmpty());
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT NOTU FROM MISAFIR")).toString(), QStringLiteral("uzun not"));
    EXPECT_EQ(logRows(), 0);
}

// The apostrophe becomes a blank in the logged text. The 97-character value plus the prefix runs
// past 100, so DEGISIKLIK is cut to exactly 100 characters, matching its column width.
TEST_F(TDDSetAuditTest, QuotesBecomeBlanksAndLongTextsAreCut)
{
    guests.edit();
    guests.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("O'Neil ") + QString(90, QLatin1Char('x')));
    guests.post();
    ASSERT_EQ(logRows(), 1);
    const QString change = base.scalar(QStringLiteral("SELECT DEGISIKLIK FROM LOG")).toString();
    EXPECT_EQ(change.size(), 100);
    EXPECT_TRUE(change.startsWith(QStringLiteral("BP : ADI:Ayşe->O Neil xxx")));
    EXPECT_TRUE(base.scalar(QStringLiteral("SELECT ICERIK1 FROM LOG")).toString().contains(QStringLiteral("--> O Neil")));

    // On insert, a 16-character table name is cut to 15 and the 29-character key to 25; the delete
    // below keeps both whole.
    base.exec(QStringLiteral("CREATE TABLE KAPIKILITODALARI (KOD NVARCHAR(40) NOT NULL PRIMARY KEY)"));
    TDDSet locks;
    locks.setConnection(&base.db());
    locks.eTableName = QStringLiteral("KAPIKILITODALARI");
    locks.open();
    locks.append();
    locks.fieldByName(QStringLiteral("KOD")).setValue(QStringLiteral("Kilit'in uzun kodu 0123456789"));
    locks.post();
    auto lastRow = [&](const char* column) {
        // LOGID counts up, so ordering it descending puts the newest row first.
        return base.scalar(QStringLiteral("SELECT %1 FROM LOG ORDER BY LOGID DESC").arg(QLatin1String(column))).toString();
    };
    EXPECT_EQ(lastRow("[TABLE]"), QStringLiteral("KAPIKILITODALAR"));
    EXPECT_EQ(lastRow("KAYITNO"), QStringLiteral("Kilit in uzun kodu 012345"));
    locks.deleteRecord();
    EXPECT_EQ(lastRow("ISLEM"), QStringLiteral("SIL"));
    EXPECT_EQ(lastRow("[TABLE]"), QStringLiteral("KAPIKILITODALARI")) << "a delete keeps the names whole";
    EXPECT_EQ(lastRow("KAYITNO"), QStringLiteral("Kilit in uzun kodu 0123456789"));
}

// A delete logs "BD" as the change and lists every field except the password, with the image shown
// as (blob).
TEST_F(TDDSetAuditTest, DeleteLogsEveryDataFieldButThePassword)
{
    guests.deleteRecord();
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(withoutTime(logged[0]),
              QStringLiteral("INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES ('")
                  + today()
                  + QStringLiteral("','hh:mm:ss','RESEPSIYON1 (ON','SIL', 'MISAFIR','7','BD','KNO         : 7\r"
                                   "ADI         : Ayşe\rNOTU        : ilk\rRESIM       : (blob)\r')"));
}

// An empty user code switches off audit rows for both the edit and the delete.
TEST_F(TDDSetAuditTest, NoUserTagNoRows)
{
    base.db().eUserCode.clear();
    guests.edit();
    guests.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Zeynep"));
    guests.post();
    guests.deleteRecord();
    EXPECT_EQ(logRows(), 0);
}

// With LOG dropped, the audit insert fails. post does not throw; one message starting "Log
// Kaydedilemedi; " and carrying the provider's text is shown, and the edited row stays saved.
TEST_F(TDDSetAuditTest, ALogFailureIsShownAndTheChangeStays)
{
    base.exec(QStringLiteral("DROP TABLE LOG"));
    guests.edit();
    guests.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Zeynep"));
    guests.post();
    ASSERT_EQ(user.texts().size(), 1);
    EXPECT_TRUE(user.texts()[0].startsWith(QStringLiteral("Log Kaydedilemedi; "))) << user.texts()[0].toStdString();
    EXPECT_TRUE(user.texts()[0].contains(QStringLiteral("LOG")));
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT ADI FROM MISAFIR")).toString(), QStringLiteral("Zeynep"));
}

TEST_F(TDDSetAuditTest, AChangeThatFailsIsNotLogged)
{
    // The row is removed through a second connection, so the edit and the delete each throw
    // DataSetError. No log row and no message follow. cancel leaves edit state before the delete
    // is tried.
    base.connectAnother()->execute(QStringLiteral("DELETE FROM MISAFIR"));
    guests.edit();
    guests.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Zeynep"));
    EXPECT_THROW(guests.post(), DataSetError);
    guests.cancel();
    EXPECT_THROW(guests.deleteRecord(), DataSetError);
    EXPECT_EQ(logRows(), 0);
    EXPECT_TRUE(user.texts().isEmpty());
}

// An SQLOLEDB connection string gives a quoted month-first date. A Jet provider gives DATEVALUE
// around the current locale's short date, so that expectation is built from QLocale rather than
// written out.
TEST(TDDSetAuditDate, JetGetsDateValueOfTheShortDate)
{
    const QDate day(2026, 3, 5);
    EXPECT_EQ(auditDateLiteral(QStringLiteral("Provider=SQLOLEDB;Data Source=SRV"), day), QStringLiteral("'03.05.2026'"));
    EXPECT_EQ(auditDateLiteral(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\ZENVARO.MDB"), day),
              QStringLiteral("DATEVALUE('") + QLocale().toString(day, QLocale::ShortFormat) + QStringLiteral("')"));
}

} // namespace
