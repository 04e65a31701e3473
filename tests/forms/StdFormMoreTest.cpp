// The standard form around its list: script moments, combo keys, "Kaydet
// Yeni", branch conditions, header sorting, record history and the SQL display.
#include "FormsFixture.h"

#include "data/TDDSet.h"
#include "data/dataset/widgets/FieldBinding.h"
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"
#include "grid/GridRowsView.h"
#include "grid/GridSort.h"
#include "grid/GridTableView.h"

#include <QAction>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kb;
using namespace kb::forms;

namespace {

class StdFormMoreTest : public kb::test::FormsTest {};

// Records the routines run; "onRecordBeforeDelete" fails.
class RecordingScript : public FormScript {
public:
    explicit RecordingScript(QStringList& runs) : runs_(runs) {}
    void run(const QString& routine) override
    {
        runs_.append(routine);
        if (routine == QLatin1String("onRecordBeforeDelete") || routine == QLatin1String("onFormBeforeShow"))
            throw std::runtime_error("script stopped");
    }

private:
    QStringList& runs_;
};

TEST_F(StdFormMoreTest, TheFormScriptRunsAtItsMoments)
{
    fillGuests(2);
    defineForm(QStringLiteral("FKISI"), QStringLiteral("FSCRIPT"), QStringLiteral("'procedure onFormAfterShow; begin end;'"));
    QStringList runs;
    const FormScriptFactory saved = formScriptFactory();
    formScriptFactory() = [&runs](QWidget&, const QString& text) -> FormScript* {
        return text.isEmpty() ? nullptr : new RecordingScript(runs);
    };
    {
        auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
        form->listDataSet().edit();
        form->listDataSet().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("X"));
        form->action(QStringLiteral("AKaydet"))->trigger();
        user.answerConfirm(true);
        form->action(QStringLiteral("ASil"))->trigger();
        form->close();
    }
    formScriptFactory() = saved;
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
    auto* combo = new QComboBox(&form->recordPanel());
    combo->addItems({QStringLiteral("101"), QStringLiteral("102")});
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
    QTest::keyClick(combo, Qt::Key_Delete);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Edit);
    EXPECT_TRUE(form->listDataSet().fieldByName(QStringLiteral("ODANO")).isNull());
    form->listDataSet().cancel();

    unbound->setCurrentIndex(1);
    QTest::keyClick(unbound->lineEdit(), Qt::Key_Delete);
    EXPECT_TRUE(unbound->currentText().isEmpty());
    unbound->hidePopup();
    QTest::keyClick(unbound, Qt::Key_Up);
    EXPECT_TRUE(unbound->view()->isVisible());
    unbound->hidePopup();
}

