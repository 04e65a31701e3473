// The system data module's user table: new rows and the delete rule.
#include "UsersFixture.h"

#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "users/UserTable.h"

namespace kb::test {
namespace {

// The user code holds an apostrophe to exercise quoting; he has two rights rows and DIGER has one,
// and the table is opened and positioned on him so deleteRecord acts on his row.
class UserTableTest : public UsersTest {
protected:
    UserTableTest()
    {
        addUser(QStringLiteral("O'NEIL"), QStringLiteral("PAROLA"));
        addRights(QStringLiteral("O'NEIL"), QStringLiteral("Odalar"), QStringLiteral("111111111"));
        addRights(QStringLiteral("O'NEIL"), QStringLiteral("Odalar Menu"), QStringLiteral("111111111"));
        addRights(QStringLiteral("DIGER"), QStringLiteral("Odalar"), QStringLiteral("111111111"));
        data::TDDSet& users = users::UserTable();
        users.open();
        users.locate(QStringLiteral("KODU"), {QStringLiteral("O'NEIL")});
    }
};

TEST_F(UserTableTest, ARefusedDeleteKeepsTheUserAndHisRights)
{
    // A declined confirmation makes deleteRecord throw, with the cancel text, before anything is
    // removed.
    user.answerConfirm(false);
    try {
        users::UserTable().deleteRecord();
        ADD_FAILURE() << "the delete went on";
    } catch (const data::DataSetError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("İşlem iptal Edildi"));
    }
    EXPECT_EQ(user.texts(MessageKind::Question),
              QStringList{QStringLiteral("Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?")});
    EXPECT_EQ(count(QStringLiteral("[USER]")), 1);
    // All three rights rows remain, including his two.
    EXPECT_EQ(count(QStringLiteral("USERD")), 3);
}

TEST_F(UserTableTest, AConfirmedDeleteTakesOnlyHisRightsAndLogsNoPassword)
{
    sdm().DB.eUserCode = QStringLiteral("S (PC1)");
    user.answerConfirm(true);
    // A confirmed delete removes his user row and his two rights rows, leaving only DIGER's (three
    // become one), with one delete log row that does not contain his password.
    users::UserTable().deleteRecord();
    EXPECT_EQ(count(QStringLiteral("[USER]")), 0);
    EXPECT_EQ(count(QStringLiteral("USERD")), 1);
    EXPECT_EQ(count(QStringLiteral("LOG"), QStringLiteral("ISLEM=N'SIL'")), 1);
    EXPECT_EQ(count(QStringLiteral("LOG"), QStringLiteral("ICERIK1 LIKE N'%PAROLA%'")), 0);
}

TEST_F(UserTableTest, NewRowsStartAtLevelSeven)
{
    data::TDDSet& users = users::UserTable();
    // An appended row gets 7 as its level by default; cancel then discards the row.
    users.append();
    EXPECT_EQ(users.fieldByName(QStringLiteral("YETKISI")).asInteger(), 7);
    users.cancel();
}

} // namespace
} // namespace kb::test
