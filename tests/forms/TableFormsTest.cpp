// Forms opened on a table, by name and by class, on the demo hotel.
#include "FormsFixture.h"

#include "core/CodePage.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "forms/TFConfig.h"
#include "forms/TFFormList.h"
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTabBar>

using namespace kb;
using namespace kb::forms;

namespace {

// Each case starts on the demo hotel with the framework forms registered and a main window hosting
// the open-forms bar.
class TableFormsTest : public kb::test::FormsTest {
protected:
    TableFormsTest()
    {
        fillDemoHotel();
        RegisterFrameworkForms();
        SetOpenFormsHost(&mainWindow);
        mainWindow.resize(800, 600);
    }
    // Forms left open by a case are deleted here, so no window carries over into the next case.
    ~TableFormsTest() override
    {
        // The forms are gathered into QPointers before any is deleted. A form freed while another
        // is deleted then reads as null, and deleting null does nothing.
        QList<QPointer<TFStdDev>> forms;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TFStdDev*>(widget))
                forms.append(form);
        for (const QPointer<TFStdDev>& form : forms)
            delete form.data();
        // The host is cleared only after every form is gone.
        SetOpenFormsHost(nullptr);
    }
    // Another station reads the table.
    QVariant readBack(const QString& sql)
    {
        // The read goes through another station's connection, so it sees what was written to the
        // table rather than the form's own row.
        auto other = anotherStation();
        db::ExecResult result = other->execute(sql);
        // It gives a null QVariant when there is no cursor or no row.
        return result.cursor && result.cursor->next() ? result.cursor->value(0) : QVariant();
    }

    // This window stands in as the host the open-forms bar attaches to.
    QWidget mainWindow;
};

