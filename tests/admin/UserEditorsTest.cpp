// The user and group editors, driven as a supervisor drives them.
#include "AdminFixture.h"

#include "admin/AdminForms.h"
#include "admin/TFUser.h"
#include "admin/TFUserGrup.h"
#include "core/CodePage.h"
#include "data/TDDSet.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kb::test {
namespace {

using admin::TFUser;
using admin::TFUserGrup;

// In every test of this fixture, group RESEPSIYON at level 2 and user ALI in that group are
// present next to YONETIM. Later checks depend on this: the refused-code test expects the table to
// still hold exactly three USER rows after its attempts.
class UserEditorsTest : public AdminTest {
protected:
    UserEditorsTest()
    {
        addGroup(QStringLiteral("RESEPSIYON"), 2);
        addUser(QStringLiteral("ALI"), QStringLiteral("ESKI"), QStringLiteral("RESEPSIYON"));
    }

    // Creates the form, shows it and drains the event queue, so its data sets and widgets are
    // ready before the test drives it. The caller owns the form, and it is destroyed at the end of
    // the test's scope.
    template <typename Form>
    std::unique_ptr<Form> shown()
    {
        auto form = std::make_unique<Form>();
        form->show();
        QApplication::processEvents();
        return form;
    }

    // A new user typed into the record page and saved with the save action.
    void typeNewUser(TFUser& form, const QString& code, const QString& password, const QString& group)
    {
        // AEkle puts the list data set into insert state, and the record page is then filled by
        // simulated key presses.
        form.action(QStringLiteral("AEkle"))->trigger();
        QApplication::processEvents();
        // Typing key by key lets the editors' own input handling run. The lower-case test shows
        // that typed codes and passwords are stored in upper case.
        QTest::keyClicks(form.edtKODU, code);
        QTest::keyClicks(form.edtSIFRESI, password);
        form.cbGRUBU->setFocus();
        // The combo's existing text is selected first, so the typed group replaces any default
        // instead of being appended to it.
        form.cbGRUBU->lineEdit()->selectAll();
        QTest::keyClicks(form.cbGRUBU->lineEdit(), group);
        // Saving runs the form's checks. On a refusal the data set stays in insert state, which
        // the refused-code test relies on.
        form.action(QStringLiteral("AKaydet"))->trigger();
    }
};

TEST_F(UserEditorsTest, TheUserFormOpensOnlyFromLevelFive)
{
    // At level 4 the form is refused with an error message, yet OpenAdminForm still returns true.
    logInAs(QStringLiteral("YONETIM"), 4);
    user.answerText(QString());
    EXPECT_TRUE(admin::OpenAdminForm(QStringLiteral("TFUser")));
    EXPECT_TRUE(user.texts(MessageKind::Error).contains(QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır")));

    // At level 5 the same call opens the form modally, and its window title is captured.
    logInAs(QStringLiteral("YONETIM"), 5);
    user.answerText(QString());
    QString opened;
    withModalForm([] { admin::OpenAdminForm(QStringLiteral("TFUser")); },
                  [&opened](QDialog& form) { opened = form.windowTitle(); });
    EXPECT_EQ(opened, QStringLiteral("Kullanıcı Tanımları"));
}

TEST_F(UserEditorsTest, ANewUserTypedInLowerCaseCanLogInAsTheLoginTypesIt)
{
    auto form = shown<TFUser>();
    typeNewUser(*form, QStringLiteral("veli"), QStringLiteral("gizli"), QStringLiteral("RESEPSIYON"));
    // The password editor masks what is typed.
    EXPECT_EQ(form->edtSIFRESI->echoMode(), QLineEdit::Password);
    // Code and password were typed in lower case but are stored as VELI and GIZLI. A user row gets
    // YGRUBU=0, unlike the group row made later with YGRUBU=1, and YETKISI=7.
    EXPECT_EQ(count(QStringLiteral("[USER]"),
                    QStringLiteral("KODU='VELI' AND SIFRESI='GIZLI' AND GRUBU='RESEPSIYON' AND YGRUBU=0 AND YETKISI=7")),
              1);
    // The log of the new row keeps no password.
    EXPECT_EQ(count(QStringLiteral("[LOG]"), QStringLiteral("ICERIK1 LIKE '%GIZLI%'")), 0);
}

TEST_F(UserEditorsTest, ACodeInUseIsRefusedAndTheRowStaysOpenForCorrection)
{
    auto form = shown<TFUser>();
    // Each case holds a typed code, a typed group and the single error message expected. The cases
    // are: the code of an existing user, the code of a group, an empty code, and a group field
    // naming a user instead of a group.
    const struct {
        const char* code;
        const char* group;
        const char* message;
    } cases[] = {
        {"ali", "RESEPSIYON", "Bu Kod Başka Bir Kullanıcı veya Grup Tarafından Kullanılıyor : ALI"},
        {"RESEPSIYON", "", "Bu Kod Başka Bir Kullanıcı veya Grup Tarafından Kullanılıyor : RESEPSIYON"},
        {"", "RESEPSIYON", "Kullanıcı Kodu Boş Olamaz"},
        {"VELI", "ALI", "Yetki Grubu Bulunamadı : ALI"},
    };
    for (const auto& c : cases) {
        // Messages are cleared on each round, so only this attempt's errors are compared.
        user.clear();
        typeNewUser(*form, QString::fromUtf8(c.code), QStringLiteral("X"), QString::fromUtf8(c.group));
        EXPECT_EQ(user.texts(MessageKind::Error), QStringList{QString::fromUtf8(c.message)}) << c.code;
        EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Insert) << c.code;
        // Cancelling leaves the form out of insert state, ready for the next AEkle.
        form->listDataSet().cancel();
    }
    // None of the attempts added a row, so only the fixture's three rows remain.
    EXPECT_EQ(count(QStringLiteral("[USER]")), 3);
}

TEST_F(UserEditorsTest, UserRowsAreNeverPrinted)
{
    auto form = shown<TFUser>();
    form->action(QStringLiteral("AListele"))->trigger();
    form->action(QStringLiteral("AYazdir"))->trigger();
    // Listing and printing each answer with the same info message, so the message is seen twice.
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList(2, QStringLiteral("Güvenlik Açısından Bu Bilgiler Yazdırılamaz")));
}

TEST_F(UserEditorsTest, TheGroupButtonOpensTheUsersGroupOrPicksOne)
{
    auto form = shown<TFUser>();
    // ALI's group is RESEPSIYON, so the button opens the group editor positioned on that group.
    ASSERT_TRUE(form->listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("ALI")}));
    QString shownGroup;
    withModalForm([&] { QTest::mouseClick(form->btnGrup, Qt::LeftButton); },
                  [&shownGroup](QDialog& groups) {
                      shownGroup = static_cast<TFUserGrup&>(groups).listDataSet().fieldByName(QStringLiteral("KODU")).asString();
                      // The group form's edit is cancelled, so nothing is saved from it.
                      static_cast<TFUserGrup&>(groups).listDataSet().cancel();
                  });
    EXPECT_EQ(shownGroup, QStringLiteral("RESEPSIYON"));

    // With ALI's group cleared and the list reopened, the same button opens the group form as a
    // picker instead.
    exec(QStringLiteral("UPDATE [USER] SET GRUBU=NULL WHERE KODU='ALI'"));
    data::ReopenDataSet(form->listDataSet());
    ASSERT_TRUE(form->listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("ALI")}));
    onNextModal([](QDialog& groups) {
        auto& picker = static_cast<TFUserGrup&>(groups);
        EXPECT_TRUE(picker.listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("YONETIM")}));
        // ASec takes the current group, YONETIM, into the user's row, and AKaydet below writes it.
        picker.action(QStringLiteral("ASec"))->trigger();
    });
    QTest::mouseClick(form->btnGrup, Qt::LeftButton);
    form->action(QStringLiteral("AKaydet"))->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT GRUBU FROM [USER] WHERE KODU='ALI'")).toString(), QStringLiteral("YONETIM"));
}

