/*
 * Tests of DataSet, a buffer of rows read by a SQL command over a connection. Opening builds
 * fields from the result columns, or uses fields declared beforehand. Navigation keeps bof, eof
 * and recNo, and edit, insert, append and delete change the buffer and write to the table by key.
 * The fixture fills ODALAR with three rooms and points rooms at it, and each test checks both the
 * buffer and the stored rows read back through base.scalar. Event order, field validation,
 * calculated and lookup fields, bound parameters, master-detail links and the named-parameter
 * parser are covered too.
 */
#include "TestDatabase.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "data/dataset/DataSource.h"
#include "data/dataset/SqlParameters.h"

#include <gtest/gtest.h>

using namespace kb::data;
using kb::data::test::TestDatabase;
using kb::db::FieldType;

namespace {

class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ADI is limited to 10 characters, which the too-long value test relies on; NOTLAR is
        // never filled by addRoom and so reads as null.
        base.exec(QStringLiteral("CREATE TABLE ODALAR (ODANO INTEGER NOT NULL PRIMARY KEY, ADI NVARCHAR(10), "
                                 "KAT INTEGER, FIYAT FLOAT, TARIH DATETIME, AKTIF BIT, NOTLAR NTEXT)"));
        const QDateTime day = QDate(2026, 12, 13).startOfDay();
        addRoom(101, QStringLiteral("Deniz"), 1, 100.5, day);
        addRoom(102, QStringLiteral("Bahçe"), 1, 80.0, day.addDays(1));
        addRoom(201, QStringLiteral("Kule"), 2, 150.0, day.addDays(2));
        rooms.setConnection(&base.db());
        rooms.setCommandText(QStringLiteral("SELECT * FROM ODALAR ORDER BY ODANO"));
    }

    void addRoom(int number, const QString& name, int floor, double price, const QDateTime& date)
    {
        // The six values are bound in order to the markers, and AKTIF is always true.
        base.exec(QStringLiteral("INSERT INTO ODALAR (ODANO,ADI,KAT,FIYAT,TARIH,AKTIF) VALUES (?,?,?,?,?,?)"),
                  {number, name, floor, price, date, true});
    }

    QString storedName(int number)
    {
        return base.scalar(QStringLiteral("SELECT ADI FROM ODALAR WHERE ODANO = ?"), {number}).toString();
    }

    // The floors table and a look-up field KATADI on the rooms showing their floor's name.
    Field& addFloorNameLookup()
    {
        // KATLAR has no key; the lookup only reads it.
        base.exec(QStringLiteral("CREATE TABLE KATLAR (KAT INTEGER, KATADI NVARCHAR(20))"));
        base.exec(QStringLiteral("INSERT INTO KATLAR (KAT,KATADI) VALUES (1,'Zemin'),(2,'Birinci')"));
        floors.setConnection(&base.db());
        floors.setCommandText(QStringLiteral("SELECT * FROM KATLAR"));
        floors.open();
        // The lookup matches rooms.KAT against floors.KAT and shows floors.KATADI. floors must
        // already be open for values to resolve.
        Field& floorName = rooms.addField(QStringLiteral("KATADI"), FieldType::String, 20, FieldKind::Lookup);
        floorName.lookupDataSet = &floors;
        floorName.keyField = QStringLiteral("KAT");
        floorName.lookupKeyField = QStringLiteral("KAT");
        floorName.lookupResultField = QStringLiteral("KATADI");
        return floorName;
    }

    TestDatabase base;
    DataSet floors;
    // Members are destroyed in reverse order: rooms goes before floors, which its lookup field
    // points at, and both go before base, whose connection they use.
    DataSet rooms;
};

