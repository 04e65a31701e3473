// Modal opening of dialogs: the level rule and which kinds are checked.
#include "UsersFixture.h"

#include "users/FormOpening.h"

namespace kb::test {
namespace {

using namespace users;

// Every test starts as KAT at level 7 unless it logs in again.
class FormOpeningTest : public UsersTest {
protected:
    FormOpeningTest() { logInAs(QStringLiteral("KAT"), 7); }
};

TEST_F(FormOpeningTest, TheUserFormIsRefusedBelowLevelFiveBeforeAnyRowIsRead)
{
    // Level 4 is one short of what the TFUser class needs. The refusal arrives as a thrown
    // RightsError even though a full row of rights exists.
    logInAs(QStringLiteral("KAT"), 4);
    addRights(QStringLiteral("KAT"), QStringLiteral("Kullanıcı Tanımları"), QStringLiteral("111111111"));
    recordStatements();
    const FormClass users{QStringLiteral("TFUser"), [] { return new TestForm(QStringLiteral("Kullanıcı Tanımları")); }};
    try {
        ShowFormModal(users, 0);
        ADD_FAILURE() << "no refusal";
    } catch (const RightsError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır"));
    }
    // No statement naming USERD was recorded, so the level check comes before any rights row is
    // read.
    EXPECT_TRUE(statements().filter(QStringLiteral("USERD")).isEmpty());
    logInAs(QStringLiteral("KAT"), 5);
    EXPECT_EQ(ShowFormModal(users, 0), 1);
}

TEST_F(FormOpeningTest, ShowFormModalChecksOnlySimpleDialogsAndClassicGrids)
{
    logInAs(QStringLiteral("KAT"), 0);
    const auto dialog = [](FormKind kind) {
        return FormClass{QStringLiteral("TFAyar"), [kind] { return new TestForm(QStringLiteral("Ayarlar"), kind); }};
    };
    // At level 0 with no rows, a standard data form still opens and returns 1 because only simple
    // dialogs and classic grids are checked. Those two return 0 and show the refusal as an Info
    // message.
    EXPECT_EQ(ShowFormModal(dialog(FormKind::StandardData), 0), 1);
    EXPECT_EQ(ShowFormModal(dialog(FormKind::SimpleDialog), 0), 0);
    EXPECT_EQ(ShowFormModal(dialog(FormKind::ClassicGrid), 1), 0);
    EXPECT_EQ(user.texts(MessageKind::Info).value(0),
              QStringLiteral("KAT Kodlu Grup veya Kullanicinin Ayarlar Formunu Acma Yetkisi Yok"));
}

} // namespace
} // namespace kb::test