TEST_F(UserEditorsTest, TheDefaultBranchAndStoreAreChosenByNameAndTheStoresFollowTheBranches)
{
    // Two branches with one store each: store 10 in branch 1 and store 20 in branch 2.
    exec(QStringLiteral("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (1, 'MRK', 'Merkez'), (2, 'SHL', 'Sahil')"));
    exec(QStringLiteral("INSERT INTO DEPO (DEPOID, DEPOADI, SUBEID) VALUES (10, 'Ana Depo', 1), (20, 'Bar Deposu', 2)"));
    auto form = shown<TFUser>();
    ASSERT_TRUE(form->listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("ALI")}));
    form->action(QStringLiteral("AYenile"))->trigger();
    QApplication::processEvents();

    // The combo shows branches as code and name. The second branch sits at index 2, so one item
    // comes before the two branches.
    ASSERT_EQ(form->cbSUBEID->findText(QStringLiteral("SHL Sahil")), 2);
    // Down drops the list down, Down moves in it, Enter takes the item.
    const auto choose = [](QComboBox& choice, int downs) {
        choice.setFocus();
        QTest::keyClick(&choice, Qt::Key_Down);
        // A failed ASSERT here only leaves the lambda. The test is still marked failed, and the
        // key presses after it are skipped.
        ASSERT_TRUE(choice.view()->isVisible());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(choice.view(), Qt::Key_Down);
        QTest::keyClick(choice.view(), Qt::Key_Return);
    };
    // Two Down presses in the open list land on "SHL Sahil", which is then taken with Return.
    choose(*form->cbSUBEID, 2);
    EXPECT_EQ(form->cbSUBEID->currentText(), QStringLiteral("SHL Sahil"));

    // The stores of the branches the user works in, and none else.
    form->edtSKODU->setFocus();
    // The field is typed as "SHL", and the store list then holds two items: one leading item and
    // the single store of that branch.
    QTest::keyClicks(form->edtSKODU, QStringLiteral("SHL"));
    EXPECT_EQ(form->cbDEPOID->count(), 2);
    EXPECT_EQ(form->cbDEPOID->itemText(1), QStringLiteral("Bar Deposu"));
    choose(*form->cbDEPOID, 1);
    form->action(QStringLiteral("AKaydet"))->trigger();
    // The branch and store were chosen by their text but are saved as ids, 2 and 20.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUBEID FROM [USER] WHERE KODU='ALI'")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DEPOID FROM [USER] WHERE KODU='ALI'")).toInt(), 20);

    // Shown again by name when the row is read back.
    data::ReopenDataSet(form->listDataSet());
    // After reopening, the combos map the saved ids back to their texts.
    ASSERT_TRUE(form->listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("ALI")}));
    EXPECT_EQ(form->cbSUBEID->currentText(), QStringLiteral("SHL Sahil"));
    EXPECT_EQ(form->cbDEPOID->currentText(), QStringLiteral("Bar Deposu"));
}

