// A deleted record put back from the field list the audit kept in LOG.
#include "AdminFixture.h"

#include "admin/DeletedRecordRestore.h"
#include "core/UserError.h"
#include "data/TDDSet.h"

namespace kb::test {
namespace {

using admin::RestoreInsertSql;
using admin::TableColumn;
using db::FieldType;

// Each test gets a table MASA of mixed column types. ID is an identity column, so a restored row
// gets a new number. KOD is UNIQUE, so putting back an existing code fails in the database.
class DeletedRecordRestoreTest : public AdminTest {
protected:
    DeletedRecordRestoreTest()
    {
        exec(QStringLiteral("CREATE TABLE MASA ([ID] [int] IDENTITY (1, 1) NOT NULL PRIMARY KEY, [KOD] [nvarchar] (10) NULL UNIQUE, "
                            "[ACIK] [bit] NULL, [ADET] [int] NULL, [TUTAR] [money] NULL, [TARIH] [datetime] NULL, "
                            "[SAAT] [datetime] NULL, [NOT1] [nvarchar] (40) NULL)"));
    }

    // Writes a LOG row straight through SQL, with KAYITNO 1 and the given operation, table and
    // field list. It returns the highest LOGID, which is this row's id as long as nothing else
    // writes LOG in between.
    qlonglong logRow(const QString& operation, const QString& table, const QString& content)
    {
        exec(QStringLiteral("INSERT INTO [LOG] (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
                            "('03.10.2026','10:00:00','S',N'")
             + operation + QStringLiteral("',N'") + table + QStringLiteral("','1','BD',N'") + content + QStringLiteral("')"));
        return scalar(QStringLiteral("SELECT MAX(LOGID) FROM [LOG]")).toLongLong();
    }
};

// NOT1 is left out of the column list on purpose, so a NOT1 line stands for a column the table no
// longer has.
const std::vector<TableColumn> kColumns = {{QStringLiteral("ID"), FieldType::AutoInc},   {QStringLiteral("KOD"), FieldType::String},
                                           {QStringLiteral("ACIK"), FieldType::Boolean}, {QStringLiteral("ADET"), FieldType::Integer},
                                           {QStringLiteral("TUTAR"), FieldType::Currency}, {QStringLiteral("SAAT"), FieldType::DateTime},
                                           {QStringLiteral("TARIH"), FieldType::DateTime}};

TEST_F(DeletedRecordRestoreTest, EachLineBecomesAValueOfItsColumnsType)
{
    // Each line is split at the first colon, so "a: b" stays whole, and quotes are doubled.
    // Booleans are read without case. A decimal comma becomes a point: 26,5 gives 26.5. A
    // 30.12.1899 date keeps only its time. Day-first dates are written month-first: 05.03.2026
    // becomes '03.05.2026'. A null insert means the line must be refused.
    const struct {
        const char* line;
        const char* insert;
    } cases[] = {
        {"ID          : 17", nullptr},  // the key is numbered anew
        {"KOD         : O'Neil", " INSERT INTO [MASA]([KOD]) VALUES ('O''Neil') "},
        {"KOD         : a: b", " INSERT INTO [MASA]([KOD]) VALUES ('a: b') "},
        {"ACIK        : True", " INSERT INTO [MASA]([ACIK]) VALUES (1) "},
        {"ACIK        : false", " INSERT INTO [MASA]([ACIK]) VALUES (0) "},
        {"ADET        : 12", " INSERT INTO [MASA]([ADET]) VALUES (12) "},
        {"TUTAR       : 26,5", " INSERT INTO [MASA]([TUTAR]) VALUES (26.5) "},
        {"SAAT        : 30.12.1899 14:30:00", " INSERT INTO [MASA]([SAAT]) VALUES ('14:30:00') "},
        {"TARIH       : 05.03.2026", " INSERT INTO [MASA]([TARIH]) VALUES ('03.05.2026') "},
        {"TARIH       : 05.03.2026 08:15:00", " INSERT INTO [MASA]([TARIH]) VALUES ('03.05.2026 08:15:00') "},
        {"NOT1        : gone", nullptr},  // the table no longer has it
        {"KOD         : ", nullptr},      // empty values stay out
    };
    for (const auto& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        if (!c.insert) {
            // Refused lines throw UserError instead of returning an empty statement.
            EXPECT_THROW(RestoreInsertSql(QStringLiteral("MASA"), line, kColumns), UserError) << c.line;
            continue;
        }
        EXPECT_EQ(RestoreInsertSql(QStringLiteral("MASA"), line, kColumns), QString::fromUtf8(c.insert)) << c.line;
    }
}

TEST_F(DeletedRecordRestoreTest, AValueThatDoesNotReadAsItsTypeIsNamed)
{
    // The message names the column and repeats the value. Text that does not read as a boolean is
    // refused, so it never reaches the statement.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"ADET : on iki", "ADET alanının değeri okunamadı : on iki"},
        {"ACIK : 1); DROP TABLE MASA; --", "ACIK alanının değeri okunamadı : 1); DROP TABLE MASA; --"},
        {"TARIH : yarin", "TARIH alanının değeri okunamadı : yarin"},
    };
    for (const auto& c : cases) {
        try {
            RestoreInsertSql(QStringLiteral("MASA"), QString::fromUtf8(c.line), kColumns);
            ADD_FAILURE() << c.line;
        } catch (const UserError& error) {
            EXPECT_EQ(error.text(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(DeletedRecordRestoreTest, ARecordDeletedThroughAFormComesBackWithANewKey)
{
    // SAAT is written month-first as 12.30.1899, the date that the restore drops again.
    exec(QStringLiteral("INSERT INTO MASA (KOD,ACIK,ADET,TUTAR,TARIH,SAAT,NOT1) VALUES "
                        "('M1',1,4,26.5,'03.05.2026 08:15:00','12.30.1899 14:30:00','pencere')"));
    data::TDDSet rows;
    rows.setConnection(&sdm().DB);
    rows.eTableName = QStringLiteral("MASA");
    rows.open();
    // The delete asks for confirmation, so a yes is queued. The delete through the data set is
    // what makes the audit write a SIL row with the field list.
    user.answerConfirm(true);
    rows.deleteRecord();
    ASSERT_EQ(count(QStringLiteral("MASA")), 0);
    const qlonglong logId = scalar(QStringLiteral("SELECT MAX(LOGID) FROM LOGLISTESI WHERE ISLEM='SIL'")).toLongLong();
    ASSERT_GT(logId, 0);

    EXPECT_TRUE(admin::RestoreDeletedRecord(logId));
    EXPECT_TRUE(user.texts(MessageKind::Info).contains(QStringLiteral("Silinen kayıt tabloya tekrar eklendi.")));
    // ID=2: the identity counter continues past the deleted 1, so the restored row does not get
    // its old key.
    EXPECT_EQ(count(QStringLiteral("MASA"), QStringLiteral("KOD='M1' AND ACIK=1 AND ADET=4 AND TUTAR=26.5 AND NOT1='pencere' AND ID=2")), 1);
    // The restore wrote '03.05.2026 08:15:00', which the database reads as 5 March 2026: the
    // original value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TARIH FROM MASA")).toDateTime(), QDateTime(QDate(2026, 3, 5), QTime(8, 15)));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SAAT FROM MASA")).toDateTime().time(), QTime(14, 30));
}

TEST_F(DeletedRecordRestoreTest, OnlyADeleteCanBeRestoredAndAFailedInsertChangesNothing)
{
    try {
        // A row that is not a delete throws, instead of returning false like the failures below.
        admin::RestoreDeletedRecord(logRow(QStringLiteral("EKLE"), QStringLiteral("MASA"), QStringLiteral("KOD : M1")));
        ADD_FAILURE() << "an insert row was restored";
    } catch (const UserError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Sadece Silinen LOG kayıtları için kullanılabilir."));
    }
    EXPECT_EQ(count(QStringLiteral("MASA")), 0);

    exec(QStringLiteral("INSERT INTO MASA (KOD) VALUES ('M1')"));
    const qlonglong duplicate = logRow(QStringLiteral("SIL"), QStringLiteral("MASA"), QStringLiteral("KOD : M1\rADET : 3"));
    // KOD 'M1' already exists, so the unique constraint fails the insert. The restore returns
    // false and shows the database's reason after a fixed prefix.
    EXPECT_FALSE(admin::RestoreDeletedRecord(duplicate));
    const QStringList errors = user.texts(MessageKind::Error);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last().startsWith(QStringLiteral("Silinen kayıt tabloya tekrar eklenemedi. Nedeni : "))) << errors.last().toStdString();
    EXPECT_EQ(count(QStringLiteral("MASA")), 1);
    // The LOG row is still there and still marked SIL, so a failed restore can be tried again.
    EXPECT_EQ(count(QStringLiteral("[LOG]"), QStringLiteral("LOGID=") + QString::number(duplicate) + QStringLiteral(" AND ISLEM='SIL'")), 1);

    const qlonglong badValue = logRow(QStringLiteral("SIL"), QStringLiteral("MASA"), QStringLiteral("KOD : M2\rADET : cok"));
    // An unreadable value makes RestoreDeletedRecord return false rather than throw, unlike
    // RestoreInsertSql, and nothing is inserted.
    EXPECT_FALSE(admin::RestoreDeletedRecord(badValue));
    EXPECT_EQ(count(QStringLiteral("MASA")), 1);

    // A table name holding a semicolon is refused, and MASA still has its one row.
    const qlonglong oddTable = logRow(QStringLiteral("SIL"), QStringLiteral("MASA;DROP TABLE MASA"), QStringLiteral("KOD : M3"));
    EXPECT_FALSE(admin::RestoreDeletedRecord(oddTable));
    EXPECT_EQ(count(QStringLiteral("MASA")), 1);
}

} // namespace
} // namespace kb::test
