// Rights applied to a shown data form: actions, its own menu, grid editing.
#include "UsersFixture.h"

#include "users/ApplyFormRights.h"

namespace kb::test {
namespace {

using users::ActionRights;
using users::ApplyFormRights;

// Has no members of its own; every test relies on the UsersTest helpers for logging in and adding
// rights rows.
class ApplyFormRightsTest : public UsersTest {};

TEST_F(ApplyFormRightsTest, TheFormsRowSetsEachActionFromItsOwnColumn)
{
    logInAs(QStringLiteral("KAT"), 0);
    // LISTE EKLE YENILE SIL SEC COGALT YAZDIR RAPOR DETAY
    addRights(QStringLiteral("KAT"), QStringLiteral("Odalar"), QStringLiteral("01-0n10-0"));
    TestForm form(QStringLiteral("Odalar"));
    ApplyFormRights(form, QStringLiteral("KAT"), QStringLiteral("Odalar"));
    const ActionRights expected{/*add*/ true, /*change*/ true, /*remove*/ false, /*pick*/ false,
                                /*duplicate*/ true, /*print*/ false, /*list*/ true, /*detail*/ false};
    EXPECT_EQ(form.rights, expected);
    EXPECT_TRUE(form.grid.edit);
    EXPECT_TRUE(form.grid.insert);
    EXPECT_TRUE(form.grid.autoEdit);
    // The status line names both rows looked up: the form's caption, and that caption followed by
    // "Menu".
    EXPECT_EQ(user.statusText(0), QStringLiteral("User : KAT    Form : Odalar  ve  Odalar Menu "));
}

TEST_F(ApplyFormRightsTest, WithoutARowTheLevelGrantsStepByStep)
{
    struct Case {
        int level;
        ActionRights rights;
    };
    // With no row, level 1 grants nothing and level 2 grants everything except change and remove.
    // Level 3 adds change and level 4 adds remove.
    const Case cases[] = {
        {1, {false, false, false, false, false, false, false, false}},
        {2, {true, false, false, true, true, true, true, true}},
        {3, {true, true, false, true, true, true, true, true}},
        {4, {true, true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        logInAs(QStringLiteral("KAT"), c.level);
        TestForm form(QStringLiteral("Odalar"), users::FormKind::StandardData, 3);
        ApplyFormRights(form, QStringLiteral("KAT"), QStringLiteral("Odalar"));
        EXPECT_EQ(form.rights, c.rights) << c.level;
        // With no menu row, all three menu items follow the level and are enabled from level 2.
        // Grid insert also starts at 2, while grid edit waits for 3.
        EXPECT_EQ(form.menu, QList<bool>(3, c.level >= 2)) << c.level;
        EXPECT_EQ(form.grid.edit, c.level >= 3) << c.level;
        EXPECT_EQ(form.grid.insert, c.level >= 2) << c.level;
    }
}

TEST_F(ApplyFormRightsTest, MenuItemsPastTheNinthFollowTheReportRight)
{
    logInAs(QStringLiteral("KAT"), 7);
    // LISTE..YAZDIR granted, RAPOR refused, DETAY granted.
    addRights(QStringLiteral("KAT"), QStringLiteral("Odalar Menu"), QStringLiteral("111111101"));
    TestForm form(QStringLiteral("Odalar"), users::FormKind::StandardData, 12);
    ApplyFormRights(form, QStringLiteral("KAT"), QStringLiteral("Odalar"));
    // Items 10 to 12 are false because the eighth character, the RAPOR column, is '0'. With '1'
    // there they would be enabled.
    const QList<bool> expected{true, true, true, true, true, true, true, false, true, false, false, false};
    EXPECT_EQ(form.menu, expected);
    // The form's own row is missing, so its actions follow level 7.
    EXPECT_EQ(form.rights, ActionRights{});
}

TEST_F(ApplyFormRightsTest, AFormWithTSRKeepsItsGridAsDesigned)
{
    logInAs(QStringLiteral("KAT"), 7);
    addRights(QStringLiteral("KAT"), QStringLiteral("Odalar"), QStringLiteral("100000000"));
    TestForm form(QStringLiteral("Odalar"));
    // The grid starts fully editable, so the test can see that ApplyFormRights leaves it alone.
    form.grid = {true, true, true};
    auto* tsr = new QObject(&form);
    // A child object named TSR makes the grid keep its designed flags. The action rights are still
    // applied: change comes out false from this row.
    tsr->setObjectName(QStringLiteral("TSR"));
    ApplyFormRights(form, QStringLiteral("KAT"), QStringLiteral("Odalar"));
    EXPECT_TRUE(form.grid.edit);
    EXPECT_FALSE(form.rights.change);
}

TEST_F(ApplyFormRightsTest, WithTheSwitchOffEverythingIsEnabled)
{
    logInAs(QStringLiteral("KAT"), 0);
    // With rights checking off, a row of all refusals and a level of 0 still leave the actions at
    // their default and the menu unchanged.
    sdm().RightsCheckOn = false;
    addRights(QStringLiteral("KAT"), QStringLiteral("Odalar"), QStringLiteral("000000000"));
    TestForm form(QStringLiteral("Odalar"), users::FormKind::StandardData, 2);
    ApplyFormRights(form, QStringLiteral("KAT"), QStringLiteral("Odalar"));
    EXPECT_EQ(form.rights, ActionRights{});
    EXPECT_EQ(form.menu, QList<bool>(2, false));  // untouched
}

} // namespace
} // namespace kb::test
