// The standard form around its list: script moments, combo keys, "Kaydet
// Yeni", branch conditions, header sorting, record history and the SQL display.
#include "FormsFixture.h"

#include "data/TDDSet.h"
#include "data/dataset/widgets/FieldBinding.h"
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"
#include "grid/GridHeader.h"
#include "grid/GridModel.h"
#include "grid/GridRowsView.h"
#include "grid/GridSort.h"
#include "grid/GridTableView.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kb;
using namespace kb::forms;

namespace {

// Standard form tests beyond the basic list, each building its own rows and FORMLAR settings on
// the fixture's KISILER table.
class StdFormMoreTest : public kb::test::FormsTest {};

// Opens the filter-row cell of a column the way a click does; its editor.
QLineEdit& filterCell(grid::GridTableView& view, const QString& fieldName)
{
    grid::GridHeader& header = view.header();
    // Every logical section whose field matches is asked to open its filter cell; sections without
    // a field, where fieldAt returns null, are skipped.
    for (int logical = 0; logical < header.count(); ++logical)
        if (const data::Field* field = view.model().fieldAt(logical); field && field->fieldName() == fieldName)
            header.editFilterCell(logical);
    // The editor is looked up as any QLineEdit under the header, so one open filter cell at a time
    // is expected.
    auto* editor = header.findChild<QLineEdit*>();
    EXPECT_TRUE(editor && editor->isVisible());
    return *editor;
}

QString lastVisibleField(grid::GridTableView& view)
{
    // Walks the header from the rightmost visual position leftwards and returns the field of the
    // first section not hidden, or an empty string when all are hidden.
    grid::GridHeader& header = view.header();
    for (int visual = header.count() - 1; visual >= 0; --visual)
        if (!header.isSectionHidden(header.logicalIndex(visual)))
            return view.model().fieldAt(header.logicalIndex(visual))->fieldName();
    return {};
}

// Records the routines run; "onRecordBeforeDelete" fails.
class RecordingScript : public FormScript {
public:
    // Holds a reference to the caller's list, which must outlive the script.
    explicit RecordingScript(QStringList& runs) : runs_(runs) {}
    void run(const QString& routine) override
    {
        runs_.append(routine);
        // Both the record's before-delete routine and the form's before-show routine throw, so the
        // test sees how the form treats a failing script at each.
        if (routine == QLatin1String("onRecordBeforeDelete") || routine == QLatin1String("onFormBeforeShow"))
            throw std::runtime_error("script stopped");
    }

private:
    QStringList& runs_;
};

TEST_F(StdFormMoreTest, TheFormScriptRunsAtItsMoments)
{
    fillGuests(2);
    // Any non-empty FSCRIPT text makes the factory below hand out a RecordingScript; the script
    // text itself is never run.
    defineForm(QStringLiteral("FKISI"), QStringLiteral("FSCRIPT"), QStringLiteral("'procedure onFormAfterShow; begin end;'"));
    QStringList runs;
    // The previous factory is saved and put back after the form's scope, so later tests are not
    // given recording scripts.
    const FormScriptFactory saved = formScriptFactory();
    formScriptFactory() = [&runs](QWidget&, const QString& text) -> FormScript* {
        return text.isEmpty() ? nullptr : new RecordingScript(runs);
    };
    {
        auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
        form->listDataSet().edit();
        form->listDataSet().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("X"));
        form->action(QStringLiteral("AKaydet"))->trigger();
        // The queued yes answers the delete confirmation raised by ASil.
        user.answerConfirm(true);
        form->action(QStringLiteral("ASil"))->trigger();
        // Closing inside the scope raises the before-close routine before the form object is
        // destroyed.
        form->close();
    }
    formScriptFactory() = saved;
    // Post runs both post routines and delete both delete routines, while close runs only
    // before-close; the throwing before-show still lets after-show run.
    EXPECT_EQ(runs, (QStringList{QStringLiteral("onFormBeforeShow"), QStringLiteral("onFormAfterShow"),
                                 QStringLiteral("onRecordBeforePost"), QStringLiteral("onRecordAfterPost"),
                                 QStringLiteral("onRecordBeforeDelete"), QStringLiteral("onRecordAfterDelete"),
                                 QStringLiteral("onFormBeforeClose")}));
    // Only the error of onFormBeforeShow is shown; the delete went on.
    EXPECT_EQ(user.texts(MessageKind::Plain), QStringList{QStringLiteral("script stopped")});
    EXPECT_EQ(count(QStringLiteral("KISILER")), 1);
}