TEST_F(DataSetTest, OpenReadsEveryRowAndMakesFieldsFromTheColumns)
{
    rooms.open();
    EXPECT_EQ(rooms.state(), DataSetState::Browse);
    EXPECT_EQ(rooms.recordCount(), 3);
    // One field per column in table order; field 1 is ADI with its declared size.
    ASSERT_EQ(rooms.fieldCount(), 7);
    EXPECT_EQ(rooms.field(1).dataType(), FieldType::String);
    EXPECT_EQ(rooms.field(1).size(), 10);
    // fieldByName ignores letter case.
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("adi")).asString(), QStringLiteral("Deniz"));
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("FIYAT")).asFloat(), 100.5);
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("TARIH")).asDateTime(), QDate(2026, 12, 13).startOfDay());
    EXPECT_TRUE(rooms.fieldByName(QStringLiteral("AKTIF")).asBoolean());
    EXPECT_TRUE(rooms.fieldByName(QStringLiteral("NOTLAR")).isNull());
    try {
        rooms.fieldByName(QStringLiteral("YOK"));
        ADD_FAILURE() << "an unknown field was found";
    } catch (const DataSetError& error) {
        // An unknown name throws rather than returning a field.
        EXPECT_EQ(error.text(), QStringLiteral("Field 'YOK' not found"));
    }
    rooms.close();
    // Fields made from columns are dropped on close.
    EXPECT_EQ(rooms.fieldCount(), 0);
}

TEST_F(DataSetTest, RepeatedColumnNamesKeepTheirOwnValues)
{
    // The second column also comes back as ODANO; it is given the suffix _1 so each field keeps
    // its own value.
    rooms.setCommandText(QStringLiteral("SELECT ODANO, KAT AS ODANO FROM ODALAR WHERE ODANO = 201"));
    rooms.open();
    ASSERT_EQ(rooms.fieldCount(), 2);
    EXPECT_EQ(rooms.field(0).asInteger(), 201);
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ODANO_1")).asInteger(), 2);
}

TEST_F(DataSetTest, NavigationSetsBofAndEofAsDelphiDoes)
{
    rooms.open();
    // Opening puts the dataset on record 1 with bof set.
    EXPECT_TRUE(rooms.bof());
    EXPECT_FALSE(rooms.eof());
    EXPECT_EQ(rooms.recNo(), 1);
    rooms.next();
    rooms.next();
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ODANO")).asInteger(), 201);
    EXPECT_FALSE(rooms.eof());
    // Next on the last record sets eof without moving, so recNo stays 3.
    rooms.next();
    EXPECT_TRUE(rooms.eof());
    EXPECT_EQ(rooms.recNo(), 3);
    // From record 3 only two steps back are possible. moveBy returns the distance actually moved
    // (-2) and sets bof.
    EXPECT_EQ(rooms.moveBy(-5), -2);
    EXPECT_TRUE(rooms.bof());
    EXPECT_EQ(rooms.recNo(), 1);
    // Last sets eof as well, and prior clears it.
    rooms.last();
    EXPECT_TRUE(rooms.eof());
    rooms.prior();
    EXPECT_FALSE(rooms.eof());
    EXPECT_EQ(rooms.recNo(), 2);
    rooms.setRecNo(3);
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Kule"));

    int walked = 0;
    // This loop relies on eof being set by next past the last record, so each record is visited
    // once.
    for (rooms.first(); !rooms.eof(); rooms.next())
        ++walked;
    EXPECT_EQ(walked, 3);
}

TEST_F(DataSetTest, AnEmptyResultIsAtBothEnds)
{
    rooms.setCommandText(QStringLiteral("SELECT * FROM ODALAR WHERE KAT = 9"));
    rooms.open();
    EXPECT_TRUE(rooms.isEmpty());
    EXPECT_TRUE(rooms.bof());
    EXPECT_TRUE(rooms.eof());
    // An empty result is at both ends with recNo 0; its fields read as null, and next changes
    // nothing.
    EXPECT_EQ(rooms.recNo(), 0);
    EXPECT_TRUE(rooms.fieldByName(QStringLiteral("ADI")).isNull());
    rooms.next();
    EXPECT_TRUE(rooms.eof());
}