TEST_F(UserEditorsTest, AllModulesForALevelTwoGroupFromItsButton)
{
    // Users.Cfg is written with CRLF line ends in code page 1254 and lists a single module.
    QFile file(programFile(QStringLiteral("Users.Cfg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(CodePage::encode(QStringLiteral("Kişiler\r\n"), CodePage::Id::Windows1254));
    file.close();
    auto form = shown<TFUserGrup>();
    ASSERT_TRUE(form->listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("RESEPSIYON")}));
    form->action(QStringLiteral("AYenile"))->trigger();
    QTest::mouseClick(form->btnTumModuller, Qt::LeftButton);
    // For a level-2 group, the module's own row gets 110011111, while its "Menu" row gets all nine
    // rights.
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("Kişiler")), QStringLiteral("110011111"));
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("Kişiler Menu")), QStringLiteral("111111111"));
}

TEST_F(UserEditorsTest, ANewGroupIsAGroupAndItsLevelIsChosenFromZeroToSeven)
{
    auto form = shown<TFUserGrup>();
    form->action(QStringLiteral("AEkle"))->trigger();
    QApplication::processEvents();
    QTest::keyClicks(form->findChild<QLineEdit*>(QStringLiteral("edtKODU")), QStringLiteral("kat"));
    // The level combo offers eight levels.
    ASSERT_EQ(form->cbYETKISI->count(), 8);
    form->cbYETKISI->setFocus();
    // Pressing 3 picks the item that starts with that digit.
    QTest::keyClick(form->cbYETKISI, Qt::Key_3);
    form->action(QStringLiteral("AKaydet"))->trigger();
    // The group form stores the typed "kat" as KAT, marks it as a group with YGRUBU=1 and gives it
    // level 3.
    EXPECT_EQ(count(QStringLiteral("[USER]"), QStringLiteral("KODU='KAT' AND YGRUBU=1 AND YETKISI=3")), 1);
}

TEST_F(UserEditorsTest, DeletingAUserTakesHisRightsOnlyWhenConfirmed)
{
    addRights(QStringLiteral("ALI"), QStringLiteral("Kişiler"), "111111111");
    auto form = shown<TFUser>();
    ASSERT_TRUE(form->listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("ALI")}));
    user.answerConfirm(true);   // the form's own question
    user.answerConfirm(false);  // the rights go too?
    form->action(QStringLiteral("ASil"))->trigger();
    // Declining the second question keeps the rights row in USERD, and the user row is still there
    // as well.
    EXPECT_EQ(count(QStringLiteral("[USER]"), QStringLiteral("KODU='ALI'")), 1);
    EXPECT_EQ(count(QStringLiteral("USERD"), QStringLiteral("KODU='ALI'")), 1);
    user.answerConfirm(true);
    user.answerConfirm(true);
    // With both questions answered yes, the user row and its rights are both removed.
    form->action(QStringLiteral("ASil"))->trigger();
    EXPECT_EQ(count(QStringLiteral("[USER]"), QStringLiteral("KODU='ALI'")), 0);
    EXPECT_EQ(count(QStringLiteral("USERD"), QStringLiteral("KODU='ALI'")), 0);
}

} // namespace
} // namespace kb::test

namespace kb::test {
namespace {

TEST_F(UserEditorsTest, TheGroupsDetailListsItsOwnRightsRows)
{
    addRights(QStringLiteral("RESEPSIYON"), QStringLiteral("Kişiler"), "110011111");
    addRights(QStringLiteral("YONETIM"), QStringLiteral("Kişiler"), "111111111");
    auto form = shown<TFUserGrup>();
    ASSERT_TRUE(form->listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("RESEPSIYON")}));
    // ADetay opens the detail set for the current group only, so YONETIM's row for the same form
    // is not listed.
    form->action(QStringLiteral("ADetay"))->trigger();
    data::TDDSet& rights = form->detailDataSet();
    ASSERT_TRUE(rights.active());
    ASSERT_EQ(rights.recordCount(), 1);
    EXPECT_EQ(rights.fieldByName(QStringLiteral("KODU")).asString(), QStringLiteral("RESEPSIYON"));
    // The row action grants every right to the current detail row, turning 110011111 into
    // 111111111.
    form->findChild<QAction*>(QStringLiteral("mnuSatirYetkiVer"))->trigger();
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("Kişiler")), QStringLiteral("111111111"));
}

} // namespace
} // namespace kb::test