TEST_F(StdFormMoreTest, DelEmptiesABoundComboAndUpDropsItDown)
{
    fillGuests(2);
    defineForm(QStringLiteral("FKISI"), QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto form = newForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // Both combos are put on the record panel and laid out before FormCreate runs.
    auto* combo = new QComboBox(&form->recordPanel());
    combo->addItems({QStringLiteral("101"), QStringLiteral("102")});
    // Only this combo is bound to ODANO through dsDBG; the second stays unbound so the two key
    // paths can be compared.
    data::bindField(combo, form->dsDBG, QStringLiteral("ODANO"));
    auto* unbound = new QComboBox(&form->recordPanel());
    unbound->setEditable(true);
    unbound->addItems({QStringLiteral("A"), QStringLiteral("B")});
    auto* layout = new QVBoxLayout(&form->recordPanel());
    layout->addWidget(combo);
    layout->addWidget(unbound);
    form->FormCreate();
    form->show();
    form->showPage(FormPage::Record);
    // Delete on the bound combo puts the list into Edit and sets ODANO to null, not just the shown
    // text.
    QTest::keyClick(combo, Qt::Key_Delete);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Edit);
    EXPECT_TRUE(form->listDataSet().fieldByName(QStringLiteral("ODANO")).isNull());
    form->listDataSet().cancel();

    // Selecting B first gives Delete some text to clear.
    unbound->setCurrentIndex(1);
    QTest::keyClick(unbound->lineEdit(), Qt::Key_Delete);
    EXPECT_TRUE(unbound->currentText().isEmpty());
    unbound->hidePopup();
    // Up on the editable combo opens its popup instead of stepping to the previous item.
    QTest::keyClick(unbound, Qt::Key_Up);
    EXPECT_TRUE(unbound->view()->isVisible());
    unbound->hidePopup();
}

// A dataset going with the window's children empties its bound editors; no
// handler of the window (a descendant's included) may run on the half-destroyed window.
TEST_F(StdFormMoreTest, NoHandlerOfTheWindowRunsWhileItIsDestroyed)
{
    fillGuests(2);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    auto* name = new QLineEdit(form.get());
    // Bound to the current record's ADI, so the first guest's name appears at once.
    data::bindField(name, form->dsDBG, QStringLiteral("ADI"));
    ASSERT_EQ(name->text(), QStringLiteral("KISI 001"));
    int runs = 0;
    // The handler uses the form as context object, which Qt drops only once the form's QObject
    // part is destroyed, so an emission during the rest of the form's teardown would still reach
    // it.
    QObject::connect(name, &QLineEdit::textChanged, form.get(), [&runs] { ++runs; });
    // Destroying the form is the act under test; any textChanged sent while the bound editor is
    // emptied would be counted.
    form.reset();
    EXPECT_EQ(runs, 0);
}

TEST_F(StdFormMoreTest, SaveAndNewKeepsTheRecordPageOnANewRecord)
{
    defineForm(QStringLiteral("FKISI"), QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // With KAYITSAYFASIAKTIF at 1, AEkle starts an insert on the record page.
    form->action(QStringLiteral("AEkle"))->trigger();
    form->listDataSet().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("BIR"));
    // Save-and-new posts BIR and at once opens another insert, staying on the record page.
    form->action(QStringLiteral("mnuKaydetYeni"))->trigger();
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI='BIR'")), 1);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Insert);
    EXPECT_EQ(form->currentPage(), FormPage::Record);
    EXPECT_TRUE(form->isVisible());
    // Ekle on an open record asks, then saves it first.
    form->listDataSet().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("IKI"));
    // The queued yes answers the question AEkle raises because an insert with typed data is
    // already open.
    user.answerConfirm(true);
    form->action(QStringLiteral("AEkle"))->trigger();
    EXPECT_EQ(user.texts(MessageKind::Question).last(),
              QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?"));
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI='IKI'")), 1);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Insert);
    form->listDataSet().cancel();
}