TEST_F(DataSetTest, LocateFindsByOneOrMoreFields)
{
    rooms.open();
    // The text "201" matches the integer field ODANO.
    EXPECT_TRUE(rooms.locate(QStringLiteral("ODANO"), {QStringLiteral("201")}));
    EXPECT_EQ(rooms.recNo(), 3);
    // Together the two options let "bah" match "Bahçe" as a prefix in any case.
    EXPECT_TRUE(rooms.locate(QStringLiteral("ADI"), {QStringLiteral("bah")},
                             LocateOption::CaseInsensitive | LocateOption::PartialKey));
    EXPECT_EQ(rooms.recNo(), 2);
    // Names separated by semicolons pair with the values in order, and every pair must match.
    EXPECT_TRUE(rooms.locate(QStringLiteral("KAT;ADI"), {1, QStringLiteral("Deniz")}));
    EXPECT_EQ(rooms.recNo(), 1);
    rooms.last();
    // By default the match is exact and case-sensitive, so lower-case "deniz" fails and the
    // dataset stays on record 3.
    EXPECT_FALSE(rooms.locate(QStringLiteral("ADI"), {QStringLiteral("deniz")}));
    EXPECT_EQ(rooms.recNo(), 3) << "a failed search keeps the position";
    // lookup finds the record where ODANO is 102 and returns its ADI, without moving the current
    // record.
    EXPECT_EQ(rooms.lookup(QStringLiteral("ODANO"), 102, QStringLiteral("ADI")).toString(), QStringLiteral("Bahçe"));
    EXPECT_EQ(rooms.recNo(), 3) << "lookup does not move";
}

TEST_F(DataSetTest, PostedEditIsWrittenByKeyAndReadByOthers)
{
    rooms.open();
    rooms.next();
    rooms.edit();
    EXPECT_EQ(rooms.state(), DataSetState::Edit);
    rooms.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Gül"));
    // oldValue keeps the value read before edit until the post.
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ADI")).oldValue().toString(), QStringLiteral("Bahçe"));
    rooms.post();
    EXPECT_EQ(rooms.state(), DataSetState::Browse);
    // The UPDATE is keyed by ODANO, so room 101 is untouched.
    EXPECT_EQ(storedName(102), QStringLiteral("Gül"));
    EXPECT_EQ(storedName(101), QStringLiteral("Deniz"));

    rooms.edit();
    rooms.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Lale"));
    // Cancel restores the buffer and writes nothing.
    rooms.cancel();
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Gül"));
    EXPECT_EQ(storedName(102), QStringLiteral("Gül"));
}

TEST_F(DataSetTest, InsertAndAppendAddRowsWhereAsked)
{
    rooms.open();
    rooms.next();
    // insert opens a new record before the current one, and recNo is 0 until it is posted.
    rooms.insert();
    EXPECT_EQ(rooms.recNo(), 0);
    rooms.fieldByName(QStringLiteral("ODANO")).setValue(150);
    rooms.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Orta"));
    rooms.post();
    // Posted, the row sits where it was inserted: before the former record 2, at position 2 of 4.
    EXPECT_EQ(rooms.recNo(), 2);
    EXPECT_EQ(rooms.recordCount(), 4);
    rooms.append();
    rooms.fieldByName(QStringLiteral("ODANO")).setValue(300);
    rooms.post();
    // append adds at the end, so the fifth record.
    EXPECT_EQ(rooms.recNo(), 5);
    EXPECT_EQ(storedName(150), QStringLiteral("Orta"));
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM ODALAR")).toInt(), 5);

    rooms.first();
    rooms.insert();
    // An inserted record with no values set is dropped when the dataset leaves it, so the count
    // stays 5.
    rooms.next();  // an untouched new record is dropped on leaving it
    EXPECT_EQ(rooms.recordCount(), 5);
}

