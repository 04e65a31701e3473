/*
 * Checks the database creation script in two ways: first as text, split into batches at GO lines,
 * and then by running it on an embedded server. The text tests pin the placeholder names and the
 * CREATE DATABASE and USE statements to the first two batches. They also check that the first GO
 * comes early and that the script ends on a GO line. The running tests check which tables exist,
 * how keys are numbered, and that statements the program sends run without error. Each test builds
 * its own server or database, so no test depends on another's rows.
 */
#include "ScriptDatabase.h"

#include "data/SqlScript.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kb::demo::test;

namespace {

// Each of these must appear exactly once in sysobjects after the script runs, and must answer a
// SELECT.
const QStringList kScriptTables = {
    "CONFIG", "LOG", "SAYACLAR", "PTARIH", "USER", "USERD", "OTEL", "DOVIZ", "DOVIZISL", "SUBELER",
    "DEPO", "MESAJ", "CARI", "REHBER", "ACENTA", "ODALAR", "RES", "REZKISI", "FOLYOISL",
};

// The program makes these itself; the script must leave them to it.
const QStringList kProgramTables = {
    "ERISIM", "FORMLAR", "FORMDETAY", "TDMENU", "TDCONNSTR", "KAPIKILITODALAR", "ANAHTARLOG", "ANAHTAR",
    "LOGLISTESI", "VWFO_REZKISI", "LANGSENT", "LANGSENTD", "LANGCODE",
};

TEST(CreationScriptText, OnlyTheFirstBatchesCreateAndOpenTheDatabaseAndNameThePlaceholders)
{
    const QStringList batches = kb::data::splitSqlBatches(readSourceFile(QStringLiteral("db/DB/dbscript.sql")));
    // The checks below read batch 1 and loop from batch 2, so with three or fewer batches the test
    // stops here rather than index out of range or check nothing.
    ASSERT_GT(batches.size(), 2);
    EXPECT_TRUE(batches.first().contains(QStringLiteral("CREATE DATABASE [OTELADI]")));
    // The doubled backslash is C++ escaping, so the text sought is DATADIR\OTELADI_Data.MDF.
    EXPECT_TRUE(batches.first().contains(QStringLiteral("DATADIR\\OTELADI_Data.MDF")));
    EXPECT_EQ(batches.at(1).trimmed(), QStringLiteral("USE [OTELADI]"));
    // From the third batch on, no batch may name the placeholders, create a database or switch to
    // another one.
    for (int index = 2; index < batches.size(); ++index) {
        // Prints the whole offending batch with any failure in this iteration.
        SCOPED_TRACE(batches.at(index).toStdString());
        EXPECT_FALSE(batches.at(index).contains(QStringLiteral("OTELADI")));
        EXPECT_FALSE(batches.at(index).contains(QStringLiteral("DATADIR")));
        EXPECT_FALSE(batches.at(index).contains(QStringLiteral("CREATE DATABASE"), Qt::CaseInsensitive));
        // MultilineOption lets ^ match at every line start, so a USE on any line counts. The \s
        // after USE keeps a line starting with USER from matching.
        EXPECT_FALSE(batches.at(index).contains(QRegularExpression(QStringLiteral("^\\s*USE\\s"),
                                                                   QRegularExpression::MultilineOption |
                                                                       QRegularExpression::CaseInsensitiveOption)));
    }
}

// The program shows a failing batch in a message box only while its GO line
// is among the first twenty lines: the database's own creation must be there.
TEST(CreationScriptText, TheDatabaseBatchEndsWithinTheFirstTwentyLines)
{
    const QStringList lines = readSourceFile(QStringLiteral("db/DB/dbscript.sql")).split(u'\n');
    // Only a GO at the very start of a line counts; an indented GO is skipped.
    const auto firstGo = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"GO"); });
    ASSERT_NE(firstGo, lines.end());
    EXPECT_LT(firstGo - lines.begin(), 20);
}

TEST(CreationScriptText, EndsWithAGoLineSoNoStatementIsLeftUnrun)
{
    const QString script = readSourceFile(QStringLiteral("db/DB/dbscript.sql"));
    // trimmed drops trailing newlines and spaces, so a final "GO\n" passes. The required \n before
    // GO means GO must start its own line.
    EXPECT_TRUE(script.trimmed().endsWith(QStringLiteral("\nGO")));
}