// The chosen branch narrows the user's own branches; a row of another branch
// never slips through between the two OR lists.
TEST_F(StdFormMoreTest, TheBranchSelectorAndTheUsersBranchesLimitTheList)
{
    // SKODU holds comma-wrapped branch codes; row 3 has none, row 4 has two.
    exec(QStringLiteral("CREATE TABLE KASALAR (KASAID INT NOT NULL PRIMARY KEY, ADI NVARCHAR(20), SKODU NVARCHAR(20))"));
    exec(QStringLiteral("INSERT INTO KASALAR VALUES (1, 'MERKEZ', ',01,'), (2, 'SAHIL', ',02,'), (3, 'ORTAK', NULL), "
                        "(4, 'IKISI', ',01,02,'), (5, 'DAG', ',03,')"));
    struct Case {
        const char* userCodes;
        const char* chosen;
        QList<int> ids;
    };
    // First case: the user may see 01, 02 and 03 and chose 02, so row 2 matches, row 4 lists 02
    // among its codes and row 3 without a code is shown in every case, while 1 and 5 drop out.
    // With no user codes only the chosen 03 limits the list; with nothing chosen the user's 01 and
    // 03 alone decide.
    const Case cases[] = {
        {",01,02,03,", ",02,", {2, 3, 4}},
        {",01,02,", ",01,", {1, 3, 4}},
        {",01,02,", ",02,", {2, 3, 4}},
        {"", ",03,", {3, 5}},
        {",01,03,", "", {1, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.userCodes) + " / " + c.chosen);
        sdm().UserBranchCodes = QString::fromLatin1(c.userCodes);
        // Each case builds a fresh form with the same name, so the row written by the first
        // creation is read again.
        auto form = newForm(QStringLiteral("FKASA2"), QStringLiteral("KASALAR"));
        // KASALAR has no ID column, so the fixture's default order is replaced by the key.
        form->listDataSet().eOrder = QStringLiteral("KASAID");
        form->FormCreate();
        form->show();
        // The chosen branch is set after creation and takes effect at the explicit RefreshList.
        form->controller().branchValue = QString::fromLatin1(c.chosen);
        form->RefreshList();
        QList<int> ids;
        for (form->listDataSet().first(); !form->listDataSet().eof(); form->listDataSet().next())
            ids.append(form->listDataSet().fieldByName(QStringLiteral("KASAID")).asInteger());
        EXPECT_EQ(ids, c.ids);
        form->close();
    }
}

TEST_F(StdFormMoreTest, HeaderSortingGoesToTheServer)
{
    fillGuests(5);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // A second plain click on the same header reverses the order, and the order reaches the server
    // as eOrder.
    form->listView().clickColumnHeader(QStringLiteral("ADI"), grid::SortClick::Plain);
    form->listView().clickColumnHeader(QStringLiteral("ADI"), grid::SortClick::Plain);
    EXPECT_EQ(form->listDataSet().eOrder, QStringLiteral("ADI DESC"));
    form->listDataSet().first();
    // With five guests, KISI 005 is the greatest name, so it comes first.
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 005"));
}

TEST_F(StdFormMoreTest, RecordHistoryFiltersTheLogByTheRowItself)
{
    exec(QStringLiteral("INSERT INTO KISILER (ADI) VALUES ('X')"));
    exec(QStringLiteral("CREATE TABLE KODLAR (KODU NVARCHAR(20) NOT NULL PRIMARY KEY, ADI NVARCHAR(20))"));
    // The key A'B holds a quote, so the log filter must double it to stay valid SQL.
    exec(QStringLiteral("INSERT INTO KODLAR VALUES ('A''B', 'tırnaklı')"));
    QString filterSeen;
    // The log form is registered under TFLog so the history action can create it over the LOG
    // table.
    RegisterFormClass(QStringLiteral("TFLog"), [] {
        auto* log = new TFStdDev;
        log->setObjectName(QStringLiteral("FLog"));
        log->listDataSet().eTableName = QStringLiteral("LOG");
        return log;
    });
    // The history form runs modally; this callback reads its filter and closes it with done(0) so
    // the action returns to the test.
    onNextModal([&filterSeen](QDialog& dialog) {
        filterSeen = static_cast<TFStdDev&>(dialog).listDataSet().eFilter;
        dialog.done(0);
    });
    auto form = newForm(QStringLiteral("FKOD"), QStringLiteral("KODLAR"));
    // KODLAR has no ID column, so the default ID order is cleared.
    form->listDataSet().eOrder.clear();
    form->FormCreate();
    form->show();
    form->action(QStringLiteral("AKayitGecmisi"))->trigger();
    EXPECT_EQ(filterSeen, QStringLiteral("KAYITNO='A''B' AND [TABLOADI]='KODLAR'"));
}