TEST_F(DataSetTest, DeleteRemovesTheRowFromTableAndDataSet)
{
    rooms.open();
    rooms.next();
    // After a delete the following record (201) becomes current.
    rooms.deleteRecord();
    EXPECT_EQ(rooms.recordCount(), 2);
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ODANO")).asInteger(), 201);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM ODALAR WHERE ODANO = 102")).toInt(), 0);
    rooms.deleteRecord();
    rooms.deleteRecord();
    EXPECT_TRUE(rooms.isEmpty());
    // Deleting from an empty dataset throws.
    EXPECT_THROW(rooms.deleteRecord(), DataSetError);
}

TEST_F(DataSetTest, ValueThatDoesNotFitChangesNothingAndNothingIsWritten)
{
    rooms.open();
    rooms.edit();
    Field& name = rooms.fieldByName(QStringLiteral("ADI"));
    Field& floor = rooms.fieldByName(QStringLiteral("KAT"));
    // Fifteen characters overflow size 10, and the text "üç" is not an integer. Both throw before
    // anything is stored, so the values and the modified flag stay as they were.
    EXPECT_THROW(name.setValue(QStringLiteral("Çok uzun bir ad")), DataSetError);
    EXPECT_THROW(floor.setValue(QStringLiteral("üç")), DataSetError);
    EXPECT_EQ(name.asString(), QStringLiteral("Deniz"));
    EXPECT_EQ(floor.asInteger(), 1);
    EXPECT_FALSE(rooms.modified());
    rooms.post();
    EXPECT_EQ(storedName(101), QStringLiteral("Deniz"));
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT KAT FROM ODALAR WHERE ODANO = 101")).toInt(), 1);
    // After post the dataset is back in Browse, where setting a value throws.
    EXPECT_THROW(floor.setValue(2), DataSetError) << "not editing";
}

TEST_F(DataSetTest, RowChangedAwayByAnotherStationCannotBeLocated)
{
    rooms.open();
    // connectAnother is a second connection to the same database, so its changes are unseen by
    // rooms' buffer.
    auto other = base.connectAnother();
    other->execute(QStringLiteral("DELETE FROM ODALAR WHERE ODANO = 101"));

    rooms.edit();
    rooms.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Yeni"));
    try {
        // The keyed UPDATE finds no row for 101 and raises the error checked below.
        rooms.post();
        ADD_FAILURE() << "an update of a deleted row succeeded";
    } catch (const DataSetError& error) {
        EXPECT_TRUE(error.text().startsWith(QStringLiteral("Row cannot be located for updating"))) << error.what();
    }
    // A failed post stays in Edit with the entered values, and cancel brings back the values as
    // read.
    EXPECT_EQ(rooms.state(), DataSetState::Edit) << "the entered values stay for the user";
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Yeni"));
    rooms.cancel();
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("Deniz"));

    // The delete of the vanished row also fails, and the buffer keeps all three rows.
    EXPECT_THROW(rooms.deleteRecord(), DataSetError);
    EXPECT_EQ(rooms.recordCount(), 3) << "the row stays as it was";
}

TEST_F(DataSetTest, TableWithoutKeyLocatesByAllOldValuesButBlobs)
{
    // Without a key, updates find the row by the old value of every column except blobs such as
    // the NTEXT METIN.
    base.exec(QStringLiteral("CREATE TABLE NOTLAR (KONU NVARCHAR(20), SIRA INTEGER, METIN NTEXT)"));
    base.exec(QStringLiteral("INSERT INTO NOTLAR (KONU,SIRA,METIN) VALUES ('Klima',1,'eski'),('Klima',2,'eski')"));
    DataSet notes;
    notes.setConnection(&base.db());
    notes.setCommandText(QStringLiteral("SELECT * FROM NOTLAR ORDER BY SIRA"));
    notes.open();
    auto other = base.connectAnother();
    other->execute(QStringLiteral("UPDATE NOTLAR SET METIN = 'yeni' WHERE SIRA = 1"));

    notes.edit();
    notes.fieldByName(QStringLiteral("KONU")).setValue(QStringLiteral("Kapı"));
    notes.post();
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM NOTLAR WHERE KONU = 'Kapı'")).toInt(), 1);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT SIRA FROM NOTLAR WHERE KONU = 'Kapı'")).toInt(), 1);

    // Row 2's SIRA no longer equals its old value, so no row matches and post throws with nothing
    // written.
    other->execute(QStringLiteral("UPDATE NOTLAR SET SIRA = 5 WHERE SIRA = 2"));
    notes.next();
    notes.edit();
    notes.fieldByName(QStringLiteral("KONU")).setValue(QStringLiteral("Pencere"));
    EXPECT_THROW(notes.post(), DataSetError);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM NOTLAR WHERE KONU = 'Pencere'")).toInt(), 0);
}

