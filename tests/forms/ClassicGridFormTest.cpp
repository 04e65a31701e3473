// The classic grid form: its filter boxes, search box, extra condition and row limit.
#include "FormsFixture.h"

#include "core/IniFile.h"
#include "core/UserError.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "forms/TFKolonD.h"
#include "forms/TFStdAdo.h"
#include "grid/GridHeader.h"
#include "grid/GridTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

namespace kb::test {
namespace {

using forms::TFStdAdo;

// Each test starts with twelve rows in KISILER and a row limit of five, so the list opens cut to
// five rows, and a box condition such as ID >= 3 lifts the limit to show ten.
class ClassicGridFormTest : public FormsTest {
protected:
    ClassicGridFormTest()
    {
        fillGuests(12);
        // The limit is set before openForm so the form opens with it.
        sdm().StdRecordCount = QStringLiteral("5");
        openForm();
    }

    // A new form, reading what its layout and settings files hold now.
    void openForm()
    {
        // Destroys the previous form before the next is built, so a test can call this again after
        // changing the layout, the settings or the FORMLAR rows.
        form.reset();
        form = std::make_unique<TFStdAdo>();
        // The object name is the form's FORMADI in FORMLAR; the layout and settings files the
        // tests use for it are Tnm/FKISILER.tnm and FKISILER.Ini.
        form->setObjectName(QStringLiteral("FKISILERADO"));
        // When the layout file gives no detail caption, this title becomes the record caption and
        // is written as Detay Başlığı.
        form->setWindowTitle(QStringLiteral("Kişiler"));
        form->listDataSet().setConnection(&sdm().DB);
        form->listDataSet().eTableName = QStringLiteral("KISILER");
        form->listDataSet().eOrder = QStringLiteral("ID");
        // Each column is given as field, caption and width; after a save an empty caption shows
        // the field name, as in TARIH:TARIH:90.
        form->listView().setColumns({{QStringLiteral("ID"), QString(), 50},
                                     {QStringLiteral("ADI"), QString(), 120},
                                     {QStringLiteral("TARIH"), QString(), 90}});
        // FormCreate comes after the connection, table, order and columns are set; it reads the
        // layout and settings files and loads the list.
        form->FormCreate();
        form->show();
        // Lets pending show and layout events run before the tests look at visibility or paint.
        QApplication::processEvents();
    }