TEST_F(StdFormMoreTest, SaveAndNewKeepsTheRecordPageOnANewRecord)
{
    defineForm(QStringLiteral("FKISI"), QStringLiteral("KAYITSAYFASIAKTIF"), QStringLiteral("1"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    form->action(QStringLiteral("AEkle"))->trigger();
    form->listDataSet().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("BIR"));
    form->action(QStringLiteral("mnuKaydetYeni"))->trigger();
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI='BIR'")), 1);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Insert);
    EXPECT_EQ(form->currentPage(), FormPage::Record);
    EXPECT_TRUE(form->isVisible());
    // Ekle on an open record asks, then saves it first.
    form->listDataSet().fieldByName(QStringLiteral("ADI")).setAsString(QStringLiteral("IKI"));
    user.answerConfirm(true);
    form->action(QStringLiteral("AEkle"))->trigger();
    EXPECT_EQ(user.texts(MessageKind::Question).last(),
              QStringLiteral("Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?"));
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI='IKI'")), 1);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Insert);
    form->listDataSet().cancel();
}

TEST_F(StdFormMoreTest, TheBranchSelectorAndTheUsersBranchesLimitTheList)
{
    exec(QStringLiteral("CREATE TABLE KASALAR (KASAID INT NOT NULL PRIMARY KEY, ADI NVARCHAR(20), SKODU NVARCHAR(20))"));
    exec(QStringLiteral("INSERT INTO KASALAR VALUES (1, 'MERKEZ', ',01,'), (2, 'SAHIL', ',02,'), (3, 'ORTAK', NULL), "
                        "(4, 'IKISI', ',01,02,')"));
    sdm().UserBranchCodes = QStringLiteral(",01,02,");
    auto form = newForm(QStringLiteral("FKASA2"), QStringLiteral("KASALAR"));
    form->listDataSet().eOrder = QStringLiteral("KASAID");
    form->FormCreate();
    form->show();
    EXPECT_EQ(form->listDataSet().recordCount(), 4);
    form->controller().branchValue = QStringLiteral(",02,");
    form->RefreshList();
    QList<int> ids;
    for (form->listDataSet().first(); !form->listDataSet().eof(); form->listDataSet().next())
        ids.append(form->listDataSet().fieldByName(QStringLiteral("KASAID")).asInteger());
    EXPECT_EQ(ids, (QList<int>{2, 3, 4}));
    EXPECT_TRUE(form->listDataSet().eFilterSube.contains(QStringLiteral(" AND ")));
}

TEST_F(StdFormMoreTest, HeaderSortingGoesToTheServer)
{
    fillGuests(5);
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    form->listView().clickColumnHeader(QStringLiteral("ADI"), grid::SortClick::Plain);
    form->listView().clickColumnHeader(QStringLiteral("ADI"), grid::SortClick::Plain);
    EXPECT_EQ(form->listDataSet().eOrder, QStringLiteral("ADI DESC"));
    form->listDataSet().first();
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 005"));
}

TEST_F(StdFormMoreTest, RecordHistoryFiltersTheLogByTheRowItself)
{
    exec(QStringLiteral("INSERT INTO KISILER (ADI) VALUES ('X')"));
    exec(QStringLiteral("CREATE TABLE KODLAR (KODU NVARCHAR(20) NOT NULL PRIMARY KEY, ADI NVARCHAR(20))"));
    exec(QStringLiteral("INSERT INTO KODLAR VALUES ('A''B', 'tırnaklı')"));
    QString filterSeen;
    RegisterFormClass(QStringLiteral("TFLog"), [] {
        auto* log = new TFStdDev;
        log->setObjectName(QStringLiteral("FLog"));
        log->listDataSet().eTableName = QStringLiteral("LOG");
        return log;
    });
    onNextModal([&filterSeen](QDialog& dialog) {
        filterSeen = static_cast<TFStdDev&>(dialog).listDataSet().eFilter;
        dialog.done(0);
    });
    auto form = newForm(QStringLiteral("FKOD"), QStringLiteral("KODLAR"));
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
    const QString text = user.texts(MessageKind::Plain).last();
    EXPECT_TRUE(text.startsWith(QStringLiteral("SELECT TOP 1000  * FROM [KISILER]"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\nDB: HOTEL"))) << text.toStdString();
}

} // namespace

namespace {

class StdFormOpenTest : public kb::test::FormsTest {};

TEST_F(StdFormOpenTest, AListThatCannotOpenAtShowIsReportedOrRepaired)
{
    {
        auto form = openForm(QStringLiteral("FYOK"), QStringLiteral("YOKTABLO"));
        EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);
        EXPECT_TRUE(user.texts(MessageKind::Question).isEmpty());
        EXPECT_FALSE(form->listDataSet().active());
    }
    // An error that speaks of the connection: reconnect, try once more, then offer the repair.
    user.answerConfirm(false);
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
    form->controller().gridFilterSql = QStringLiteral("YOKALAN = 1");
    form->RefreshList();
    ASSERT_FALSE(user.texts(MessageKind::Warning).isEmpty());
    EXPECT_TRUE(user.texts(MessageKind::Warning).first().contains(QStringLiteral("YOKALAN")))
        << user.texts(MessageKind::Warning).first().toStdString();
    EXPECT_TRUE(user.texts(MessageKind::Error).isEmpty());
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
    defineForm(QStringLiteral("FKISI"), QStringLiteral("LGIRIS"), QStringLiteral("1"));
    auto form = openForm(QStringLiteral("FKISI"), QStringLiteral("KISILER"));
    grid::GridRowsView& rows = form->listView().rows();
    const QStringList fields = form->visibleColumnFields();
    for (const QString& name : {fields.at(1), fields.last()}) {
        const QModelIndex cell = form->listView().model().index(0, form->listView().model().columnOf(name));
        rows.setCurrentIndex(cell);
        rows.edit(cell);
        auto* editor = rows.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << name.toStdString();
        QTest::keyClick(editor, Qt::Key_Return);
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
    const std::pair<const char*, const char*> cases[] = {
        {"AListele", "Listele : bu işlev henüz kullanılamıyor."},
        {"AExceleGonder", "Listeyi Excel e Gonder : bu işlev henüz kullanılamıyor."},
        {"AMenuTasarim", "Menu Olustur : bu işlev henüz kullanılamıyor."},
        {"AYetkiler", "TFYetkiTDev : bu işlev henüz kullanılamıyor."},
    };
    for (const auto& [name, message] : cases) {
        form->action(QString::fromLatin1(name))->trigger();
        EXPECT_EQ(user.texts(MessageKind::Info).last(), QString::fromUtf8(message)) << name;
    }
    EXPECT_EQ(count(QStringLiteral("KISILER")), 1);
}

} // namespace
