// The standard form's rules on a real list: row limit, delete, clone, record
// counter, Esc, required fields, picking, saving, cancelling, closing, tabs,
// date range and unsafe filter values.
#include "FormsFixture.h"

#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "forms/StdFormController.h"
#include "forms/TFStdDev.h"
#include "grid/GridRowsView.h"
#include "grid/GridTableView.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QItemSelectionModel>
#include <QTabBar>
#include <QTest>
#include <functional>

using namespace kb;
using namespace kb::forms;

namespace {

// Adds two helpers to the forms fixture so each case can drive a form by action name and by record
// number instead of by clicks.
class StdFormTest : public kb::test::FormsTest {
protected:
    void trigger(TFStdDev& form, const char* actionName)
    {
        // A misspelt action name fails here with the name in the message. Because this is a
        // helper, the ASSERT only leaves the helper, and the calling case goes on after the
        // failure is recorded.
        QAction* act = form.action(QString::fromLatin1(actionName));
        ASSERT_NE(act, nullptr) << actionName;
        act->trigger();
    }
    // Builds an exact selection of whole rows. With six guests, records {1, 2, 4} name KISI 002,
    // 003 and 005, as the delete case below shows.
    void selectRecords(TFStdDev& form, const QList<int>& records)
    {
        QItemSelectionModel* selection = form.listView().rows().selectionModel();
        // Clearing first drops any row left selected by an earlier call, so only the given records
        // count.
        selection->clear();
        for (int record : records)
            selection->select(form.listView().model().indexOfRecord(record),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

// Walks one 150-row list through the form settings that change what it loads: the row cap, the
// filter row, the date bar and the tabs. Each step checks the record count.
TEST_F(StdFormTest, TheRowLimitHoldsOnlyWhileNoFilterIsSet)
{
    fillGuests(150);
    // The column list and the value list pair up in order. The TABS value holds two lines, and
    // each line becomes one tab.
    defineForm(QStringLiteral("FKISI"), QStringLiteral("MAXKAYIT, TARIHALANI, TABALAN, TABS"),
               QStringLiteral("100, 'TARIH', 'ODANO', '101\r\n102'"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    data::TDDSet& list = form->listDataSet();
    StdFormController& c = form->controller();
    // MAXKAYIT caps the unfiltered list, so only 100 of the 150 guests load.
    EXPECT_EQ(list.recordCount(), 100);

    // A filter-row value lifts the cap. All 150 rows come back and eTop stays empty.
    form->listView().setFilterRowText(QStringLiteral("ADI"), QStringLiteral("KISI"));
    EXPECT_EQ(list.recordCount(), 150);
    EXPECT_TRUE(list.eTop.isEmpty());
    // Clearing the filter brings the cap back.
    form->listView().clearFilter();
    EXPECT_EQ(list.recordCount(), 100);

    // The date bar shows because the row names a date field.
    EXPECT_FALSE(form->PStdT->isHidden());
    // A full-year range also lifts the cap. The ten-day range that follows narrows the list to 10
    // rows.
    form->SDTP1->setDate(QDate(2026, 1, 1));
    form->SDTP2->setDate(QDate(2026, 12, 31));
    form->RefreshList();
    EXPECT_EQ(list.recordCount(), 150);
    form->SDTP1->setDate(QDate(2026, 3, 1));
    form->SDTP2->setDate(QDate(2026, 3, 10));
    form->RefreshList();
    EXPECT_EQ(list.recordCount(), 10);
    // With the date bar hidden, its range no longer applies and the cap of 100 holds again.
    c.dateBarVisible = false;
    form->RefreshList();
    EXPECT_EQ(list.recordCount(), 100);

    // Three tabs: the all-rows tab "&0 HEPSI" plus one tab for each of the two TABS lines.
    ASSERT_EQ(form->TabG->count(), 3);
    EXPECT_EQ(form->TabG->tabText(0), QStringLiteral("&0 HEPSI"));
    // Tab 2 is the second TABS line, so the condition compares ODANO with the text '102'.
    form->TabG->setCurrentIndex(2);
    EXPECT_EQ(c.tabFilterSql, QStringLiteral("ODANO='102'"));
    EXPECT_EQ(list.recordCount(), 13);
    // Back on tab 0 the tab condition is empty and the cap applies again.
    form->TabG->setCurrentIndex(0);
    EXPECT_TRUE(c.tabFilterSql.isEmpty());
    EXPECT_EQ(list.recordCount(), 100);
}

// The delete question carries the number of selected rows. Only a yes answer removes them, and the
// record counter's total follows the table.
TEST_F(StdFormTest, DeletingSelectedRowsAsksWithTheirNumber)
{
    fillGuests(6);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    selectRecords(*form, {1, 2, 4});
    // The answer is queued for the next question, so set it before triggering the action.
    user.answerConfirm(false);
    trigger(*form, "ASil");
    // Three selected rows give "3" in the question. The no answer leaves all six rows in place.
    EXPECT_EQ(user.texts(MessageKind::Question).last(), QStringLiteral("3 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    EXPECT_EQ(count(QStringLiteral("KISILER")), 6);

    // The selection is rebuilt because the first, refused delete may have changed it.
    selectRecords(*form, {1, 2, 4});
    user.answerConfirm(true);
    trigger(*form, "ASil");
    EXPECT_EQ(count(QStringLiteral("KISILER")), 3);
    // Only the three selected guests are gone, checked by name.
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI IN ('KISI 002','KISI 003','KISI 005')")), 0);
    // The part of the counter after '/' is the total, here the 3 rows left.
    EXPECT_EQ(form->mnuRecInfo->text().section(QLatin1Char('/'), 1).trimmed(), QStringLiteral("3"));
}

// Takes the table name out of a delete-conflict error. Single quotes, double quotes, a "dbo."
// prefix and driver prefixes are all handled.
TEST_F(StdFormTest, ARelatedRowsDeleteErrorNamesTheTable)
{
    // In the second case two "table" parts appear, and the later one, REZKISI, is the name used.
    // An INSERT conflict, and an error that names no table, both give an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"DELETE statement conflicted with COLUMN REFERENCE constraint 'FK_RES_ACENTA'. The conflict occurred in "
         "database 'HOTEL', table 'RES', column 'ACENTAID'.",
         "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: RES"},
        {"[FreeTDS][SQL Server]DELETE statement conflicted with COLUMN REFERENCE constraint 'FK'. table 'X', "
         "table 'REZKISI', column 'KNO'.",
         "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: REZKISI"},
        {"The DELETE statement conflicted with the REFERENCE constraint \"FK_REZKISI_KISI\". The conflict occurred "
         "in database \"HOTEL\", table \"dbo.REZKISI\", column 'KNO'.",
         "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: REZKISI"},
        {"[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]The DELETE statement conflicted with the REFERENCE "
         "constraint \"FK_X\". The conflict occurred in database \"DB\", table \"dbo.CHILD\", column 'COL'.",
         "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: CHILD"},
        {"The INSERT statement conflicted with the FOREIGN KEY constraint \"FK_X\". The conflict occurred in "
         "database \"DB\", table \"dbo.PARENT\", column 'ID'.",
         ""},
        {"FOREIGN KEY constraint failed", ""},
    };
    // Both texts are decoded from UTF-8 because the expected messages hold non-ASCII letters.
    for (const auto& [error, message] : cases)
        EXPECT_EQ(ForeignKeyDeleteMessage(QString::fromUtf8(error)), QString::fromUtf8(message)) << error;
}

// Cloning the last guest opens an insert in which ID and MUSTERIOTOID are null and every other
// checked field keeps the source value.
TEST_F(StdFormTest, CloningLeavesKeysOutAndCopiesTheRest)
{
    fillGuests(2);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    data::TDDSet& list = form->listDataSet();
    // The last record is KISI 002, whose TUTAR is 21.0.
    list.last();
    trigger(*form, "ACogalt");
    ASSERT_EQ(list.state(), data::DataSetState::Insert);
    EXPECT_TRUE(list.fieldByName(QStringLiteral("ID")).isNull());
    EXPECT_TRUE(list.fieldByName(QStringLiteral("MUSTERIOTOID")).isNull());
    EXPECT_EQ(list.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 002"));
    EXPECT_EQ(list.fieldByName(QStringLiteral("TUTAR")).asFloat(), 21.0);
    trigger(*form, "AKaydet");
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI='KISI 002'")), 2);
    // Two rows now share the name, and exactly one of them has a null MUSTERIOTOID: the clone.
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("MUSTERIOTOID IS NULL")), 1);
}

// The counter reads "current / total". A new record counts as one more row and sits at the end.
TEST_F(StdFormTest, TheRecordCounterFollowsTheListAndANewRecord)
{
    fillGuests(12);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    form->listDataSet().setRecNo(5);
    // Setting the record number directly does not refresh the counter here, so it is refreshed by
    // hand. The action path below refreshes it on its own.
    form->controller().refreshRecordCounter();
    EXPECT_EQ(form->mnuRecInfo->text(), QStringLiteral("5 / 12"));
    trigger(*form, "ASonraki");
    EXPECT_EQ(form->mnuRecInfo->text(), QStringLiteral("6 / 12"));
    // The insert makes 12 rows become "13 / 13", and the status panel shows the new-record text.
    trigger(*form, "AEkle");
    EXPECT_EQ(form->mnuRecInfo->text(), QStringLiteral("13 / 13"));
    EXPECT_EQ(form->SBarPanel0->text(), QStringLiteral("Yeni Kayıt"));
}

// Esc closes the form only while the list is browsing. During an edit the key leaves the form
// open.
TEST_F(StdFormTest, EscClosesTheListOnlyWhileBrowsing)
{
    fillGuests(3);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    form->listDataSet().edit();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    // Cancelling returns the list to browse, so the next Esc closes the form.
    form->listDataSet().cancel();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// With the record page enabled, Esc on that page depends on the open mode. A list-mode form goes
// back to its list, and a record-mode form closes.
TEST_F(StdFormTest, EscOnTheRecordPageGoesBackOrClosesByOpenMode)
{
    fillGuests(3);
    defineForm(QStringLiteral("FKISI"), QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    // Each pair is an open mode and whether Esc should close the form in that mode.
    for (const auto& [mode, closes] : {std::pair{ListMode, false}, std::pair{RecordMode, true}}) {
        auto form = newForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
        form->setOpenMode(mode);
        // newForm leaves creation to the caller, so the open mode is set before FormCreate runs.
        form->FormCreate();
        form->show();
        form->showPage(FormPage::Record);
        ASSERT_EQ(form->currentPage(), FormPage::Record);
        QTest::keyClick(form.get(), Qt::Key_Escape);
        EXPECT_EQ(!form->isVisible(), closes) << mode;
        if (!closes)
            EXPECT_EQ(form->currentPage(), FormPage::List);
    }
}

// ZORUNLUALAN lists the required fields, and a save stops at the first empty one in that order.
// The error names the field by its display label when one is set.
TEST_F(StdFormTest, RequiredFieldsAreCheckedInTheirListOrder)
{
    // The trailing comma in 'ADI,ODANO,' adds no third field. Only ADI and ODANO are checked.
    defineForm(QStringLiteral("FKISI"), QStringLiteral("ZORUNLUALAN, KAYITSAYFASIAKTIF"), QStringLiteral("'ADI,ODANO,', 1"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    data::TDDSet& list = form->listDataSet();
    // The label set here is what the first error message shows in place of ADI.
    list.fieldByName(QStringLiteral("ADI")).setDisplayLabel(QStringLiteral("Adı Soyadı"));
    trigger(*form, "AEkle");
    EXPECT_EQ(form->currentPage(), FormPage::Record);
    trigger(*form, "AKaydet");
    EXPECT_EQ(user.texts(MessageKind::Error).last(),
              QStringLiteral("Adı Soyadı Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"));
    // A refused save keeps the insert open with what was typed so far.
    EXPECT_EQ(list.state(), data::DataSetState::Insert);
    list.fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("AHMET"));
    trigger(*form, "AKaydet");
    // ODANO has no display label, so the message uses the field name.
    EXPECT_EQ(user.texts(MessageKind::Error).last(),
              QStringLiteral("ODANO Alanı Doldurulması Zorunludur. Lütfen Kaydetmeden Önce Bu Alanı Doldurunuz"));
    list.fieldByName(QStringLiteral("ODANO")).setAsString(QStringLiteral("101"));
    trigger(*form, "AKaydet");
    // Once both fields are filled, the save posts the record, returns the list to browse and goes
    // back to the list page.
    EXPECT_EQ(list.state(), data::DataSetState::Browse);
    EXPECT_EQ(form->currentPage(), FormPage::List);
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI='AHMET' AND ODANO='101'")), 1);
}

// A picking form run modally returns kPickedResult, and pickedValue holds the first field of the
// chosen row.
TEST_F(StdFormTest, PickingEndsWith99AndTheFirstField)
{
    fillGuests(3);
    auto form = newForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // Picking is set before FormCreate, like the open mode elsewhere.
    form->setPicking(true);
    form->FormCreate();
    // onNextModal runs this handler inside exec, once the dialog is up. Without it, exec would
    // wait for a user.
    onNextModal([](QDialog& dialog) {
        auto& picker = static_cast<TFStdDev&>(dialog);
        picker.listDataSet().setRecNo(2);
        picker.action(QStringLiteral("ASec"))->trigger();
    });
    // Record 2 gives the picked value "2".
    EXPECT_EQ(form->exec(), kPickedResult);
    EXPECT_EQ(StdFormController::pickedValue(), QStringLiteral("2"));
}

// A record-mode form opened on one row returns kOkResult after a save. It hands back that row's
// value, and the edit reaches the table.
TEST_F(StdFormTest, ASaveInRecordModeEndsTheFormAndHandsBackTheRow)
{
    fillGuests(3);
    defineForm(QStringLiteral("FKISI"), QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto form = newForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    form->setOpenMode(RecordMode);
    form->FormCreate();
    // The filter is set between FormCreate and exec, so the modal run opens only the row with ID
    // 3.
    form->listDataSet().eFilter = QStringLiteral("ID=3");
    onNextModal([](QDialog& dialog) {
        auto& editor = static_cast<TFStdDev&>(dialog);
        editor.listDataSet().edit();
        editor.listDataSet().fieldByName(QStringLiteral("ODANO")).setAsString(QStringLiteral("999"));
        editor.action(QStringLiteral("AKaydet"))->trigger();
    });
    // The handler saved inside the modal run, which ends it with kOkResult.
    EXPECT_EQ(form->exec(), kOkResult);
    EXPECT_EQ(StdFormController::pickedValue(), QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ODANO FROM KISILER WHERE ID=3")).toString(), QStringLiteral("999"));
}

// Leaving a changed record asks first. A no answer keeps both the edit and the record page, and a
// yes answer drops the change without writing it.
TEST_F(StdFormTest, CancellingChangesAsksAndNoKeepsTheEdits)
{
    fillGuests(2);
    defineForm(QStringLiteral("FKISI"), QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    data::TDDSet& list = form->listDataSet();
    // With the record page enabled, AYenile opens the current row there in edit state.
    trigger(*form, "AYenile");
    ASSERT_EQ(form->currentPage(), FormPage::Record);
    list.fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("DEGISTI"));
    // The refused cancel leaves the list in Edit state with the unsaved name.
    user.answerConfirm(false);
    trigger(*form, "Kapat");
    EXPECT_EQ(user.texts(MessageKind::Question).last(), QStringLiteral("Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?"));
    EXPECT_EQ(list.state(), data::DataSetState::Edit);
    EXPECT_EQ(form->currentPage(), FormPage::Record);
    // The accepted cancel goes back to browse and the list page, and the table never sees DEGISTI.
    user.answerConfirm(true);
    trigger(*form, "Kapat");
    EXPECT_EQ(list.state(), data::DataSetState::Browse);
    EXPECT_EQ(form->currentPage(), FormPage::List);
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI='DEGISTI'")), 0);
}

// Closing the whole form over an unsaved record asks too. Unlike cancelling, a yes answer here
// keeps the typed value.
TEST_F(StdFormTest, ClosingAnUnsavedRecordAsksFirst)
{
    fillGuests(2);
    defineForm(QStringLiteral("FKISI"), QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    trigger(*form, "AYenile");
    form->listDataSet().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("KAPANIRKEN"));
    // A no answer keeps the form open.
    user.answerConfirm(false);
    form->close();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(user.texts(MessageKind::Question).last(), QStringLiteral("Kaydetmeden kapatıyorsunuz. Emin misiniz?"));
    user.answerConfirm(true);
    form->close();
    EXPECT_FALSE(form->isVisible());
    // Closing posts the open edit.
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI='KAPANIRKEN'")), 1);
}

// On an empty list, editing is disabled, viewing reports an error, and a read-only list refuses
// inserts with an info message.
TEST_F(StdFormTest, EditAndViewOnAnEmptyListSayThereIsNoRecord)
{
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    EXPECT_FALSE(form->action(QStringLiteral("AYenile"))->isEnabled());
    trigger(*form, "AGor");
    EXPECT_EQ(user.texts(MessageKind::Error).last(), QStringLiteral("Kayıt Yok!"));
    // Read-only is checked when the action runs, so AEkle gives a message rather than doing
    // nothing.
    form->listDataSet().setReadOnly(true);
    trigger(*form, "AEkle");
    EXPECT_EQ(user.texts(MessageKind::Info).last(), QStringLiteral("Sadece Okuma Modu Aktif"));
}

// Actions are disabled from two sources: the rights hook, and the update kinds the list allows.
TEST_F(StdFormTest, RightsAndUpdateKindsDisableActions)
{
    fillGuests(2);
    // The hook refuses removing only for the caption "Kişiler" and allows everything else.
    formRightsHook().applyFormRights = [](const QString&, const QString& caption, QMenuBar*) {
        FormRights rights;
        rights.remove = caption != QStringLiteral("Kişiler");
        return rights;
    };
    auto form = newForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // Only ukModify is allowed, so insert, clone and delete are off while AYenile stays on.
    // AKaydet is off because no record is being edited.
    form->listDataSet().eAllowedUpdateKinds = data::TDDSet::ukModify;
    form->FormCreate();
    form->show();
    EXPECT_FALSE(form->action(QStringLiteral("ASil"))->isEnabled());
    EXPECT_FALSE(form->action(QStringLiteral("AEkle"))->isEnabled());
    EXPECT_FALSE(form->action(QStringLiteral("ACogalt"))->isEnabled());
    EXPECT_TRUE(form->action(QStringLiteral("AYenile"))->isEnabled());
    EXPECT_FALSE(form->action(QStringLiteral("AKaydet"))->isEnabled());
}

// Every way into an action asks the right of its button: the controller
// itself, the shortcuts and the keys refuse, and nothing changes.
// Esc and Home in a record editor belong to it: the form never closes from
// there, a list-mode form only goes back to its list.
TEST_F(StdFormTest, EscInARecordEditorNeverClosesTheForm)
{
    // Unlike the Esc sent to the form earlier, these keys go to the focused line editor. Home
    // moves its cursor, and Esc never closes the form.
    fillGuests(3);
    defineForm(QStringLiteral("FKISI"), QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    // Each pair is an open mode and the page expected after Esc.
    for (const auto& [mode, page] : {std::pair{ListMode, FormPage::List}, std::pair{RecordMode, FormPage::Record}}) {
        auto form = newForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
        form->setOpenMode(mode);
        form->FormCreate();
        form->show();
        form->showPage(FormPage::Record);
        auto* editor = form->findChild<QLineEdit*>(QStringLiteral("edtADI"));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        // The cursor starts at 3 so that Home's move to 0 can be seen.
        editor->setCursorPosition(3);
        QTest::keyClick(editor, Qt::Key_Home);
        EXPECT_EQ(editor->cursorPosition(), 0) << mode;
        EXPECT_EQ(form->currentPage(), FormPage::Record) << mode;
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible()) << mode;
        // A list-mode form goes back to its list. A record-mode form stays on the record page.
        EXPECT_EQ(form->currentPage(), page) << mode;
    }
}

// Each case refuses one right and reaches the matching action by a different path. Every path must
// post the refusal message, open no insert and leave the two rows untouched.
TEST_F(StdFormTest, EveryPathOfAnActionChecksItsRight)
{
    fillGuests(2);
    defineForm(QStringLiteral("FKISI"), QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    const QString refusal = QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !");
    // A case holds a label for the trace, the right to refuse and the path that reaches the
    // action.
    struct Case {
        const char* what;
        // The pointer to a bool member lets one hook clear exactly the right under test.
        bool FormRights::*right;
        std::function<void(TFStdDev&)> run;
    };
    const Case cases[] = {
        {"insert", &FormRights::insert, [](TFStdDev& f) { f.controller().Insert(); }},
        {"save and new", &FormRights::insert, [](TFStdDev& f) { f.controller().SaveAndNew(); }},
        {"Ctrl+Ins on the record page", &FormRights::insert,
         [](TFStdDev& f) {
             // Edit is still allowed here, so the record page opens. Ctrl+Ins must then be refused
             // by the insert right.
             f.controller().Edit();
             QTest::keyClick(&f, Qt::Key_Insert, Qt::ControlModifier);
         }},
        {"edit", &FormRights::edit, [](TFStdDev& f) { f.controller().Edit(); }},
        {"delete", &FormRights::remove, [](TFStdDev& f) { f.controller().Delete(); }},
        {"clone", &FormRights::clone, [](TFStdDev& f) { f.controller().Clone(); }},
        {"select", &FormRights::select, [](TFStdDev& f) { f.controller().Select(); }},
    };
    // SCOPED_TRACE adds the case label to any failure inside this iteration.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lambda captures c by reference. That holds because cases outlives every form opened
        // in the loop.
        formRightsHook().applyFormRights = [&c](const QString&, const QString&, QMenuBar*) {
            FormRights rights;
            rights.*c.right = false;
            return rights;
        };
        auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
        // Refusing insert also disables the save-and-new menu action.
        if (c.right == &FormRights::insert)
            EXPECT_FALSE(form->action(QStringLiteral("mnuKaydetYeni"))->isEnabled());
        // The count is taken first so that only a message posted by this run passes. Messages left
        // by earlier iterations cannot.
        const qsizetype infos = user.texts(MessageKind::Info).size();
        c.run(*form);
        ASSERT_GT(user.texts(MessageKind::Info).size(), infos);
        EXPECT_EQ(user.texts(MessageKind::Info).last(), refusal);
        EXPECT_NE(form->listDataSet().state(), data::DataSetState::Insert);
        EXPECT_EQ(count(QStringLiteral("KISILER")), 2);
        // The Ctrl+Ins case leaves an allowed edit open. It is cancelled so the close below does
        // not stop at the unsaved-record question.
        if (form->listDataSet().state() == data::DataSetState::Edit)
            form->listDataSet().cancel();
        form->close();
    }
}

// A list that cannot be opened leaves the form with its rights applied and
// nothing to do until the list opens.
TEST_F(StdFormTest, AFormWhoseListFailedToOpenAllowsNothing)
{
    // The hook counts its calls and allows everything. Any disabled action therefore comes from
    // the list that failed to open, not from rights.
    int applied = 0;
    formRightsHook().applyFormRights = [&applied](const QString&, const QString&, QMenuBar*) {
        ++applied;
        return FormRights{};
    };
    // YOKTABLO is not a table in this fixture, so opening the list fails.
    auto form = newForm(QStringLiteral("FYOK"), QStringLiteral("YOKTABLO"));
    form->FormCreate();
    form->show();
    EXPECT_TRUE(form->isVisible());
    // The form still shows, with its list inactive and an error reported.
    EXPECT_FALSE(form->listDataSet().active());
    // Rights are applied exactly once even though the list never opened.
    EXPECT_EQ(applied, 1);
    EXPECT_FALSE(user.texts(MessageKind::Error).isEmpty());
    // Every data action, including the save-and-new menu entry, stays off.
    for (const char* name : {"AEkle", "AYenile", "ASil", "ASec", "ACogalt", "AKaydet", "mnuKaydetYeni"})
        EXPECT_FALSE(form->action(QString::fromLatin1(name))->isEnabled()) << name;
}

// Quotes, LIKE wildcard characters and a trailing statement, whether typed into the filter row or
// coming from a tab caption, act only as values.
TEST_F(StdFormTest, UnsafeFilterValuesAndTabCaptionsStayValues)
{
    fillGuests(3);
    // Doubled quotes store the name O'Brien… and the room A'B.
    exec(QStringLiteral("INSERT INTO KISILER (ADI, ODANO) VALUES ('O''Brien %_[x]; DROP TABLE KISILER--', 'A''B')"));
    // The TABSQL value is quoted twice over, so the stored query reads LIKE 'A%'. Here it yields
    // one tab besides the all-rows tab.
    defineForm(QStringLiteral("FKISI"), QStringLiteral("TABALAN, TABSQL"),
               QStringLiteral("'ODANO', 'SELECT DISTINCT ODANO FROM KISILER WHERE ODANO LIKE ''A%'''"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    data::TDDSet& list = form->listDataSet();
    // Only the inserted row matches, and the list stays open. The quote, %, _, [x] and the DROP
    // text are therefore matched as part of the value.
    form->listView().setFilterRowText(QStringLiteral("ADI"), QStringLiteral("O'Brien %_[x]; DROP TABLE KISILER--"));
    EXPECT_TRUE(list.active());
    EXPECT_EQ(list.recordCount(), 1);
    form->listView().clearFilter();
    ASSERT_EQ(form->TabG->count(), 2);
    // The caption shows the stored value with a single quote.
    EXPECT_EQ(form->TabG->tabText(1), QStringLiteral("&1 A'B"));
    form->TabG->setCurrentIndex(1);
    // The condition doubles the quote again, so A'B stays inside one string literal.
    EXPECT_EQ(form->controller().tabFilterSql, QStringLiteral("ODANO='A''B'"));
    EXPECT_EQ(list.recordCount(), 1);
    // Three guests plus the inserted row: the table is still there.
    EXPECT_EQ(count(QStringLiteral("KISILER")), 4);
}

// tabCondition drops the "&n " prefix of a caption and compares tabField with what remains.
TEST_F(StdFormTest, TabCaptionsBecomeConditions)
{
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    StdFormController& c = form->controller();
    // The tab field is set directly on the settings, without a form row.
    c.settings.tabField = QStringLiteral("ODANO");
    // The text before "::" or ":" is the value, and the rest is a label. The numeric 7 goes in
    // unquoted, while X, K and plain text are quoted. Both "&0 HEPSI" and "&9 ALL rooms" give no
    // condition, and "1=1 OR 1=1" stays one quoted value.
    const std::pair<const char*, const char*> cases[] = {
        {"&1 101", "ODANO='101'"},
        {"&2 7:: Yedi", "ODANO=7"},
        {"&3 X:: Y", "ODANO='X'"},
        {"&4 K: Kapalı", "ODANO='K'"},
        {"&0 HEPSI", ""},
        {"&9 ALL rooms", ""},
        {"&5 1=1 OR 1=1", "ODANO='1=1 OR 1=1'"},
    };
    for (const auto& [caption, condition] : cases)
        EXPECT_EQ(c.tabCondition(QString::fromUtf8(caption)), QString::fromUtf8(condition)) << caption;
    // On the TARIH field a date caption's day and month swap places: 05.03.2026 becomes
    // '03.05.2026'.
    c.settings.tabField = QStringLiteral("TARIH");
    EXPECT_EQ(c.tabCondition(QStringLiteral("&1 05.03.2026")), QStringLiteral("TARIH='03.05.2026'"));
}

// The tag picks the default date range around the given day. Tag 0 gives no range, except on the
// FKasa form.
TEST_F(StdFormTest, DateRangeDefaultsFollowTheTag)
{
    auto form = newForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    StdFormController& c = form->controller();
    const QDate today(2026, 5, 17);
    // Tag 2 covers the month of the given day: 17 May gives 1 to 31 May.
    c.setDateRangeDefaults(2, today);
    EXPECT_EQ(*c.firstDate, QDate(2026, 5, 1));
    EXPECT_EQ(*c.lastDate, QDate(2026, 5, 31));
    // Tag 3 covers its year: 1 January to 31 December 2026.
    c.setDateRangeDefaults(3, today);
    EXPECT_EQ(*c.firstDate, QDate(2026, 1, 1));
    EXPECT_EQ(*c.lastDate, QDate(2026, 12, 31));
    // Tag 0 clears the range on an ordinary form.
    c.setDateRangeDefaults(0, today);
    EXPECT_FALSE(c.firstDate.has_value());
    // On FKasa, tag 0 starts the range at the given day instead.
    c.formName = QStringLiteral("FKasa");
    c.setDateRangeDefaults(0, today);
    EXPECT_EQ(*c.firstDate, today);
    // Moving the first date past the last one takes the last along.
    c.setLastDate(QDate(2026, 5, 20));
    c.setFirstDate(QDate(2026, 5, 25));
    EXPECT_EQ(*c.lastDate, QDate(2026, 5, 25));
}

// The list page shows LBASLIK. After a move, the caption becomes DBASLIK with ":ODANO" replaced by
// the current record's value.
TEST_F(StdFormTest, TheDetailCaptionFollowsTheRecord)
{
    fillGuests(2);
    defineForm(QStringLiteral("FKISI"), QStringLiteral("DBASLIK, LBASLIK, KAYITSAYFASIAKTIF"),
               QStringLiteral("'Oda :ODANO', 'Kişiler', 1"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    EXPECT_EQ(form->mnuFormCaption->text(), QStringLiteral("Kişiler"));
    trigger(*form, "ASonraki");
    // The next record's room is 102, so the caption reads "Oda 102".
    EXPECT_EQ(form->mnuFormCaption->text(), QStringLiteral("Oda 102"));
}

// Pasted tab-separated rows are inserted only after the typed password matches the stored
// parameter and the user confirms. Columns are matched by their header names.
TEST_F(StdFormTest, PastedRowsBecomeRecords)
{
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // The typed answer is compared with this stored value.
    SetParam(QStringLiteral("Genel"), QStringLiteral("Excelden Bilgi Aktarma Şifresi"), QStringLiteral("123"));
    user.answerText(QStringLiteral("999"));
    // The wrong answer 999 inserts nothing.
    form->controller().pasteFromClipboard(QStringLiteral("ADI\tODANO\r\nX\t1\r\n"));
    EXPECT_EQ(count(QStringLiteral("KISILER")), 0);
    user.answerText(QStringLiteral("123"));
    user.answerConfirm(true);
    // The headers here come in the opposite order from the first paste, and each value still lands
    // in its named column.
    form->controller().pasteFromClipboard(QStringLiteral("ODANO\tADI\r\n201\tALI\r\n202\tVELI\r\n"));
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("(ODANO='201' AND ADI='ALI') OR (ODANO='202' AND ADI='VELI')")), 2);
}

} // namespace