TEST_F(DataSetTest, InsertedRowReadsBackItsIdentity)
{
    base.execOnFile(QStringLiteral("CREATE TABLE KARTLAR (KARTID INTEGER PRIMARY KEY AUTOINCREMENT, ODANO INTEGER)"));
    base.exec(QStringLiteral("INSERT INTO KARTLAR (ODANO) VALUES (101)"));
    DataSet cards;
    cards.setConnection(&base.db());
    cards.setCommandText(QStringLiteral("SELECT * FROM KARTLAR"));
    cards.open();
    Field& id = cards.fieldByName(QStringLiteral("KARTID"));
    // An AUTOINCREMENT column reads as AutoInc, and setting it by hand throws.
    EXPECT_EQ(id.dataType(), FieldType::AutoInc);
    cards.append();
    EXPECT_THROW(id.setValue(7), DataSetError) << "the database numbers identity columns";
    cards.fieldByName(QStringLiteral("ODANO")).setValue(102);
    cards.post();
    // After post the field holds the number the database assigned: one row existed, so the new row
    // gets 2. The edit below uses it as the key.
    EXPECT_EQ(id.asInteger(), 2);
    cards.edit();
    cards.fieldByName(QStringLiteral("ODANO")).setValue(103);
    cards.post();
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT ODANO FROM KARTLAR WHERE KARTID = 2")).toInt(), 103);
}

TEST_F(DataSetTest, EventsRunInTheirOrder)
{
    QStringList events;
    // record makes a handler that appends the given event name.
    auto record = [&events](const char* name) { return [&events, name](DataSet&) { events << QLatin1String(name); }; };
    rooms.beforeOpen = record("BeforeOpen");
    rooms.afterOpen = record("AfterOpen");
    rooms.afterScroll = record("AfterScroll");
    rooms.beforeEdit = record("BeforeEdit");
    rooms.beforeInsert = record("BeforeInsert");
    rooms.onNewRecord = [&events](DataSet& ds) {
        events << QStringLiteral("OnNewRecord");
        ds.fieldByName(QStringLiteral("ODANO")).setValue(999);
    };
    rooms.beforePost = record("BeforePost");
    rooms.afterPost = record("AfterPost");
    rooms.beforeCancel = record("BeforeCancel");
    rooms.afterCancel = record("AfterCancel");
    rooms.beforeDelete = record("BeforeDelete");
    rooms.afterDelete = record("AfterDelete");
    rooms.beforeClose = record("BeforeClose");
    rooms.afterClose = record("AfterClose");

    rooms.open();
    rooms.next();
    rooms.edit();
    rooms.fieldByName(QStringLiteral("KAT")).setValue(5);
    rooms.post();
    rooms.insert();
    EXPECT_EQ(rooms.fieldByName(QStringLiteral("ODANO")).asInteger(), 999);
    rooms.cancel();
    rooms.deleteRecord();
    rooms.close();
    // Open ends with one AfterScroll, and next adds another. insert and cancel add no scroll
    // event, but delete moves to another record and adds one. OnNewRecord may set values, as the
    // 999 check shows.
    const QStringList expected = {
        "BeforeOpen", "AfterOpen", "AfterScroll", "AfterScroll", "BeforeEdit", "BeforePost", "AfterPost",
        "BeforeInsert", "OnNewRecord", "BeforeCancel", "AfterCancel", "BeforeDelete", "AfterDelete",
        "AfterScroll", "BeforeClose", "AfterClose"};
    EXPECT_EQ(events, expected);
}