// A form made from a bare table name is named after the table. It lists every row and registers
// itself once in FORMLAR. Each edit, insert and delete reaches the table as seen from another
// station.
TEST_F(TableFormsTest, ATableFormListsEditsInsertsAndDeletesRows)
{
    std::unique_ptr<TFStdDev> form(CreateTableForm(QStringLiteral("ODALAR"), QString(), QString()));
    EXPECT_EQ(form->objectName(), QStringLiteral("ODALAR"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("ODALAR Listesi"));
    EXPECT_EQ(form->mnuFormCaption->text(), QStringLiteral("ODALAR Listesi"));
    form->show();
    data::TDDSet& list = form->listDataSet();
    EXPECT_EQ(list.recordCount(), count(QStringLiteral("ODALAR")));
    EXPECT_EQ(count(QStringLiteral("FORMLAR"), QStringLiteral("FORMADI='ODALAR'")), 1);

    // AYenile edits the row found by locate.
    ASSERT_TRUE(list.locate(QStringLiteral("ODANO"), {QStringLiteral("101")}));
    form->action(QStringLiteral("AYenile"))->trigger();
    list.fieldByName(QStringLiteral("TIPI")).setAsString(QStringLiteral("SUIT"));
    form->action(QStringLiteral("AKaydet"))->trigger();
    EXPECT_EQ(readBack(QStringLiteral("SELECT TIPI FROM ODALAR WHERE ODANO='101'")).toString(), QStringLiteral("SUIT"));

    // The new room's KAT is read back as the number 9.
    form->action(QStringLiteral("AEkle"))->trigger();
    list.fieldByName(QStringLiteral("ODANO")).setAsString(QStringLiteral("999"));
    list.fieldByName(QStringLiteral("KAT")).setAsString(QStringLiteral("9"));
    form->action(QStringLiteral("AKaydet"))->trigger();
    EXPECT_EQ(readBack(QStringLiteral("SELECT KAT FROM ODALAR WHERE ODANO='999'")).toInt(), 9);

    ASSERT_TRUE(list.locate(QStringLiteral("ODANO"), {QStringLiteral("999")}));
    // With no rows selected, the delete acts on the current row and asks about exactly one row.
    form->listView().clearSelection();
    user.answerConfirm(true);
    form->action(QStringLiteral("ASil"))->trigger();
    EXPECT_EQ(user.texts(MessageKind::Question).last(), QStringLiteral("1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? "));
    EXPECT_EQ(readBack(QStringLiteral("SELECT COUNT(*) FROM ODALAR WHERE ODANO='999'")).toInt(), 0);
}

// OpenTableForm runs a modal pick on the filtered table. Choosing a row returns kPickedResult, and
// pickedValue holds the room.
TEST_F(TableFormsTest, OpenTableFormPicksARow)
{
    // The highest room on floor 1 is used, so the chosen row is known ahead of time.
    const QString room = scalar(QStringLiteral("SELECT MAX(ODANO) FROM ODALAR WHERE KAT=1")).toString();
    onNextModal([room](QDialog& dialog) {
        auto& form = static_cast<TFStdDev&>(dialog);
        EXPECT_TRUE(form.listDataSet().locate(QStringLiteral("ODANO"), {room}));
        EXPECT_TRUE(form.action(QStringLiteral("ASec"))->isEnabled());
        form.action(QStringLiteral("ASec"))->trigger();
    });
    EXPECT_EQ(OpenTableForm(QStringLiteral("ODALAR"), QStringLiteral("KAT=1"), QStringLiteral("Odalar")), kPickedResult);
    EXPECT_EQ(StdFormController::pickedValue(), room);
}

// Given a SELECT, the form is named F plus the table from its FROM part, and it keeps the SQL as
// its command text.
TEST_F(TableFormsTest, ASelectFormIsNamedAfterItsTableAndKeepsItsSql)
{
    const QString sql = QStringLiteral("SELECT ODANO, KAT FROM ODALAR WHERE KAT=1");
    std::unique_ptr<TFStdDev> form(CreateTableForm(sql, QString(), QStringLiteral("Birinci Kat")));
    EXPECT_EQ(form->objectName(), QStringLiteral("FODALAR"));
    form->show();
    EXPECT_EQ(form->listDataSet().commandText(), sql);
    EXPECT_EQ(form->listDataSet().recordCount(), count(QStringLiteral("ODALAR"), QStringLiteral("KAT=1")));
    form->RefreshList();
    // A refresh reruns the same SQL instead of swapping it for the table.
    EXPECT_EQ(form->listDataSet().commandText(), sql);
}

// A second opening by name returns the window already open. The bar holds one tab titled with the
// form's caption.
TEST_F(TableFormsTest, OpeningByNameTwiceShowsTheSameWindow)
{
    defineForm(QStringLiteral("FACENTA"), QStringLiteral("CAPTION, ETABLENAME, EORDER"), QStringLiteral("'Acentalar', 'ACENTA', 'KODU'"));
    TFStdDev* first = OpenFormByName(QStringLiteral("FACENTA"), ListMode, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Acentalar"));
    EXPECT_EQ(first->listDataSet().recordCount(), count(QStringLiteral("ACENTA")));
    TFStdDev* second = OpenFormByName(QStringLiteral("FACENTA"), ListMode, false);
    EXPECT_EQ(second, first);
    QTabBar* bar = OpenFormsBar(false);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->count(), 1);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("Acentalar"));
    // Closing the window removes its tab.
    first->close();
    EXPECT_EQ(bar->count(), 0);
}

// NewRecordMode opens on the record page, with no stored rows and a new record in insert.
TEST_F(TableFormsTest, ModeMinusOneOpensAnEmptyListOnANewRecord)
{
    defineForm(QStringLiteral("FODA"), QStringLiteral("CAPTION, ETABLENAME, KAYITSAYFASIAKTIF"), QStringLiteral("'Odalar', 'ODALAR', 1"));
    TFStdDev* form = OpenFormByName(QStringLiteral("FODA"), NewRecordMode, false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Insert);
    EXPECT_EQ(form->listDataSet().recordCount(), 0);
    EXPECT_EQ(form->currentPage(), FormPage::Record);
    // The insert is cancelled so nothing is left pending when the fixture deletes the form.
    form->listDataSet().cancel();
}