TEST_F(StdFormMoreTest, TheSqlDisplayShowsTheListAndTheDatabase)
{
    fillGuests(1);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    form->action(QStringLiteral("AShowSQL"))->trigger();
    // The SQL display goes through the plain message channel, and its last text is the one just
    // shown.
    const QString text = user.texts(MessageKind::Plain).last();
    // TOP 1000 comes from the default MAXKAYIT written at first creation.
    EXPECT_TRUE(text.startsWith(QStringLiteral("SELECT TOP 1000  * FROM [KISILER]"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nDB: HOTEL"))) << text.toStdString();
}

} // namespace

namespace {

// Tests of the form when its list query fails at show or at refresh.
class StdFormOpenTest : public kb::test::FormsTest {};

TEST_F(StdFormOpenTest, AListThatCannotOpenAtShowIsReportedOrRepaired)
{
    {
        // A missing table gives exactly one error and no repair question, and the form still opens
        // with an inactive list.
        auto form = openForm(QStringLiteral("FYOK"), QStringLiteral("YOKTABLO"));
        EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);
        EXPECT_TRUE(user.texts(MessageKind::Question).isEmpty());
        EXPECT_FALSE(form->listDataSet().active());
    }
    // An error that speaks of the connection: reconnect, try once more, then offer the repair.
    user.answerConfirm(false);
    // The table name carries the word Connection, so the open error speaks of the connection and
    // takes the reconnect path.
    auto form = openForm(QStringLiteral("FBAG"), QStringLiteral("ConnectionYok"));
    ASSERT_EQ(user.texts(MessageKind::Question).size(), 1);
    EXPECT_TRUE(user.texts(MessageKind::Question).first().startsWith(
        QStringLiteral("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?\rHata Mesajı : ")));
    EXPECT_TRUE(user.texts(MessageKind::Question).first().endsWith(QStringLiteral(" tDBG")));
}

TEST_F(StdFormOpenTest, AListThatCannotRefreshIsShownAsAWarning)
{
    fillGuests(2);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // A filter on a column that does not exist makes the refresh fail.
    form->controller().gridFilterSql = QStringLiteral("YOKALAN = 1");
    form->RefreshList();
    ASSERT_FALSE(user.texts(MessageKind::Warning).isEmpty());
    EXPECT_TRUE(user.texts(MessageKind::Warning).first().contains(QStringLiteral("YOKALAN")))
        << user.texts(MessageKind::Warning).first().toStdString();
    EXPECT_TRUE(user.texts(MessageKind::Error).isEmpty());
    // Clearing the filter lets the list open again with both guests.
    form->controller().gridFilterSql.clear();
    form->RefreshList();
    EXPECT_TRUE(form->listDataSet().active());
    EXPECT_EQ(form->listDataSet().recordCount(), 2);
}

} // namespace

namespace {

class StdFormKeysTest : public kb::test::FormsTest {};

TEST_F(StdFormKeysTest, EnterInTheLastColumnOfTheListEditorStartsANewRecord)
{
    fillGuests(2);
    // LGIRIS at 1 turns on editing in the list grid, which the Enter key path below needs.
    defineForm(QStringLiteral("FKISI"), QStringLiteral("LGIRIS"), QStringLiteral("1"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    grid::GridRowsView& rows = form->listView().rows();
    // The second visible column and the last one: Enter in the second must not insert, in the last
    // it must.
    const QStringList fields = form->visibleColumnFields();
    for (const QString& name : {fields.at(1), fields.last()}) {
        const QModelIndex cell = form->listView().model().index(0, form->listView().model().columnOf(name));
        rows.setCurrentIndex(cell);
        rows.edit(cell);
        auto* editor = rows.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << name.toStdString();
        QTest::keyClick(editor, Qt::Key_Return);
        // Pending events are processed so any insert started through queued events has happened
        // before the check.
        QCoreApplication::processEvents();
        const bool last = name == fields.last();
        EXPECT_EQ(form->listDataSet().state() == data::DataSetState::Insert, last) << name.toStdString();
    }
    form->listDataSet().cancel();
}

TEST_F(StdFormKeysTest, ActionsOfLaterPiecesSaySoAndDoNothing)
{
    fillGuests(1);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // Each action is expected to report itself as not yet usable through an info message.
    const std::pair<const char*, const char*> cases[] = {
        {"AListele", "Listele : bu işlev henüz kullanılamıyor."},
        {"AExceleGonder", "Liste Gönder : bu işlev henüz kullanılamıyor."},
        {"AMenuTasarim", "Menu Olustur : bu işlev henüz kullanılamıyor."},
        {"AYetkiler", "TFYetkiTDev : bu işlev henüz kullanılamıyor."},
    };
    for (const auto& [name, message] : cases) {
        form->action(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(user.texts(MessageKind::Info).last(), QString::fromUtf8(message)) << name;
    }
    // None of the actions touched the data: the single guest is still there.
    EXPECT_EQ(count(QStringLiteral("KISILER")), 1);
}

} // namespace

namespace {

// Keys typed into the filter row belong to its editor: Home and End move in
// the text, Enter applies the filter, Esc takes back the typing and then
// leaves the row; the form stays open throughout.
TEST_F(StdFormMoreTest, TheFilterRowKeepsItsKeys)
{
    fillGuests(5);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    data::TDDSet& list = form->listDataSet();
    // The list is moved to its last record so a filter applied too early would show up in recNo.
    list.last();
    QLineEdit& editor = filterCell(form->listView(), QStringLiteral("ADI"));
    // Of KISI 001 to KISI 005, only KISI 003 contains a 3.
    QTest::keyClicks(&editor, QStringLiteral("%3"));
    QTest::keyClick(&editor, Qt::Key_Home);
    EXPECT_EQ(editor.cursorPosition(), 0);
    QTest::keyClick(&editor, Qt::Key_End);
    EXPECT_EQ(editor.cursorPosition(), 2);
    // Still on record 5: typing alone does not apply the filter.
    EXPECT_EQ(list.recNo(), 5);
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 003"));
    EXPECT_EQ(list.state(), data::DataSetState::Browse);

    QLineEdit& again = filterCell(form->listView(), QStringLiteral("ADI"));
    QTest::keyClicks(&again, QStringLiteral("9"));
    // The first Esc drops the typed 9 but keeps the editor open with the applied %3.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(again.text(), QStringLiteral("%3"));
    EXPECT_TRUE(again.isVisible());
    // The second Esc closes the editor; the applied filter stays, still one record.
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(list.recordCount(), 1);

    // Cleared by typing nothing.
    QLineEdit& cleared = filterCell(form->listView(), QStringLiteral("ADI"));
    cleared.clear();
    QTest::keyClick(&cleared, Qt::Key_Return);
    EXPECT_EQ(list.recordCount(), 5);
    EXPECT_TRUE(form->isVisible());
}

// Enter in the filter cell of the last column applies the filter and never
// starts a record, with or without the insert right.
TEST_F(StdFormMoreTest, EnterInTheLastFilterCellStartsNoRecord)
{
    fillGuests(3);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // The rightmost visible column is the one where Enter in the list editor would start a record.
    QLineEdit& editor = filterCell(form->listView(), lastVisibleField(form->listView()));
    QTest::keyClick(&editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Browse);
    EXPECT_TRUE(form->isVisible());
}

// Home and End with the grid focused still go to the first and last record.
TEST_F(StdFormMoreTest, HomeAndEndOnTheGridMoveTheRecord)
{
    fillGuests(4);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // Focus goes to the rows view so the keys reach the grid and not a filter cell.
    form->listView().rows().setFocus();
    QTest::keyClick(&form->listView().rows(), Qt::Key_End);
    EXPECT_EQ(form->listDataSet().recNo(), 4);
    QTest::keyClick(&form->listView().rows(), Qt::Key_Home);
    EXPECT_EQ(form->listDataSet().recNo(), 1);
}

} // namespace

namespace {

// The detail grid filters and sorts on the server within the current record's
// rows; a sort the server refuses puts the previous query back, and a memo
// column does not sort at all.
TEST_F(StdFormMoreTest, TheDetailGridFiltersAndSortsOnTheServer)
{
    fillGuests(2);
    // Guest 1 owns rows 1 to 3 and guest 2 only row 4; NOTLAR is an NTEXT memo column.
    exec(QStringLiteral("CREATE TABLE KISIHAR (KISIHARID INT NOT NULL PRIMARY KEY, KISIID INT, ACIKLAMA NVARCHAR(40), "
                        "TUTAR FLOAT, NOTLAR NTEXT)"));
    exec(QStringLiteral("INSERT INTO KISIHAR VALUES (1, 1, 'Oda', 10, 'x'), (2, 1, 'Bar', 30, 'y'), (3, 1, 'Odeme', 20, 'z'), "
                        "(4, 2, 'Oda', 99, 'w')"));
    defineForm(QStringLiteral("FKISI"), QStringLiteral("DETAYTABLO, DETAYKEY, MASTERKEY"),
               QStringLiteral("'KISIHAR', 'KISIID', 'ID'"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    // The first guest is the master record, so the detail shows its three rows.
    form->listDataSet().first();
    form->action(QStringLiteral("ADetay"))->trigger();
    ASSERT_EQ(form->currentPage(), FormPage::Detail);
    data::TDDSet& detail = form->detailDataSet();
    grid::GridTableView& view = form->detailView();
    const auto ids = [&detail] {
        QList<int> found;
        for (detail.first(); !detail.eof(); detail.next())
            found.append(detail.fieldByName(QStringLiteral("KISIHARID")).asInteger());
        return found;
    };
    ASSERT_EQ(detail.recordCount(), 3);

    // Od matches Oda and Odeme but not Bar; the filter goes into the detail query as LIKE while
    // still limited to guest 1, so row 4 of guest 2 stays out.
    view.setFilterRowText(QStringLiteral("ACIKLAMA"), QStringLiteral("Od"));
    EXPECT_EQ(ids(), (QList<int>{1, 3}));
    EXPECT_TRUE(detail.commandText().contains(QStringLiteral("LIKE")));

    // Two plain clicks sort TUTAR descending, so within the filter 20 (row 3) comes before 10 (row
    // 1).
    view.clickColumnHeader(QStringLiteral("TUTAR"), grid::SortClick::Plain);
    view.clickColumnHeader(QStringLiteral("TUTAR"), grid::SortClick::Plain);
    EXPECT_EQ(detail.eOrder, QStringLiteral("TUTAR DESC"));
    EXPECT_EQ(ids(), (QList<int>{3, 1}));

    // Clicking the memo column leaves the previous order in place.
    view.clickColumnHeader(QStringLiteral("NOTLAR"), grid::SortClick::Plain);
    EXPECT_EQ(detail.eOrder, QStringLiteral("TUTAR DESC"));

}

// A grid filter or order the server refuses leaves the list as it was.
TEST_F(StdFormMoreTest, AFailedListQueryPutsThePreviousOneBack)
{
    // Twelve guests, so KISI 00 matches KISI 001 to KISI 009, nine rows, while KISI 010 to 012
    // stay out.
    fillGuests(12);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    data::TDDSet& list = form->listDataSet();
    form->listView().setFilterRowText(QStringLiteral("ADI"), QStringLiteral("KISI 00"));
    ASSERT_EQ(list.recordCount(), 9);
    // The applied filter and order are kept to compare after each failed change.
    const QString filter = form->controller().gridFilterSql;
    const QString order = list.eOrder;
    // Each change emits the view's signal directly with SQL naming a column that does not exist,
    // as if the grid had produced it.
    for (const auto& [what, change] : {
             std::pair<const char*, std::function<void()>>{
                 "filter", [&form] { emit form->listView().filterChanged(QStringLiteral("NOSUCHCOLUMN = 1")); }},
             std::pair<const char*, std::function<void()>>{
                 "order", [&form] { emit form->listView().sortChanged(QStringLiteral("NOSUCHCOLUMN")); }},
         }) {
        SCOPED_TRACE(what);
        const qsizetype errors = user.texts(MessageKind::Error).size();
        change();
        // At least one new error is reported, yet the list stays active with the nine rows and the
        // earlier filter and order.
        EXPECT_GT(user.texts(MessageKind::Error).size(), errors);
        EXPECT_TRUE(list.active());
        EXPECT_EQ(list.recordCount(), 9);
        EXPECT_EQ(form->controller().gridFilterSql, filter);
        EXPECT_EQ(list.eOrder, order);
        EXPECT_TRUE(form->isVisible());
    }
}

} // namespace