TEST_F(DataSetTest, SilentAbortInAnEventCancelsTheOperation)
{
    // SilentAbort thrown by a before-event leaves the call and stops the operation; the state,
    // buffer and table stay unchanged.
    rooms.beforeEdit = [](DataSet&) { throw SilentAbort(); };
    rooms.beforeDelete = [](DataSet&) { throw SilentAbort(); };
    rooms.open();
    EXPECT_THROW(rooms.edit(), SilentAbort);
    EXPECT_EQ(rooms.state(), DataSetState::Browse);
    EXPECT_THROW(rooms.deleteRecord(), SilentAbort);
    EXPECT_EQ(rooms.recordCount(), 3);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM ODALAR")).toInt(), 3);
}

TEST_F(DataSetTest, FieldEventsValidateAndFollowChanges)
{
    rooms.open();
    Field& floor = rooms.fieldByName(QStringLiteral("KAT"));
    QStringList changes;
    // onValidate sees the proposed value. Throwing there keeps the old value and skips onChange,
    // so only "4" is recorded.
    floor.onValidate = [](Field& f) {
        if (f.asInteger() > 20)
            throw DataSetError(QStringLiteral("Otel 20 katlıdır"));
    };
    floor.onChange = [&changes](Field& f) { changes << f.asString(); };
    rooms.edit();
    floor.setValue(4);
    EXPECT_THROW(floor.setValue(40), DataSetError);
    EXPECT_EQ(floor.asInteger(), 4);
    EXPECT_EQ(changes, QStringList{QStringLiteral("4")});
}

TEST_F(DataSetTest, RequiredFieldStopsThePost)
{
    rooms.open();
    // A required field without a value stops the post; the error names the display label, not the
    // field name.
    rooms.fieldByName(QStringLiteral("ADI")).setRequired(true);
    rooms.fieldByName(QStringLiteral("ADI")).setDisplayLabel(QStringLiteral("Oda Adı"));
    rooms.append();
    rooms.fieldByName(QStringLiteral("ODANO")).setValue(500);
    try {
        rooms.post();
        ADD_FAILURE() << "posted without a required value";
    } catch (const DataSetError& error) {
        // The dataset stays in Insert with nothing written, so the user can fill in the value.
        EXPECT_EQ(error.text(), QStringLiteral("Field 'Oda Adı' must have a value"));
    }
    EXPECT_EQ(rooms.state(), DataSetState::Insert);
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM ODALAR WHERE ODANO = 500")).toInt(), 0);
}