// An undefined name returns null and reminds the user to define it. It then opens the form list
// modally, filtered to that name, and starts a new record there.
TEST_F(TableFormsTest, AnUndefinedNameOpensTheFormListOnIt)
{
    QString filterSeen;
    // The handler reads the filter in force, cancels the new record and ends the modal run.
    onNextModal([&filterSeen](QDialog& dialog) {
        auto& list = static_cast<TFStdDev&>(dialog);
        filterSeen = list.listDataSet().eFilter;
        list.listDataSet().cancel();
        list.done(0);
    });
    EXPECT_EQ(OpenFormByName(QStringLiteral("FYOK"), ListMode, false), nullptr);
    EXPECT_TRUE(user.texts(MessageKind::Info).contains(QStringLiteral("Form Adını Tanımlamayı Unutmayınız! Form Adı : FYOK")));
    EXPECT_EQ(filterSeen, QStringLiteral("FORMADI='FYOK'"));
    EXPECT_TRUE(user.texts(MessageKind::Warning).contains(QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!")));
}

// With the rights check on and no list right, OpenFormByName returns null and the form is never
// made.
TEST_F(TableFormsTest, WithoutTheRightTheFormStaysClosed)
{
    defineForm(QStringLiteral("FODA"), QStringLiteral("ETABLENAME"), QStringLiteral("'ODALAR'"));
    formRightsHook().rightsCheckOn = [] { return true; };
    formRightsHook().hasListRight = [](const QString&, const QString&) { return false; };
    EXPECT_EQ(OpenFormByName(QStringLiteral("FODA"), ListMode, false), nullptr);
    EXPECT_TRUE(user.texts(MessageKind::Info).contains(QStringLiteral("FODA Adlı Formu Açma Yetkiniz Yok")));
}

// OpenFormClass opens the class registered for a name. The CONFIG form runs modally, while a
// TFStdDev on ODALAR opens as a window with a tab.
TEST_F(TableFormsTest, OpenFormClassChoosesARegisteredClass)
{
    defineForm(QStringLiteral("FCONFIG"), QStringLiteral("ETABLENAME"), QStringLiteral("'CONFIG'"));
    QString opened;
    onNextModal([&opened](QDialog& dialog) {
        opened = dialog.windowTitle();
        dialog.done(0);
    });
    OpenFormClass(QStringLiteral("FCONFIG"), ListMode);
    EXPECT_EQ(opened, QStringLiteral("Konfigürasyon Tablosu"));

    defineForm(QStringLiteral("FODA"), QStringLiteral("ETABLENAME, CLASSNAME"), QStringLiteral("'ODALAR', 'TFStdDev'"));
    OpenFormClass(QStringLiteral("FODA"), ListMode);
    ASSERT_NE(OpenFormsBar(false), nullptr);
    EXPECT_EQ(OpenFormsBar(false)->count(), 1);
}

// The config form shows the default database name. Closing it empties the parameter cache, so a
// value changed in the table is read fresh.
TEST_F(TableFormsTest, ClosingTheConfigFormClearsTheParameterCache)
{
    auto form = std::make_unique<TFConfig>();
    form->show();
    EXPECT_GT(form->listDataSet().recordCount(), 0);
    EXPECT_EQ(form->LDB->text(), sdm().DB.defaultDatabaseName());
    sdm().ParamCacheOn = true;
    // With the cache on, this first read stores "eski".
    GetParam(QStringLiteral("Test"), QStringLiteral("Anahtar"), QStringLiteral("eski"));
    exec(QStringLiteral("UPDATE CONFIG SET VALUESTR='yeni' WHERE SECTIONSTR='Test'"));
    // The update went around the cache, so the cached "eski" still comes back.
    EXPECT_EQ(GetParam(QStringLiteral("Test"), QStringLiteral("Anahtar"), QStringLiteral("eski")), QStringLiteral("eski"));
    form->close();
    // After the close, the same read reaches the table and returns "yeni".
    EXPECT_EQ(GetParam(QStringLiteral("Test"), QStringLiteral("Anahtar"), QStringLiteral("eski")), QStringLiteral("yeni"));
}

} // namespace

namespace {

// This fixture registers the framework forms and hosts the bar, without the demo hotel data.
class OpenFormsTest : public kb::test::FormsTest {
protected:
    OpenFormsTest()
    {
        RegisterFrameworkForms();
        SetOpenFormsHost(&mainWindow);
    }
    ~OpenFormsTest() override { SetOpenFormsHost(nullptr); }
    QWidget mainWindow;
};

// Without the list right, the opening returns 0 with a message naming the user group and the form,
// and no bar is made. With the right, the form opens filtered and in a tab.
TEST_F(OpenFormsTest, ARegisteredFormOpensAsAWindowWithItsTabOnlyWithTheRight)
{
    formRightsHook().rightsCheckOn = [] { return true; };
    formRightsHook().hasListRight = [](const QString&, const QString&) { return false; };
    sdm().UserGroup = QStringLiteral("RESEPSIYON");
    EXPECT_EQ(OpenRegisteredForm(QStringLiteral("TFConfig"), ListMode, false, QString()), 0);
    EXPECT_EQ(user.texts(MessageKind::Info).last(),
              QStringLiteral("RESEPSIYON Kodlu Grup veya Kullanıcının Konfigürasyon Tablosu Formunu Açma Yetkisi Yok"));
    EXPECT_EQ(OpenFormsBar(false), nullptr);

    formRightsHook().hasListRight = [](const QString&, const QString&) { return true; };
    OpenRegisteredForm(QStringLiteral("TFConfig"), ListMode, false, QStringLiteral("SECTIONSTR='Sistem'"));
    QTabBar* bar = OpenFormsBar(false);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 1);
    // The window is found by object name among the top-level widgets.
    QPointer<TFStdDev> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("FConfig"))
            open = qobject_cast<TFStdDev*>(widget);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->listDataSet().recordCount(), count(QStringLiteral("CONFIG"), QStringLiteral("SECTIONSTR='Sistem'")));
    open->close();
    // The closed form frees itself later. Flushing deferred deletes makes that visible to the
    // QPointer and the bar.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(bar->count(), 0);
}