TEST(CreationScript, RunsOnAFreshEmbeddedDatabaseWithoutError)
{
    EmbeddedServer server;
    // The script runs against a database named HOTEL1, the same name connect uses below. Any
    // failed batches are formatted by describe into the failure message.
    const auto failures = runCreationScript(server, QStringLiteral("HOTEL1"));
    EXPECT_TRUE(failures.empty()) << describe(failures).toStdString();

    auto hotel = server.connect(QStringLiteral("HOTEL1"));
    // The ? is bound to each table name through the argument list passed to scalar.
    const QString objectCount = QStringLiteral("SELECT COUNT(*) FROM dbo.sysobjects WHERE name = ?");
    for (const QString& table : kScriptTables) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(scalar(*hotel, objectCount, {table}).toInt(), 1);
        // Running a SELECT shows the object is queryable, which a count alone does not.
        EXPECT_NO_THROW(hotel->execute(QStringLiteral("SELECT TOP 1 * FROM [%1]").arg(table)));
    }
    for (const QString& table : kProgramTables) {
        SCOPED_TRACE(table.toStdString());
        // A count of zero means the script left no object of that name behind.
        EXPECT_EQ(scalar(*hotel, objectCount, {table}).toInt(), 0);
    }
}

TEST(CreationScript, KeyColumnsAreNumberedByTheDatabaseWhereTheProgramLeavesThemOut)
{
    ScriptedHotelDatabase database;
    auto& db = database.engine();
    // CONFIGID is left out of both inserts, so the database must supply it: 1 and then 2 in insert
    // order, as the expectation below shows.
    db.execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('HOTEL','A','B','1')"));
    db.execute(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('HOTEL','A','C','2')"));
    EXPECT_EQ(rows(db, QStringLiteral("SELECT CONFIGID, KEYNAME FROM CONFIG ORDER BY CONFIGID")),
              QStringList({QStringLiteral("1\tB"), QStringLiteral("2\tC")}));
    EXPECT_EQ(db.primaryKey(QStringLiteral("CONFIG")), QStringList{QStringLiteral("CONFIGID")});
    // DOVIZISL has a two-column key, and the expected list fixes its order as TARIH then KODU.
    EXPECT_EQ(db.primaryKey(QStringLiteral("DOVIZISL")), QStringList({QStringLiteral("TARIH"), QStringLiteral("KODU")}));
    EXPECT_EQ(db.primaryKey(QStringLiteral("REZKISI")), QStringList{QStringLiteral("REZKISIID")});
}

// Statements the program sends, as it writes them, in an order that lets
// each find the rows of the ones before. A misnamed or missing column fails
// one of them.
const char* const kProgramStatements[] = {
    "INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('HOTEL','Sistem','Parametreleri Hafızada Tut','1')",
    "SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME='HOTEL' AND SECTIONSTR='Sistem' AND KEYNAME='Parametreleri Hafızada Tut'",
    "DELETE FROM [CONFIG] WHERE PROGNAME='HOTEL' AND SECTIONSTR='Sistem' AND KEYNAME='Parametreleri Hafızada Tut'",
    "INSERT INTO LOG (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES ('03.05.2026','14:30:00','S (RECEPTION1)','EKLE', 'ODALAR','101','BP : ','ODANO       : 101')",
    "INSERT INTO LOG (TARIH,SAAT,[TABLE],[USER],ISLEM,KAYITNO,DEGISIKLIK) VALUES  ('03.05.2026','14:30:00','PTARIH','S(RECEPTIO)','SETPROGDATE','0','03.05.2026 Interface')",
    " SELECT LOGID,TARIH,SAAT,[USER] AS KULLANICI,ISLEM,[TABLE] AS TABLOADI,ICERIK1,KAYITNO,DEGISIKLIK FROM [LOG] ",
    "INSERT INTO SAYACLAR ([TABLENAME],SIRANO) VALUES('RES',2)",
    "UPDATE SAYACLAR SET SIRANO = ISNULL(SIRANO,0) + 1 WHERE [TABLENAME] = 'RES'",
    "SELECT SIRANO FROM SAYACLAR WHERE [TABLENAME] = 'RES'",
    "IF (SELECT COUNT(*) FROM PTARIH)=0 \r\nINSERT INTO PTARIH (TARIH) VALUES('03.05.2026')",
    "SELECT TARIH FROM PTARIH WITH (NOLOCK)",
    "INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,ONBURO,STOK,SANTRAL,POS,MUHASEBE,KVR,PERSONEL,RAPORLAR,SATINALMA,TICSET,TORVEL) VALUES  ('GENEL','GENEL',7,1,1,1,1,1,1,1,1,1,1,1,1,1)",
    "INSERT INTO [USER] (KODU,ADI,DIL,GRUBU,YETKISI,SUBEID,ONBURO,KVR,PERSONEL,YGRUBU) VALUES  ('S','Supervisor','TR','GENEL',7,1,1,1,1,0)",
    "SELECT * FROM [USER] WHERE ((YGRUBU IS NULL) OR (YGRUBU=0)) AND KODU='S'",
    "SELECT USERID FROM [USER] WHERE KODU='S'",
    "UPDATE [USER] SET KVR=1 WHERE KVR IS NULL ",
    "INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,DETAY,RAPOR)  SELECT KODU,'Rehber',1,1,1,1,1,1,1,1,1 FROM [USER] WHERE YGRUBU<>0 AND  KODU NOT IN (SELECT KODU FROM USERD WHERE FORM='Rehber')",
    "SELECT KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY FROM USERD WHERE KODU = 'GENEL' AND (LISTE = 1 OR LISTE = -1)",
    "DELETE FROM USERD WHERE KODU='S'",
    " SELECT * FROM OTEL",
    "INSERT INTO OTEL (OTEL,ODASAYI,KISISAYI,UNVAN) VALUES ('VOSKUDEMO',20,40,'VOSKU DEMO HOTEL')",
    "IF NOT EXISTS (SELECT * FROM SYSCOLUMNS INNER JOIN SYSOBJECTS ON SYSOBJECTS.id = SYSCOLUMNS.id  WHERE SYSCOLUMNS.NAME = 'OTELADI' AND SYSOBJECTS.name = 'OTEL')  ALTER TABLE [OTEL] ADD OTELADI NVARCHAR(20)",
    "SELECT OTELADI FROM OTEL",
    "SELECT KODU FROM DOVIZ WHERE KODU='TL'",
    "INSERT INTO DOVIZ (KODU,ADI) VALUES ('TL','TURK LIRASI')",
    "SELECT KUR3 AS SONUC FROM DOVIZISL WHERE TARIH='03.05.2026' AND KODU='USD'",
    "SELECT SUBEKODU+' '+SUBEADI FROM SUBELER ",
    "SELECT HOTELCONNSTR FROM SUBELER WHERE SUBEID=01",
    "SELECT PERSONELCONNSTR FROM SUBELER WHERE SUBEID=01",
    "SELECT KVRCONNSTR FROM SUBELER WHERE SUBEID=01",
    "SELECT DEPOID, DEPOADI FROM DEPO WHERE  (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('01') )) ",
    "SELECT * FROM MESAJ WHERE ALAN='S' AND OKUNDU = 0 ",
    "INSERT INTO REHBER ( ADISOYADI, ISADRES, ISADRES2, EMAIL, CEPTEL, ISFAXNO, ISTEL, ISTEL2,GRUBU,ISADRES3 )  SELECT CARI.UNVANI, CARI.ADRES1, CARI.ADRES2, CARI.EMAIL, CARI.GSM, CARI.FAX, CARI.TEL1, CARI.TEL2,CARI.GRUBU,CARI.STATUSU FROM CARI WHERE  CARI.UNVANI NOT IN (SELECT ADISOYADI FROM REHBER )",
    "SELECT COUNTER, [NOT], NOTLAR, OzelKod1, OzelKod2, DTARIHI FROM REHBER",
    "SELECT DURUM FROM RES WHERE KNO=1001",
    "UPDATE REZKISI SET MKARTNO='' WHERE KNO=1001 AND SIRA=1",
    "SELECT ODANO,ODANO FROM ODALAR",
};

TEST(CreationScript, ServesTheProgramsOwnStatements)
{
    ScriptedHotelDatabase database;
    // Statements run in array order on one database, so the UPDATE on SAYACLAR finds the row the
    // INSERT before it added.
    for (const char* statement : kProgramStatements) {
        SCOPED_TRACE(statement);
        try {
            // fromUtf8 keeps the non-ASCII letters in the literals intact.
            database.engine().execute(QString::fromUtf8(statement));
        } catch (const kb::db::SqlError& error) {
            // Recording the error and carrying on means one run reports every failing statement,
            // not only the first.
            ADD_FAILURE() << error.text().toStdString();
        }
    }
}

} // namespace