TEST_F(DataSetTest, PersistentFieldsAreKeptAndCheckedAtOpen)
{
    // Fields declared before open replace the automatic ones, so only these three exist.
    rooms.addField(QStringLiteral("ODANO"), FieldType::Integer);
    rooms.addField(QStringLiteral("FIYAT"), FieldType::Float).setDisplayFormat(QStringLiteral("0.00"));
    Field& withTax = rooms.addField(QStringLiteral("KDVLI"), FieldType::Float, 0, FieldKind::Calculated);
    // onCalcFields runs per record. For example 100.5 × 1.2 = 120.6 on record 1, and via valueAt
    // on record 3 150 × 1.2 = 180.
    rooms.onCalcFields = [](DataSet& ds) {
        ds.fieldByName(QStringLiteral("KDVLI")).setValue(ds.fieldByName(QStringLiteral("FIYAT")).asFloat() * 1.2);
    };
    rooms.open();
    EXPECT_EQ(rooms.fieldCount(), 3) << "only the declared fields";
    EXPECT_DOUBLE_EQ(withTax.asFloat(), 120.6);
    EXPECT_DOUBLE_EQ(rooms.valueAt(2, withTax).toDouble(), 180.0);
    // Calculated fields accept values only from inside onCalcFields.
    EXPECT_THROW(withTax.setValue(1), DataSetError) << "outside OnCalcFields";
    rooms.edit();
    rooms.fieldByName(QStringLiteral("FIYAT")).setValue(10);
    // Changing FIYAT in edit recalculates at once: 10 × 1.2 = 12.
    EXPECT_DOUBLE_EQ(withTax.asFloat(), 12.0);
    rooms.post();
    EXPECT_DOUBLE_EQ(base.scalar(QStringLiteral("SELECT FIYAT FROM ODALAR WHERE ODANO = 101")).toDouble(), 10.0);
    rooms.close();
    // Declared fields survive close.
    EXPECT_EQ(rooms.fieldCount(), 3);

    // A declared field with no matching column makes open throw, and the dataset stays closed.
    rooms.addField(QStringLiteral("EKSTRA"), FieldType::String, 20);
    try {
        rooms.open();
        ADD_FAILURE() << "opened without the column";
    } catch (const DataSetError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Field 'EKSTRA' not found"));
    }
    EXPECT_FALSE(rooms.active());
}

TEST_F(DataSetTest, LookupFieldShowsTheOtherDataSetsValue)
{
    rooms.addField(QStringLiteral("ODANO"), FieldType::Integer);
    rooms.addField(QStringLiteral("KAT"), FieldType::Integer);
    // The lookup's key field KAT is declared so it has a value to match.
    Field& floorName = addFloorNameLookup();
    rooms.open();
    EXPECT_EQ(floorName.asString(), QStringLiteral("Zemin"));
    rooms.last();
    EXPECT_EQ(floorName.asString(), QStringLiteral("Birinci"));
    rooms.edit();
    // Changing the key during edit updates the looked-up name at once.
    rooms.fieldByName(QStringLiteral("KAT")).setValue(1);
    EXPECT_EQ(floorName.asString(), QStringLiteral("Zemin"));
}

TEST_F(DataSetTest, ALookupFieldBesideTheQuerysFieldsStaysAcrossReopening)
{
    addFloorNameLookup();
    // A lookup field alone does not count as declared fields, so open still makes one field per
    // column.
    EXPECT_FALSE(rooms.hasPersistentFields());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rooms.open();
        // Every column of the query, then the look-up field.
        ASSERT_EQ(rooms.fieldCount(), 8);
        // The seven columns come first in query order, then the lookup field at index 7, on each
        // reopen.
        EXPECT_EQ(rooms.field(0).fieldName(), QStringLiteral("ODANO"));
        EXPECT_EQ(rooms.field(7).fieldName(), QStringLiteral("KATADI"));
        EXPECT_EQ(rooms.fieldByName(QStringLiteral("KATADI")).asString(), QStringLiteral("Zemin"));
        rooms.last();
        EXPECT_EQ(rooms.fieldByName(QStringLiteral("KATADI")).asString(), QStringLiteral("Birinci"));
        rooms.close();
    }
    // The look-up field is not written back.
    rooms.open();
    // The lookup field is left out of the UPDATE; only ADI is written.
    rooms.edit();
    rooms.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Ada"));
    rooms.post();
    EXPECT_EQ(storedName(101), QStringLiteral("Ada"));
}

TEST_F(DataSetTest, ReadOnlyDataSetRefusesChanges)
{
    // A read-only dataset refuses edit, append and delete, and stays in Browse.
    rooms.setReadOnly(true);
    rooms.open();
    EXPECT_THROW(rooms.edit(), DataSetError);
    EXPECT_THROW(rooms.append(), DataSetError);
    EXPECT_THROW(rooms.deleteRecord(), DataSetError);
    EXPECT_EQ(rooms.state(), DataSetState::Browse);
}