    void typeInBox(const char* field, const QString& text)
    {
        // ASSERT_NE ends only this helper, so the calling test goes on to its next line after a
        // missing box.
        QLineEdit* box = form->filterBox(QString::fromLatin1(field));
        ASSERT_NE(box, nullptr) << field;
        box->clear();
        QTest::keyClicks(box, text);
        // The text is confirmed with Return, as a user would do.
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Counts the rows the last SELECT loaded, so a row limit shows here.
    int rows() { return form->listDataSet().recordCount(); }

    // A button's mnemonic presses it and clicks it a moment later.
    void pressAlt(Qt::Key key)
    {
        QTest::keyClick(form.get(), key, Qt::AltModifier);
        const QList<QPushButton*> buttons = form->findChildren<QPushButton*>();
        // Waits, up to qWaitFor's default time, until no button is still drawn down, so the
        // delayed click has happened before the test goes on.
        EXPECT_TRUE(QTest::qWaitFor([&buttons] {
            return std::none_of(buttons.cbegin(), buttons.cend(), [](const QPushButton* b) { return b->isDown(); });
        }));
    }

    QString layoutPath() const { return programFile(QStringLiteral("Tnm/FKISILER.tnm")); }
    void writeLayout(const QString& text)
    {
        // The Tnm folder may not exist yet under the program folder.
        QDir().mkpath(programFile(QStringLiteral("Tnm")));
        // WriteOnly replaces any older layout.
        QFile file(layoutPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The text is written as UTF-8 because the captions and section names hold Turkish
        // letters.
        file.write(text.toUtf8());
    }
    IniFile layout() const
    {
        // A fresh IniFile reads what is on disk now, that is, what the form wrote.
        IniFile file(layoutPath());
        EXPECT_TRUE(file.load());
        return file;
    }
    QStringList columnFields() const
    {
        // Keeps visible columns only, each as field:caption:width, for example ADI:İsim:150.
        QStringList fields;
        for (const grid::GridColumn& column : form->listView().columns())
            if (column.visible)
                fields << column.fieldName + QLatin1Char(':') + column.caption + QLatin1Char(':') + QString::number(column.width);
        return fields;
    }

    std::unique_ptr<TFStdAdo> form;
};

TEST_F(ClassicGridFormTest, FilterBoxesDropTheRowLimitAndClearingBringsItBack)
{
    // Twelve rows are cut to five, and the counter text says the list was cut.
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(form->LCount->text(), QStringLiteral("İlk 5 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
    typeInBox("ID", QStringLiteral(">=3"));
    EXPECT_EQ(rows(), 10);
    // The condition builder leaves two spaces between the field and the operator.
    EXPECT_TRUE(form->listDataSet().commandText().contains(QStringLiteral("WHERE [ID]  >= 3"))) << form->listDataSet().commandText().toStdString();
    EXPECT_EQ(form->LCount->text(), QStringLiteral("Toplam : 10 Kayıt"));
    typeInBox("ADI", QStringLiteral("KISI 01"));
    // LIKE 'KISI 01%' matches KISI 010, 011 and 012, which all have ID >= 3, so three rows remain.
    EXPECT_EQ(rows(), 3);

    // SBSil clears the boxes, and with no condition left the limit of five is back.
    QTest::mouseClick(form->SBSil, Qt::LeftButton);
    EXPECT_EQ(rows(), 5);
    EXPECT_TRUE(form->filterBox(QStringLiteral("ADI"))->text().isEmpty());
}

TEST_F(ClassicGridFormTest, ABoxTextThatIsNotANumberAddsNoCondition)
{
    // Text that is not a number gives an integer field no condition, so there is no WHERE and the
    // limit stays.
    typeInBox("ID", QStringLiteral("abc"));
    EXPECT_EQ(rows(), 5);
    EXPECT_FALSE(form->listDataSet().commandText().contains(QStringLiteral("WHERE")));
    // The quotes are doubled, so the whole text is one LIKE literal that no name begins with.
    typeInBox("ADI", QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(rows(), 0);
    // Boxes are joined with AND, so the ADI text still empties the list.
    typeInBox("TARIH", QStringLiteral("05.03.2026"));
    EXPECT_EQ(rows(), 0);
    // Once the ADI box is empty, the date condition alone leaves the one guest of that day.
    form->filterBox(QStringLiteral("ADI"))->clear();
    typeInBox("TARIH", QStringLiteral("05.03.2026"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(ClassicGridFormTest, TheSearchBoxFindsTheFirstRowThatBeginsWithTheText)
{
    form->LBul->setText(QStringLiteral("ADI"));
    // Typing searches the field named in LBul for a value that starts with the text, whatever the
    // case.
    QTest::keyClicks(form->EAra, QStringLiteral("kisi 004"));
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 004"));
    // Down moves to the next row.
    QTest::keyClick(form->EAra, Qt::Key_Down);
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 005"));

    // Over the automatic search's row limit only Enter searches.
    SetParam(QStringLiteral("Genel Tanimlar"), QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi"),
             QStringLiteral("2"));
    form->EAra->clear();
    QTest::keyClicks(form->EAra, QStringLiteral("kisi 002"));
    // The list holds five rows, over the limit of 2, so typing alone leaves the current row where
    // it was.
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 005"));
    QTest::keyClick(form->EAra, Qt::Key_Return);
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 002"));

    form->LBul->setText(QStringLiteral("TARIH"));
    form->EAra->clear();
    QTest::keyClicks(form->EAra, QStringLiteral("99.99.2026"));
    QTest::keyClick(form->EAra, Qt::Key_Return);
    // A day and month that cannot exist give an error message instead of a search.
    EXPECT_TRUE(user.texts(MessageKind::Error).contains(QStringLiteral("Tarihi Lütfen Tam Giriniz !")));
}

TEST_F(ClassicGridFormTest, TheExtraConditionNeedsItsPasswordAndTheHighestLevel)
{
    QStringList asked;
    bool passwordRight = false;
    // Records each operation the password is asked for, and answers with passwordRight.
    forms::formRightsHook().askOperationPassword = [&](const QString& operation) {
        asked.append(operation);
        return passwordRight;
    };
    sdm().UserLevel = 7;
    QTest::mouseClick(form->SBEkFilitre, Qt::LeftButton);
    // A wrong password is asked for once and sets no condition.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Ek Filitre Şifresi")});
    EXPECT_TRUE(form->extraCondition().isEmpty());

    passwordRight = true;
    // The password now passes, but level 6 is refused with an error; level 7 is allowed below.
    sdm().UserLevel = 6;
    QTest::mouseClick(form->SBEkFilitre, Qt::LeftButton);
    EXPECT_TRUE(form->extraCondition().isEmpty());
    EXPECT_TRUE(user.texts(MessageKind::Error).contains(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));

    sdm().UserLevel = 7;
    // Queues the text the condition dialog will return.
    user.answerText(QStringLiteral("ODANO='101'"));
    QTest::mouseClick(form->SBEkFilitre, Qt::LeftButton);
    EXPECT_EQ(form->EkFilitre->text(), QStringLiteral("ODANO='101'"));
    // The extra condition keeps the one row whose ODANO is '101'.
    EXPECT_EQ(rows(), 1);
}

TEST_F(ClassicGridFormTest, TheLayoutFileGivesColumnsCaptionsAndRequiredFieldsAndGainsItsMissingKeys)
{
    writeLayout(QStringLiteral("[Alanlar]\r\nADI=İsim,150\r\nID=No\r\nGONE=Yok,80\r\n[Zorunlu Alanlar]\r\nODANO=\r\n"
                               "[Başlık]\r\nListe Başlığı=Misafirler\r\n"));
    openForm();
    // In the file's order; a missing width is 30; a field the list lacks is passed over.
    EXPECT_EQ(columnFields(), (QStringList{QStringLiteral("ADI:İsim:150"), QStringLiteral("ID:No:30")}));
    // listCaption comes from the file; recordCaption comes from the window title because the file
    // gives none.
    EXPECT_EQ(form->controller().listCaption, QStringLiteral("Misafirler"));
    EXPECT_EQ(form->controller().recordCaption, QStringLiteral("Kişiler"));
    const IniFile file = layout();
    // Keys the file lacked are written with their defaults: the date filter off, TARIH as the date
    // field, and the window title as the detail caption.
    EXPECT_EQ(file.value(QStringLiteral("Genel"), QStringLiteral("Tarih Filitresi Aktif")), QStringLiteral("0"));
    EXPECT_EQ(file.value(QStringLiteral("Genel"), QStringLiteral("Tablodaki Tarih Alaninin Adi")), QStringLiteral("TARIH"));
    EXPECT_EQ(file.value(QStringLiteral("Başlık"), QStringLiteral("Detay Başlığı")), QStringLiteral("Kişiler"));
    EXPECT_EQ(file.value(QStringLiteral("Başlık"), QStringLiteral("Liste Başlığı")), QStringLiteral("Misafirler"));

    // The filter boxes follow the new columns.
    ASSERT_NE(form->filterBox(QStringLiteral("ADI")), nullptr);
    // TARIH is not among the file's columns, so it has no box.
    EXPECT_EQ(form->filterBox(QStringLiteral("TARIH")), nullptr);

    form->listDataSet().append();
    form->listDataSet().fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("YENI"));
    // Saving with ODANO empty must throw UserError; reaching ADD_FAILURE means the row was saved.
    try {
        form->controller().Save(forms::SaveRequest::Action);
        ADD_FAILURE() << "an empty required field was saved";
    } catch (const UserError& error) {
        // A carriage return splits the message into its two lines.
        EXPECT_EQ(error.text(), QStringLiteral("ODANO Alanı Doldurulması Zorunludur\rLütfen Kaydetmeden Önce Bu Alanı Doldurunuz"));
    }
    // Drops the unsaved row so the data set is back in browse state.
    form->listDataSet().cancel();
}

TEST(ClassicLayout, ColumnsAreWrittenWhenWiderThanTheLimitAndReadWithTheirDefaults)
{
    QTemporaryDir dir;
    IniFile file(dir.filePath(QStringLiteral("X.tnm")));
    file.setValue(QStringLiteral("Alanlar"), QStringLiteral("OLD"), QStringLiteral("Eski,50"));
    // With a limit of 10, only A with width 11 is written; B at width 10 is left out, and the
    // older OLD entry goes, so the whole section is replaced.
    forms::WriteClassicColumns(file, QStringLiteral("Alanlar"),
                               {{QStringLiteral("A"), QStringLiteral("Kod, No"), 11}, {QStringLiteral("B"), QStringLiteral("B"), 10}}, 10);
    EXPECT_EQ(file.entries(QStringLiteral("Alanlar")),
              (QList<std::pair<QString, QString>>{{QStringLiteral("A"), QStringLiteral("Kod, No,11")}}));
    // The width is after the last comma; a caption may hold commas.
    const struct {
        const char* value;
        const char* caption;
        int width;
    } cases[] = {{"Kod, No,11", "Kod, No", 11}, {"Adı", "Adı", 30}, {"Adı,", "Adı", 30}, {"Adı,x", "Adı", 30}, {"Adı,-4", "Adı", 30}};
    for (const auto& c : cases) {
        const forms::ClassicColumn column = forms::ParseClassicColumn(QStringLiteral("F"), QString::fromUtf8(c.value));
        EXPECT_EQ(column.caption, QString::fromUtf8(c.caption)) << c.value;
        EXPECT_EQ(column.width, c.width) << c.value;
    }
}

TEST_F(ClassicGridFormTest, SavingTheLayoutWritesTheShownColumns)
{
    // Hides ID, widens ADI and relabels it, then saves through the form's save-layout action.
    form->listView().setColumnVisible(QStringLiteral("ID"), false);
    form->listView().setColumnWidth(QStringLiteral("ADI"), 140);
    form->listDataSet().fieldByName(QStringLiteral("ADI")).setDisplayLabel(QStringLiteral("Adı Soyadı"));
    form->action(QStringLiteral("AFormTasKaydet"))->trigger();
    const IniFile file = layout();
    // The hidden ID is not written, and each entry is written as caption,width.
    EXPECT_EQ(file.entries(QStringLiteral("Alanlar")),
              (QList<std::pair<QString, QString>>{{QStringLiteral("ADI"), QStringLiteral("Adı Soyadı,140")},
                                                  {QStringLiteral("TARIH"), QStringLiteral("TARIH,90")}}));
    // Read again at once: the narrow column is gone from the list.
    EXPECT_EQ(columnFields(), (QStringList{QStringLiteral("ADI:Adı Soyadı:140"), QStringLiteral("TARIH:TARIH:90")}));
}

TEST_F(ClassicGridFormTest, TheDateFilterStartsOnTodayAndFollowsItsBoxAndPicker)
{
    // Turns the date filter on; openForm then reads it.
    writeLayout(QStringLiteral("[Genel]\r\nTarih Filitresi Aktif=1\r\n"));
    openForm();
    ASSERT_TRUE(form->cbTarihFiltreVar->isVisible());
    EXPECT_TRUE(form->cbTarihFiltreVar->isChecked());
    ASSERT_NE(form->datePicker(), nullptr);
    // The picker is named dtp followed by the date field.
    EXPECT_EQ(form->datePicker()->objectName(), QStringLiteral("dtpTARIH"));
    // The date box starts on today, in dd.MM.yyyy form.
    EXPECT_EQ(form->filterBox(QStringLiteral("TARIH"))->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(rows(), 0);  // the guests came in March

    // Setting the picker reloads the list for that day.
    form->datePicker()->setDate(QDate(2026, 3, 5));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(form->listDataSet().fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("KISI 005"));

    // Clicked 5 px from the left edge so the click hits the check indicator rather than the label.
    QTest::mouseClick(form->cbTarihFiltreVar, Qt::LeftButton, {}, QPoint(5, form->cbTarihFiltreVar->height() / 2));
    EXPECT_FALSE(form->datePicker()->isVisible());
    EXPECT_TRUE(form->filterBox(QStringLiteral("TARIH"))->text().isEmpty());
    // Unchecking hides the picker and empties the box; with no condition left, the limit of five
    // returns.
    EXPECT_EQ(rows(), 5);

    QTest::mouseClick(form->cbTarihFiltreVar, Qt::LeftButton, {}, QPoint(5, form->cbTarihFiltreVar->height() / 2));
    EXPECT_TRUE(form->datePicker()->isVisible());
    // Checking again brings back the picker's day and its one row.
    EXPECT_EQ(rows(), 1);
}

TEST_F(ClassicGridFormTest, ChoosingTheShownFieldsNeedsTheSystemPasswordAndRewritesTheColumns)
{
    bool passwordRight = false;
    // The column dialog asks for the system password through this hook.
    forms::formRightsHook().askSystemPassword = [&] { return passwordRight; };
    writeLayout(QStringLiteral("[Alanlar]\r\nID=No,40\r\nADI=İsim,150\r\n"));
    openForm();
    form->action(QStringLiteral("AKolonSec"))->trigger();
    // A wrong password leaves both columns as they were.
    EXPECT_EQ(columnFields().size(), 2);

    passwordRight = true;
    // The action opens a modal dialog and waits in it, so a zero timer works the dialog from
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<forms::TFKolonD*>(QApplication::activeModalWidget());
        // A failing ASSERT here leaves only this lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        // Take "No" off with Delete, add the room number with Enter, then accept.
        dialog->LBHedef->setFocus();
        dialog->LBHedef->setCurrentRow(0);
        // Delete takes the current row off the shown list, LBHedef.
        QTest::keyClick(dialog->LBHedef, Qt::Key_Delete);
        const QList<QListWidgetItem*> room = dialog->LBKaynak->findItems(QStringLiteral("ODANO"), Qt::MatchExactly);
        ASSERT_EQ(room.size(), 1);
        dialog->LBKaynak->setFocus();
        dialog->LBKaynak->setCurrentItem(room.first());
        // Return adds the current field of LBKaynak to the shown list.
        QTest::keyClick(dialog->LBKaynak, Qt::Key_Return);
        dialog->accept();
    });
    form->action(QStringLiteral("AKolonSec"))->trigger();
    // The kept column keeps its caption and width; the added one takes its field name as caption
    // and a width of 64.
    EXPECT_EQ(columnFields(), (QStringList{QStringLiteral("ADI:İsim:150"), QStringLiteral("ODANO:ODANO:64")}));
}

TEST_F(ClassicGridFormTest, TheStartSettingsReplaceTheRowLimitForLaterForms)
{
    IniFile settings(programFile(QStringLiteral("FKISILER.Ini")));
    // Writes a start row limit of 3 in the Max section of the settings file.
    settings.setValue(QStringLiteral("Max"), QStringLiteral("Açılırken Max Kayıt"), QStringLiteral("3"));
    ASSERT_TRUE(settings.save());
    // A form whose settings row is made now takes the new limit as its own.
    exec(QStringLiteral("DELETE FROM FORMLAR"));
    openForm();
    // The new limit cuts the list to three and also becomes the limit held in sdm().
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(sdm().StdRecordCount, QStringLiteral("3"));
    // The size key is written with its default.
    IniFile written(programFile(QStringLiteral("FKISILER.Ini")));
    ASSERT_TRUE(written.load());
    // The start size key is added with the value 1.
    EXPECT_EQ(written.value(QStringLiteral("Gorunum"), QStringLiteral("Ilk Form Buyuklugu (1:Normal,2:Max)")), QStringLiteral("1"));
}

TEST_F(ClassicGridFormTest, TheButtonRowsReplaceTheBarsAndRunTheFormFromTheKeyboard)
{
    // KAYITSAYFASIAKTIF=1 on this form's row makes the form show button rows in place of the bars.
    exec(QStringLiteral("UPDATE FORMLAR SET KAYITSAYFASIAKTIF=1 WHERE FORMADI='FKISILERADO'"));
    openForm();
    EXPECT_FALSE(form->BMBarSmlStd->isVisible());
    EXPECT_FALSE(form->BMBarDBNav->isVisible());
    // Alt mnemonics only reach an active window.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const int before = count(QStringLiteral("KISILER"));

    // Alt+E is "&Ekle" of the list row; Alt+K "&Kaydet" of the record row.
    pressAlt(Qt::Key_E);
    ASSERT_EQ(form->currentPage(), forms::FormPage::Record);
    ASSERT_EQ(form->listDataSet().state(), data::DataSetState::Insert);
    auto* save = form->findChild<QPushButton*>(QStringLiteral("BtnKaydet"));
    // Inserting a row turns the save button on.
    EXPECT_TRUE(save->isEnabled());
    form->listDataSet().fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("YENI KISI"));
    pressAlt(Qt::Key_K);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Browse);
    EXPECT_EQ(count(QStringLiteral("KISILER")), before + 1);
    // A button follows its action: with nothing to save "&Kaydet" is off.
    EXPECT_FALSE(save->isEnabled());

    // Saved, the list is back; "&Yenile" edits the row and "&Vazgeç" drops the change after its question.
    ASSERT_EQ(form->currentPage(), forms::FormPage::List);
    pressAlt(Qt::Key_Y);
    ASSERT_EQ(form->currentPage(), forms::FormPage::Record);
    ASSERT_EQ(form->listDataSet().state(), data::DataSetState::Edit);
    form->listDataSet().fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("DEGISTI"));
    // Queues a yes for the question Vazgeç asks before it drops the change.
    user.answerConfirm(true);
    pressAlt(Qt::Key_V);
    EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Browse);
    // No row holds the edited name, so the change was dropped.
    EXPECT_EQ(count(QStringLiteral("KISILER"), QStringLiteral("ADI='DEGISTI'")), 0);
}

TEST_F(ClassicGridFormTest, ColumnsTakeTheClassicLookAndTheSortedTitleItsColour)
{
    const grid::GridTableView& list = form->listView();
    for (const char* name : {"ID", "ADI", "TARIH"}) {
        const grid::ColumnLook look = list.columnLook(QString::fromLatin1(name));
        EXPECT_TRUE(look.titleBold) << name;
        // Each of the three titles is bold, with white text on the same background.
        EXPECT_EQ(look.titleBackground, QColor(0x80, 0x00, 0x00)) << name;
        EXPECT_EQ(look.titleForeground, QColor(Qt::white)) << name;
    }
    // The integer ID title is right aligned and the ADI title is not; TARIH gets a date edit mask.
    EXPECT_TRUE(list.columnLook(QStringLiteral("ID")).titleRightAligned);
    EXPECT_FALSE(list.columnLook(QStringLiteral("ADI")).titleRightAligned);
    EXPECT_EQ(list.columnLook(QStringLiteral("TARIH")).editMask, QStringLiteral("99.99.0000;_"));
    EXPECT_TRUE(list.columnLook(QStringLiteral("ADI")).editMask.isEmpty());

    // Clicking a title sorts the list by that column.
    grid::GridHeader& header = form->listView().header();
    // ADI is the second column, logical index 1.
    const int adi = 1;
    // The click lands 10 px into the section and a quarter of the way down, inside ADI's title.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(adi) + 10, header.height() / 4));
    EXPECT_TRUE(form->listDataSet().commandText().endsWith(QStringLiteral("ORDER BY ADI")))
        << form->listDataSet().commandText().toStdString();
    // Its title is painted in the sort colour; the others stay maroon.
    const QImage titles = header.grab().toImage();
    // Samples a pixel 3 px in from the section's left and 3 px down, inside its title.
    const auto titleColour = [&](int logical) { return titles.pixelColor(header.sectionViewportPosition(logical) + 3, 3); };
    EXPECT_EQ(titleColour(adi), QColor(0xFF, 0xFF, 0xBB));
    EXPECT_EQ(titleColour(0), QColor(0x80, 0x00, 0x00));
}

// A picture for a person to look at, written only when KB_FORMS_SCREENSHOTS names a folder.
TEST_F(ClassicGridFormTest, PictureWithTheLayoutAndTheDateFilter)
{
    const QString folder = qEnvironmentVariable("KB_FORMS_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "KB_FORMS_SCREENSHOTS is not set";
    // Five captioned columns with the date filter on.
    writeLayout(QStringLiteral("[Genel]\r\nTarih Filitresi Aktif=1\r\n[Alanlar]\r\nID=No,50\r\nADI=Adı Soyadı,160\r\n"
                               "ODANO=Oda,60\r\nTARIH=Tarih,110\r\nTUTAR=Tutar,90\r\n"));
    openForm();
    form->resize(760, 420);
    form->datePicker()->setDate(QDate(2026, 3, 5));
    // setText puts text in the ODANO box for the picture without pressing Return.
    form->filterBox(QStringLiteral("ODANO"))->setText(QStringLiteral("10"));
    // Lets the form lay out and paint before grab().
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(QStringLiteral("forms-classic.png"));
    // save returns false when the file cannot be written, and the failure then shows the path.
    EXPECT_TRUE(form->grab().save(path)) << path.toStdString();
}

} // namespace
} // namespace kb::test
