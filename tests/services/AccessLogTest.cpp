/*
 * Checks RecordAccess, which keeps one ERISIM row per user holding that user's last access:
 * status, branch and date. Each test starts with two users in [USER], with ADMIN as the current
 * user. The tests read the table back through accessRows and check three cases: a user with no
 * [USER] row, tracking switched off by parameter, and a non-SQL Server (Jet) database.
 */
#include "ServicesFixture.h"

#include "data/AccessLog.h"
#include "data/ParameterStore.h"

using namespace kb;

namespace {

class AccessLogTest : public test::ServicesTest {
protected:
    AccessLogTest()
    {
        // ADMIN is inserted second, and the tests expect its USERID to be 2.
        exec(QStringLiteral("INSERT INTO [USER] (KODU,ADI) VALUES ('ONBURO','Ön Büro')"));
        exec(QStringLiteral("INSERT INTO [USER] (KODU,ADI) VALUES ('ADMIN','Yönetici')"));
        sdm().UserCode = QStringLiteral("ADMIN");
    }

    // Each ERISIM row comes back as "USERID|SUBEID|STATU|ISO date", in ERISIMID order, so any
    // extra row shows up in the comparisons.
    QStringList accessRows()
    {
        QStringList rows;
        const db::ExecResult result =
            sdm().DB.execute(QStringLiteral("SELECT USERID,SUBEID,STATU,TARIH FROM ERISIM ORDER BY ERISIMID"));
        while (result.cursor->next())
            rows.append(QStringLiteral("%1|%2|%3|%4")
                            .arg(result.cursor->value(0).toString(), result.cursor->value(1).toString(),
                                 result.cursor->value(2).toString(),
                                 result.cursor->value(3).toDateTime().date().toString(Qt::ISODate)));
        return rows;
    }

    bool accessTablesMade()
    {
        // Looks for the table by name in sysobjects; exactly one match means it exists.
        return count(QStringLiteral("sysobjects"), QStringLiteral("name='ERISIM'")) == 1;
    }

    const QString today = QDate::currentDate().toString(Qt::ISODate);
};

TEST_F(AccessLogTest, TheUsersOneRowHoldsTheLastAccess)
{
    RecordAccess(QStringLiteral("P"));
    // Before a branch is set, SUBEID is recorded as 0.
    EXPECT_EQ(accessRows(), QStringList{QStringLiteral("2|0|P|") + today});
    sdm().DB.eSUBEID = QStringLiteral("3");
    RecordAccess(QStringLiteral("A"));
    // The second call rewrites the same row, so the list still holds one row, now with branch 3
    // and status A.
    EXPECT_EQ(accessRows(), QStringList{QStringLiteral("2|3|A|") + today});
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(AccessLogTest, AUserWithoutARowIsRecordedAsZero)
{
    sdm().UserCode = QStringLiteral("MISAFIR");
    RecordAccess(QStringLiteral("P"));
    // A user code missing from [USER] is stored with USERID 0.
    EXPECT_EQ(accessRows(), QStringList{QStringLiteral("0|0|P|") + today});
}

TEST_F(AccessLogTest, NothingIsWrittenWhileTrackingIsOff)
{
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Erisimleri izle"), QStringLiteral("0"));
    RecordAccess(QStringLiteral("A"));
    EXPECT_TRUE(accessTablesMade()) << "the tables are made sure of first";
    EXPECT_TRUE(accessRows().isEmpty());
}

// A Jet database gets no ERISIM table and no CONFIG rows.
TEST_F(AccessLogTest, JetDatabasesKeepNoAccessRows)
{
    sdm().IsSqlServer = false;
    RecordAccess(QStringLiteral("A"));
    EXPECT_FALSE(accessTablesMade());
    EXPECT_EQ(count(QStringLiteral("CONFIG")), 0);
}

} // namespace