TEST_F(DataSetTest, ParametersAreBoundNotPasted)
{
    // Only the unquoted :AD is a parameter; the quoted ':AD' is literal text.
    rooms.setCommandText(QStringLiteral("SELECT * FROM ODALAR WHERE ADI = :AD OR ADI = ':AD'"));
    // Parameter names ignore letter case. The text is bound as a value, so it only matches an ADI
    // equal to it and the result is empty.
    rooms.setParamValue(QStringLiteral("ad"), QStringLiteral("x' OR 1=1 --"));
    rooms.open();
    EXPECT_TRUE(rooms.isEmpty());
    rooms.close();
    rooms.setParamValue(QStringLiteral("AD"), QStringLiteral("Kule"));
    rooms.open();
    EXPECT_EQ(rooms.recordCount(), 1);
}

TEST_F(DataSetTest, DetailFollowsItsMaster)
{
    base.exec(QStringLiteral("CREATE TABLE REZ (REZID INTEGER NOT NULL PRIMARY KEY, ODANO INTEGER, MISAFIR NVARCHAR(30))"));
    base.exec(QStringLiteral("INSERT INTO REZ (REZID,ODANO,MISAFIR) VALUES (1,101,'Ayşe'),(2,101,'Mehmet'),(3,201,'Ali')"));
    DataSource roomSource;
    // Through this source, stays fills :ODANO from the master's current ODANO field.
    roomSource.setDataSet(&rooms);
    DataSet stays;
    stays.setConnection(&base.db());
    stays.setCommandText(QStringLiteral("SELECT * FROM REZ WHERE ODANO = :ODANO ORDER BY REZID"));
    stays.setMasterSource(&roomSource);

    rooms.open();
    stays.open();
    EXPECT_EQ(stays.recordCount(), 2);
    rooms.next();
    // Scrolling the master reopens the detail. Room 102 has no stays, while 201 has one.
    EXPECT_TRUE(stays.isEmpty());
    rooms.next();
    ASSERT_EQ(stays.recordCount(), 1);
    EXPECT_EQ(stays.fieldByName(QStringLiteral("MISAFIR")).asString(), QStringLiteral("Ali"));
    // A new master record has no ODANO yet, so the detail is empty. Cancel brings back the stays
    // of the current room.
    rooms.insert();
    EXPECT_TRUE(stays.isEmpty()) << "a new master record has no details";
    rooms.cancel();
    EXPECT_EQ(stays.recordCount(), 1);
    rooms.close();
    // Closing the master closes the detail too.
    EXPECT_FALSE(stays.active());
}

TEST(SqlParameters, NamesOutsideQuotesAndCommentsBecomeMarkers)
{
    // Each case pairs input text with the expected SQL and the parameter names in order of
    // appearance.
    struct Case {
        const char* text;
        const char* sql;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM R WHERE ODANO=:ODANO", "SELECT * FROM R WHERE ODANO=?", {"ODANO"}},
        {"A=:X AND B=:Y OR C=:X", "A=? AND B=? OR C=?", {"X", "Y", "X"}},
        {"SAAT='12:30' AND [A:B]=1 -- :C\nAND D=:D", "SAAT='12:30' AND [A:B]=1 -- :C\nAND D=?", {"D"}},
        {"AD='O''Neil:x' AND E=:E", "AD='O''Neil:x' AND E=?", {"E"}},
        {"X::Y /* :Z */ = 1", "X:Y /* :Z */ = 1", {}},
        {"T = : 5 AND S = #12/13/2026 10:30#", "T = : 5 AND S = #12/13/2026 10:30#", {}},
    };
    // A name after a colon becomes ?, and repeated names are listed each time. Colons inside
    // quotes, brackets, comments and # literals are kept, "::" becomes one colon, and a colon
    // followed by a space is left as it is.
    for (const Case& c : cases) {
        const ParameterizedSql parsed = parameterizeSql(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.sql, QString::fromUtf8(c.sql)) << c.text;
        EXPECT_EQ(parsed.names, c.names) << c.text;
    }
}

} // namespace