// The open window of a form name, if any.
TFStdDev* openWindow(const QString& name)
{
    // Returns the first top-level widget with that name, cast to a form. The cast gives null when
    // that widget is not a TFStdDev.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            return qobject_cast<TFStdDev*>(widget);
    return nullptr;
}

// Each mode sets the list's state and rows before the modal run starts. The modal handler records
// them, and exec returns the handler's code, 5.
TEST_F(OpenFormsTest, EachModePreparesTheListBeforeTheModalRun)
{
    exec(QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES ('P','Kart','Port','3')"));
    // A case holds an open mode, a filter, the expected list state, the stored row count and the
    // expected warnings.
    struct Case {
        int mode;
        QString filter;
        data::DataSetState state;
        int records;  // stored rows; a new record is not one yet
        QStringList warnings;
    } const cases[] = {
        {NewRecordMode, {}, data::DataSetState::Insert, 0, {}},
        {RecordMode, QStringLiteral("KEYNAME='Port'"), data::DataSetState::Edit, 1, {}},
        {RecordMode, QStringLiteral("KEYNAME='Yok'"), data::DataSetState::Insert, 0,
         {QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!")}},
        {2, QStringLiteral("SECTIONSTR='Kart'"), data::DataSetState::Browse, 1, {}},
    };
    for (const Case& c : cases) {
        user.clear();
        // records starts at -1, so a handler that never ran shows up as a mismatch.
        data::DataSetState state{};
        int records = -1;
        // Clearing the user's messages at the start of each case limits the warning check to that
        // case.
        onNextModal([&](QDialog& dialog) {
            data::TDDSet& list = static_cast<TFStdDev&>(dialog).listDataSet();
            state = list.state();
            records = list.recordCount();
            dialog.done(5);
        });
        EXPECT_EQ(OpenRegisteredForm(QStringLiteral("TFConfig"), c.mode, true, c.filter), 5) << c.mode;
        EXPECT_EQ(state, c.state) << c.mode << c.filter.toStdString();
        EXPECT_EQ(records, c.records) << c.mode << c.filter.toStdString();
        EXPECT_EQ(user.texts(MessageKind::Warning), c.warnings) << c.mode;
        // The modal run frees its form, so no window named FConfig is left.
        EXPECT_EQ(openWindow(QStringLiteral("FConfig")), nullptr);  // freed after the modal run
    }
}

// Opening in record mode creates a missing table from the fields the form declares, then warns
// that the record will be new.
TEST_F(OpenFormsTest, RecordModeMakesTheTableTheFormNeeds)
{
    // The factory builds a form on NOTLAR with an integer id and a 40-character text field.
    RegisterFormClass(QStringLiteral("TFNotlar"), [] {
        auto* form = new TFStdDev;
        data::TDDSet& list = form->listDataSet();
        list.setConnection(&FSDM->DB);
        list.eTableName = QStringLiteral("NOTLAR");
        list.addField(QStringLiteral("NOTLARID"), db::FieldType::Integer);
        list.addField(QStringLiteral("METIN"), db::FieldType::String, 40);
        return form;
    });
    onNextModal([](QDialog& dialog) { dialog.done(1); });
    EXPECT_EQ(OpenRegisteredForm(QStringLiteral("TFNotlar"), RecordMode, true, QStringLiteral("METIN='x'")), 1);
    EXPECT_EQ(count(QStringLiteral("NOTLAR")), 0);  // the table exists now
    EXPECT_EQ(user.texts(MessageKind::Warning),
              QStringList{QStringLiteral("Aradığınız kayıt olmadığından yeni kayıt açılacaktır!")});
}

// Tabs appear only while MdiOn is set. A non-modal opening then reuses the open window, while a
// modal opening always builds a fresh form.
TEST_F(OpenFormsTest, TabsOnlyWhileTheSiteHasThemAndModalOpeningsStartAfresh)
{
    // With MdiOn off there is no bar, and a second opening frees the first window.
    sdm().MdiOn = false;
    OpenRegisteredForm(QStringLiteral("TFConfig"), ListMode, false, QString());
    QPointer<TFStdDev> first = openWindow(QStringLiteral("FConfig"));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(OpenFormsBar(false), nullptr);
    OpenRegisteredForm(QStringLiteral("TFConfig"), ListMode, false, QString());
    EXPECT_TRUE(first.isNull());  // an untabbed opening frees the open one
    QPointer<TFStdDev> second = openWindow(QStringLiteral("FConfig"));
    ASSERT_TRUE(second);

    sdm().MdiOn = true;
    // The untabbed window is freed by hand so the tabbed run starts without it.
    delete second.data();
    OpenRegisteredForm(QStringLiteral("TFConfig"), ListMode, false, QString());
    QPointer<TFStdDev> tabbed = openWindow(QStringLiteral("FConfig"));
    // With MdiOn on, the second opening brings back the tabbed window and keeps one tab.
    OpenRegisteredForm(QStringLiteral("TFConfig"), ListMode, false, QString());
    EXPECT_EQ(openWindow(QStringLiteral("FConfig")), tabbed.data());  // brought back, not made again
    ASSERT_NE(OpenFormsBar(false), nullptr);
    EXPECT_EQ(OpenFormsBar(false)->count(), 1);

    // The handler checks that the tabbed window is already gone and that a new FConfig runs in its
    // place.
    bool freshForm = false;
    onNextModal([&](QDialog& dialog) {
        freshForm = tabbed.isNull() && dialog.objectName() == QLatin1String("FConfig");
        dialog.done(0);
    });
    OpenRegisteredForm(QStringLiteral("TFConfig"), ListMode, true, QString());
    EXPECT_TRUE(freshForm);
    // The freed tabbed window takes its tab with it.
    EXPECT_EQ(OpenFormsBar(false)->count(), 0);
}

// Every opening rebuilds BranchFilter from LoginBranchId and drops whatever was there before.
TEST_F(OpenFormsTest, EveryOpeningLimitsRowsToTheLoginBranchAnew)
{
    // Branch "2" becomes a zero-padded "02" clause that also lets rows without a branch, or with
    // branch 0, through. An empty branch gives " 1=1 ".
    struct Case {
        QString branch;
        QString filter;
    } const cases[] = {
        {QStringLiteral("2"), QStringLiteral(" (SUBEID=02 OR SUBEID IS NULL OR SUBEID=0) ")},
        {QString(), QStringLiteral(" 1=1 ")},
    };
    for (const Case& c : cases) {
        sdm().LoginBranchId = c.branch;
        sdm().BranchFilter = QStringLiteral("SUBEID=99");
        onNextModal([](QDialog& dialog) { dialog.done(0); });
        OpenRegisteredForm(QStringLiteral("TFConfig"), ListMode, true, QString());
        EXPECT_EQ(sdm().BranchFilter, c.filter);
    }
}

// With SaveFormNameMode on, a shown form's caption is written to Users.Cfg. Showing it twice
// writes it once.
TEST_F(OpenFormsTest, ShownFormsAreRecordedInUsersCfgWhenAsked)
{
    sdm().SaveFormNameMode = true;
    openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"), QStringLiteral("Kişi Listesi"));
    openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"), QStringLiteral("Kişi Listesi"));
    QFile file(programFile(QStringLiteral("Users.Cfg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is decoded as Windows-1254 so the Turkish letters in the caption compare correctly.
    const QString text = CodePage::decode(file.readAll(), CodePage::Id::Windows1254);
    EXPECT_EQ(text.count(QStringLiteral("Kişi Listesi")), 1) << text.toStdString();
}

} // namespace
