// The dataset keeps rows in its own compact form: every value must read back
// exactly as the engine gives it, before and after edits around it.
#include "TestDatabase.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/FieldValues.h"

#include <QDateTime>
#include <ctime>
#include <gtest/gtest.h>

using namespace kb::data;
using kb::data::test::TestDatabase;

namespace {

// Local time in a zone whose clocks change, for the length of a test.
class ZoneScope {
public:
    // The constructor saves TZ, sets the zone and calls tzset so that C library local-time
    // functions use it. The destructor restores the old value or unsets it.
    explicit ZoneScope(const char* zone) : saved_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        if (saved_.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", saved_);
        tzset();
    }

private:
    QByteArray saved_;
};

class DataSetValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.exec(QStringLiteral("CREATE TABLE DEGERLER (ID INTEGER NOT NULL PRIMARY KEY, AD NVARCHAR(40), "
                                 "NOTLAR NTEXT, RESIM IMAGE, TARIH DATETIME, TUTAR FLOAT, AKTIF BIT, SAYI BIGINT)"));
        // These dates fall near the zone's clock changes, where local times can be skipped or
        // repeated, to check that offsets survive storage.
        const QDate clocksForward(2026, 3, 29), clocksBack(2026, 10, 25);
        // Edge rows set null against empty text and bytes, very long texts, bytes with zeros,
        // extreme integers and floats, and dates before 1970.
        const QVariantList edgeRows[] = {
            {1, QString(), QString(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
            {2, QStringLiteral(""), QStringLiteral(""), QByteArray(""), QDateTime(clocksForward, QTime(1, 30)), 0.0, false,
             qlonglong(0)},
            {3, QStringLiteral("Şule Çağlayan"), QString(300000, QChar(u'ğ')), QByteArray("\x00\x01\xff", 3),
             QDateTime(clocksForward, QTime(3, 30)), -12.125, true, std::numeric_limits<qlonglong>::max()},
            {4, QStringLiteral("İğdır 😀"), QString(20000, QChar(u'x')), QByteArray(70000, 'b'),
             QDateTime(clocksBack, QTime(1, 30)), 1e300, true, std::numeric_limits<qlonglong>::min()},
            {5, QStringLiteral("  boşluklu  "), QStringLiteral("satır\nsatır"), QByteArray("z"),
             QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999)), 0.1, false, qlonglong(-1)},
            {6, QStringLiteral("yaz"), QStringLiteral("kış"), QVariant(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)), 5.0,
             true, qlonglong(1) << 40},
        };
        const QString insert = QStringLiteral("INSERT INTO DEGERLER VALUES (?,?,?,?,?,?,?,?)");
        for (const QVariantList& row : edgeRows)
            base.exec(insert, row);
        // Enough rows for many blocks and text buffers.
        base.exec(QStringLiteral("BEGIN TRANSACTION"));
        // Three thousand generated rows in one transaction, IDs 100 to 3099, for 3006 rows in all.
        for (int id = 100; id < 3100; ++id)
            base.exec(insert, {id, QStringLiteral("Misafir %1").arg(id), QString(id % 97, QChar(u'ı')), QVariant(),
                               QDateTime(QDate(2026, 1, 1).addDays(id), QTime(14, id % 60)), id / 8.0, id % 2 == 0,
                               qlonglong(id) * 1000003});
        base.exec(QStringLiteral("COMMIT TRANSACTION"));
        values.setConnection(&base.db());
        values.setCommandText(kSelect);
    }

    // Every field of every row against the engine's own reading of the table;
    // a posted date keeps the form it was given in, a read one the engine's.
    void expectRowsAsTheEngineGivesThem(bool datesAsRead = true)
    {
        // The engine's own cursor over the same query is the reference; values must match in value
        // and in type.
        kb::db::ExecResult engine = base.db().execute(kSelect);
        int row = 0;
        while (engine.cursor->next()) {
            ASSERT_LT(row, values.recordCount());
            for (int f = 0; f < values.fieldCount(); ++f) {
                const QVariant expected = engine.cursor->value(f);
                const Field& field = values.field(f);
                const QVariant read = values.valueAt(row, field);
                ASSERT_EQ(read, expected) << "row " << row << " field " << field.fieldName().toStdString();
                ASSERT_EQ(read.typeId(), expected.typeId()) << "row " << row << " " << field.fieldName().toStdString();
                // For dates as read, the UTC offset and time spec must also match, so the compact
                // storage keeps the zone form.
                if (datesAsRead && expected.typeId() == QMetaType::QDateTime) {
                    ASSERT_EQ(read.toDateTime().offsetFromUtc(), expected.toDateTime().offsetFromUtc()) << "row " << row;
                    ASSERT_EQ(read.toDateTime().timeSpec(), expected.toDateTime().timeSpec()) << "row " << row;
                }
            }
            ++row;
        }
        EXPECT_EQ(row, values.recordCount());
    }

    // The typed readers of the current record against its values.
    void expectTypedReadersAgree()
    {
        for (int f = 0; f < values.fieldCount(); ++f) {
            const Field& field = values.field(f);
            const QVariant value = field.value();
            // asString must equal fieldText for the field's type and value.
            EXPECT_EQ(field.asString(), fieldText(field.dataType(), value)) << field.fieldName().toStdString();
            EXPECT_EQ(field.isNull(), value.isNull());
            switch (field.dataType()) {
            case kb::db::FieldType::DateTime:
                EXPECT_EQ(field.asDateTime(), value.toDateTime());
                break;
            case kb::db::FieldType::Float:
                EXPECT_EQ(field.asFloat(), value.toDouble());
                break;
            case kb::db::FieldType::Integer:
            case kb::db::FieldType::Largeint:
                EXPECT_EQ(field.asInteger(), value.toLongLong());
                break;
            default:
                break;
            }
        }
    }

    static inline const QString kSelect = QStringLiteral("SELECT * FROM DEGERLER ORDER BY ID");
    // zone is declared before base, so TZ is set before the database exists and restored only
    // after it and values are destroyed.
    ZoneScope zone{"Europe/Berlin"};
    TestDatabase base;
    DataSet values;
};

