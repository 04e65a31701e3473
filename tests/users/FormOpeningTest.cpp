// The opening routines on test forms: rights, modes, picking, tabs.
#include "UsersFixture.h"

#include "data/TDDSet.h"
#include "users/FormOpening.h"

#include <QMainWindow>
#include <QPointer>
#include <QTabBar>

namespace kb::test {
namespace {

using namespace users;

class FormOpeningTest : public UsersTest {
protected:
    FormOpeningTest()
    {
        logInAs(QStringLiteral("KAT"), 7);
        exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (N'EUR',N'EURO')"));
        exec(QStringLiteral("INSERT INTO DOVIZ (KODU,ADI) VALUES (N'USD',N'DOLAR')"));
    }

    // A data form over DOVIZ; the last one made is kept for the checks.
    FormClass currencies(FormKind kind = FormKind::StandardData)
    {
        return {QStringLiteral("TFDoviz"), [this, kind] {
                    auto* form = new TestForm(QStringLiteral("Döviz Tanımları"), kind);
                    auto* set = new data::TDDSet(form);
                    set->eTableName = QStringLiteral("DOVIZ");
                    form->dataSet = set;
                    form->modalResult = nextResult;
                    form->picked = nextPicked;
                    form->pickedText = QStringLiteral("EUR");
                    form->onShowModal = [this](TestForm& shown) {
                        seen = {shown.stateWhenShown, shown.page, shown.modal};
                    };
                    last = form;
                    return form;
                }};
    }

    int nextResult = 1;
    bool nextPicked = false;
    QPointer<TestForm> last;
    struct Seen {
        QString state;
        int page = -1;
        bool modal = false;
    } seen;
};

TEST_F(FormOpeningTest, ListModeNeedsTheListRightEvenAtLevelSeven)
{
    addRights(QStringLiteral("KAT"), QStringLiteral("Döviz Tanımları"), QStringLiteral("011111111"));
    EXPECT_EQ(OpenForm(currencies(), 0, true), 0);
    EXPECT_TRUE(last.isNull());  // freed
    EXPECT_EQ(user.texts(MessageKind::Info),
              QStringList{QStringLiteral("KAT Kodlu Grup veya Kullanıcının Döviz Tanımları Formunu Açma Yetkisi Yok")});

    // Record mode needs the change or the pick right, which the row grants.
    nextResult = 5;
    EXPECT_EQ(OpenForm(currencies(), 1, true, QStringLiteral("KODU='USD'")), 5);
}

TEST_F(FormOpeningTest, TheSitesOwnRefusalTextReplacesTheStandardOne)
{
    logInAs(QStringLiteral("KAT"), 0);
    sdm().NoRightMessage = QStringLiteral("Yetkiniz yok.");
    EXPECT_EQ(OpenForm(currencies(), 0, true), 0);
    EXPECT_EQ(SelectFromForm(currencies()), 0);
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList(2, QStringLiteral("Yetkiniz yok.")));
}

TEST_F(FormOpeningTest, ModesOpenTheDatasetAsTheyPromise)
{
    struct Case {
        int mode;
        QString filter;
        QString stateWhenShown;  // state/records
        int page;
    };
    const Case cases[] = {
        {-1, {}, QStringLiteral("3/0"), 1},                       // a new record on an empty list
        {1, QStringLiteral("KODU='USD'"), QStringLiteral("2/1"), 1},  // the record, in edit state
        {2, QStringLiteral("KODU='USD'"), QStringLiteral("closed"), 2},  // the list, filtered when the form opens it
    };
    for (const Case& c : cases) {
        seen = {};
        OpenForm(currencies(), c.mode, true, c.filter);
        EXPECT_EQ(seen.state, c.stateWhenShown) << c.mode;
        EXPECT_EQ(seen.page, c.page) << c.mode;
        EXPECT_TRUE(seen.modal);
        EXPECT_TRUE(last.isNull());  // freed after the modal run
    }
}

TEST_F(FormOpeningTest, RecordModeWithoutTheRecordWarnsAndInserts)
{
    OpenForm(currencies(), 1, true, QStringLiteral("KODU='GBP'"));
    EXPECT_EQ(user.texts(MessageKind::Warning),
              QStringList{QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!")});
    EXPECT_EQ(seen.state, QStringLiteral("3/0"));
}

TEST_F(FormOpeningTest, PickingReturnsNinetyNineAndTheFirstField)
{
    nextPicked = true;
    EXPECT_EQ(SelectFromForm(currencies(), QStringLiteral("KODU LIKE 'E%'")), PickedResult);
    EXPECT_EQ(PickedValue(), QStringLiteral("EUR"));
    nextPicked = false;
    nextResult = 2;
    EXPECT_EQ(SelectFromForm(currencies()), 2);

    // Opening a form clears the value picked before.
    OpenForm(currencies(), 0, true);
    EXPECT_EQ(PickedValue(), QString());
}

TEST_F(FormOpeningTest, TheUserFormIsRefusedBelowLevelFiveBeforeAnyRowIsRead)
{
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
    EXPECT_EQ(ShowFormModal(dialog(FormKind::StandardData), 0), 1);
    EXPECT_EQ(ShowFormModal(dialog(FormKind::SimpleDialog), 0), 0);
    EXPECT_EQ(ShowFormModal(dialog(FormKind::ClassicGrid), 1), 0);
    EXPECT_EQ(user.texts(MessageKind::Info).value(0),
              QStringLiteral("KAT Kodlu Grup veya Kullanicinin Ayarlar Formunu Acma Yetkisi Yok"));
}

TEST_F(FormOpeningTest, TabbedFormsAreReusedByName)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("FMain"));
    main.setCentralWidget(new QWidget);
    sdm().MdiOn = true;
    OpenForm(currencies(), 0, false);
    QPointer<TestForm> first = last;
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->objectName(), QStringLiteral("FDoviz"));
    auto* tabs = main.findChild<QTabBar*>(QStringLiteral("PCForms"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Döviz Tanımları"));

    OpenForm(currencies(), 0, false);
    EXPECT_EQ(last, first);  // no second form was made
    EXPECT_EQ(first->shown, 2);
    EXPECT_EQ(tabs->count(), 1);

    // A modal opening frees the tabbed form of that name first.
    OpenForm(currencies(), 0, true);
    EXPECT_TRUE(first.isNull());
    delete last;
}

} // namespace
} // namespace kb::test