TEST_F(DataSetValuesTest, EveryValueReadsBackAsTheEngineGivesIt)
{
    values.open();
    // 6 edge rows plus 3000 generated.
    ASSERT_EQ(values.recordCount(), 3006);
    expectRowsAsTheEngineGivesThem();
    // The typed readers are checked on the first seven records, the edge rows and the first
    // generated one, and then on the last.
    for (values.first(); !values.eof() && values.recNo() <= 7; values.next())
        expectTypedReadersAgree();
    values.setRecNo(3006);
    expectTypedReadersAgree();
}

TEST_F(DataSetValuesTest, EditsInsertsAndDeletesLeaveTheOtherRowsAsRead)
{
    values.open();
    values.setRecNo(3);
    values.edit();
    values.fieldByName(QStringLiteral("AD")).setValue(QStringLiteral("Gülşen"));
    values.fieldByName(QStringLiteral("TARIH")).setValue(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    values.post();
    EXPECT_EQ(values.fieldByName(QStringLiteral("AD")).asString(), QStringLiteral("Gülşen"));
    // Editing AD leaves row 3's 300000-character NOTLAR intact.
    EXPECT_EQ(values.fieldByName(QStringLiteral("NOTLAR")).asString().size(), 300000);
    values.edit();
    values.fieldByName(QStringLiteral("AD")).setValue(QStringLiteral("Işıl"));
    EXPECT_EQ(values.fieldByName(QStringLiteral("AD")).oldValue(), QVariant(QStringLiteral("Gülşen")));
    // Cancel puts back "Gülşen", the value just posted.
    values.cancel();

    values.setRecNo(2);
    // After deleting ID 2, record 6 is ID 100, so ID 50 inserted before it sits where ORDER BY ID
    // would place it.
    values.deleteRecord();
    values.setRecNo(6);
    values.insert();
    values.fieldByName(QStringLiteral("ID")).setValue(50);
    values.fieldByName(QStringLiteral("AD")).setValue(QStringLiteral("Yeni"));
    values.fieldByName(QStringLiteral("SAYI")).setValue(7);
    values.post();
    values.last();
    values.deleteRecord();
    // 3006 − 1 + 1 − 1 = 3005. Dates are not compared by form because the posted date keeps the
    // form it was given in.
    ASSERT_EQ(values.recordCount(), 3005);
    // The dataset keeps the order it was given; the engine sorts the new row alike.
    expectRowsAsTheEngineGivesThem(false);
}

} // namespace
