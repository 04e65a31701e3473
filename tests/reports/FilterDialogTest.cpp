/*
 * Drives the report filter dialog the way a user would, against three sales rows, and checks what
 * each output path receives. The fixture writes a text report file and installs a ScreenHost that
 * keeps the report screen's lines. Each test calls open() before touching any widget. Tests type
 * into the focused widget, click Raporla to run, and read the result from host.screens, from the
 * files the user stub opened, or from the report file on disk. A subclass adds a local FTP server
 * for the update and upload buttons. The last test reaches the dialog through the menu script
 * instead.
 */
#include "../comms/FtpServer.h"
#include "ReportFixture.h"
#include "ZipMember.h"

#include "banded/DefaultDesign.h"
#include "banded/FastReportRuns.h"
#include "banded/Fr3File.h"
#include "banded/TFFastReport3.h"
#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "data/RegionalFormats.h"
#include "menus/MenuCommands.h"
#include "reportdesign/TFRaporTas.h"
#include "reports/FilterValueStepping.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportTexts.h"
#include "reports/ReportWindowsSetup.h"
#include "reports/TFFilitre.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportHost.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>

namespace kb::test {
namespace {

// Keeps the report screen's lines instead of showing the report window; the
// other outputs are the program's own.
class ScreenHost : public TextReportHost {
public:
    // Each run appends one screen, so tests count runs with host.screens.size().
    void showScreen(const QString&, const QStringList& lines) override { screens << lines; }
    // Passes the banded kind on to the program's runner, so a test that swaps the banded view
    // still sees the preview.
    void runFastReport(const QString& designName, data::DataSet* detail) override { banded::RunFastReport(designName, detail); }
    QList<QStringList> screens;
};

// Each test starts with the same three rows and the same SATIS.RPR file, and gets a fresh dialog
// from open().
class FilterDialogTest : public ReportTest {
protected:
    FilterDialogTest()
    {
        setTextReportHost(&host);
        // The three rows pair K1/Elma, K2/Armut and K3/Ayva, so a screen that holds some of these
        // names shows which rows a filter kept.
        addSale(QStringLiteral("K1"), QStringLiteral("A"), {}, QStringLiteral("Elma"), 1, 10, 1);
        addSale(QStringLiteral("K2"), QStringLiteral("A"), {}, QStringLiteral("Armut"), 2, 20, 2);
        addSale(QStringLiteral("K3"), QStringLiteral("A"), {}, QStringLiteral("Ayva"), 3, 30, 3);
        withoutRowCountLine();
        // The report file holds these lines in order: the statement, the output-kind line, the
        // title shown in Panel1, and the detail template in braces. The kind line selects the
        // OutputKinds button: " 0" gives id 0, and "7" in FAST.RPR gives id 7.
        writeReport(QStringLiteral("SATIS.RPR"), {QStringLiteral("SELECT KODU, ADI, ADET FROM SATIS WHERE ADET>0 ORDER BY SIRA"),
                                                  QStringLiteral(" 0"), QStringLiteral("      SATIŞ LİSTESİ"),
                                                  QStringLiteral("{[KODU ] [ADI      ] [+ADET]}")});
    }
    // Clears the global host, dialog and menu hook, so a later test never reaches this fixture's
    // host or a destroyed dialog.
    ~FilterDialogTest() override
    {
        setTextReportHost(nullptr);
        setQueryReportDialog(nullptr);
        menus::menuScriptHooks().runQueryReport = nullptr;
    }

    void writeReport(const QString& name, const QStringList& lines)
    {
        // A fresh program folder may have no RPR folder, and the write would fail without it.
        QDir().mkpath(programFile(QStringLiteral("RPR")));
        ASSERT_TRUE(reports::WriteTextLines(programFile(QStringLiteral("RPR/") + name), lines));
    }

    // Building a new dialog destroys any dialog that an earlier call opened, so within one test
    // only the latest dialog is live.
    TFFilitre& open(const QString& name = QStringLiteral("SATIS.RPR"))
    {
        dialog = std::make_unique<TFFilitre>(name);
        EXPECT_TRUE(dialog->prepare());
        dialog->show();
        // The dialog must be the active window, or QApplication::focusWidget() is not one of its
        // boxes and type() and press() send their keys nowhere.
        QApplication::setActiveWindow(dialog.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        return *dialog;
    }

    // Types into the focused box as a person would.
    void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Text cells may sit in either part of the workbook, so both parts are joined. A missing part
    // adds nothing.
    QString sheetText(const QString& path)
    {
        return QString::fromUtf8(ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")).value_or(QByteArray())
                                 + ZipMember(path, QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray()));
    }

    ScreenHost host;
    std::unique_ptr<TFFilitre> dialog;
};

TEST_F(FilterDialogTest, PreparingShowsTheTitleTheFieldsTheKindAndTheFile)
{
    TFFilitre& d = open();
    EXPECT_EQ(d.Panel1->text(), QStringLiteral("SATIŞ LİSTESİ"));
    const QStringList offered = {QString(), QStringLiteral("KODU"), QStringLiteral("ADI"), QStringLiteral("ADET")};
    // Each of the four boxes offers an empty entry first, then the statement's columns in SELECT
    // order.
    for (QComboBox* box : {d.TableCB[0], d.TableCB[6], d.OrderByEdit, d.GruplaE}) {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        EXPECT_EQ(items, offered) << box->objectName().toStdString();
    }
    EXPECT_EQ(d.OutputKinds->checkedId(), 0);
    EXPECT_EQ(d.ESS->text(), QStringLiteral("75"));
    EXPECT_EQ(QApplication::focusWidget(), d.TableCB[0]);
    // The design button appears only for the banded kind, and this report uses kind 0.
    EXPECT_FALSE(d.BDizayn->isVisible());
    EXPECT_EQ(d.PageControl->currentIndex(), 0);
    EXPECT_EQ(d.NRaporAdi->text(), programFile(QStringLiteral("RPR/SATIS.RPR")));
    EXPECT_TRUE(d.MMTasarim->toPlainText().startsWith(QStringLiteral("SELECT KODU, ADI, ADET FROM SATIS")));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Sorgu"));

    // The extra-conditions group opens the report designer on the report file.
    QString designed;
    // The designer runs statements: it asks the design password first.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Rapor Tasarıma Giriş Şifresi"), QStringLiteral("55"));
    // The wrong password comes first, so this click must not open the designer, and designed stays
    // empty.
    user.answerText(QStringLiteral("54"));
    QTest::mouseClick(d.EkWhereGroup, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_TRUE(designed.isEmpty());
    // The designer is modal, so this check runs from a zero timer that fires inside its event
    // loop. reject() closes the designer and lets mouseClick return.
    QTimer::singleShot(0, qApp, [&designed] {
        auto* designer = qobject_cast<reports::TFRaporTas*>(QApplication::activeModalWidget());
        ASSERT_NE(designer, nullptr);
        designed = designer->MM->toPlainText();
        designer->reject();
    });
    // Answers are queued before the click: first the password, then the confirmation asked when
    // the designer closes.
    user.answerText(QStringLiteral("55"));
    user.answerConfirm(true);  // closing the designer asks
    QTest::mouseClick(d.EkWhereGroup, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_TRUE(designed.startsWith(QStringLiteral("SELECT KODU, ADI, ADET FROM SATIS"))) << designed.toStdString();
}

TEST_F(FilterDialogTest, ARangeTypedWithTheKeyboardGoesToTheReportScreen)
{
    TFFilitre& d = open();
    // The focus starts on the first field box, so Down moves from the empty entry to KODU, and
    // Return moves on to the value box.
    press(Qt::Key_Down);  // the first field box offers KODU after the empty entry
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.EDeger[0]);
    type(QStringLiteral("K1"));
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d.EDegerS[0]);
    type(QStringLiteral("K2"));
    QTest::mouseClick(d.Raporla, Qt::LeftButton);

    ASSERT_EQ(host.screens.size(), 1) << user.texts().join(u'|').toStdString();
    const QString screen = host.screens[0].join(QLatin1Char('\n'));
    // The range K1..K2 keeps Elma and Armut and drops Ayva.
    EXPECT_TRUE(screen.contains(QLatin1String("Elma")) && screen.contains(QLatin1String("Armut"))) << screen.toStdString();
    EXPECT_FALSE(screen.contains(QLatin1String("Ayva"))) << screen.toStdString();
    EXPECT_TRUE(screen.contains(QStringLiteral("Koşullar : KODU: K1 .. K2,"))) << screen.toStdString();
    EXPECT_TRUE(d.isVisible()) << "the dialog stays for another run";
    // Screenshots are taken only when KB_SHOT_DIR is set. The page is set back to 0 afterwards, so
    // the Escape below still closes the dialog.
    if (const QString shots = qEnvironmentVariable("KB_SHOT_DIR"); !shots.isEmpty()) {
        d.OrderByEdit->setCurrentText(QStringLiteral("ADI"));
        d.GruplaE->setCurrentText(QStringLiteral("KODU"));
        d.EkWhere->setText(QStringLiteral("AND ADET>0"));
        d.grab().save(QDir(shots).filePath(QStringLiteral("filter-dialog.png")));
        d.PageControl->setCurrentIndex(1);
        d.resize(900, 500);
        d.grab().save(QDir(shots).filePath(QStringLiteral("filter-dialog-design.png")));
        d.PageControl->setCurrentIndex(0);
    }

    // Escape closes the dialog and clears the conditions text and the filter that the run left
    // behind.
    press(Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(ReportConditionsText.isEmpty());
    EXPECT_TRUE(QueryFilterCondition.isEmpty());
}

TEST_F(FilterDialogTest, TheSpreadsheetOutputHasTheFilteredRows)
{
    TFFilitre& d = open();
    // Only the first value is given. The sheet then holds K2 and K3 but not K1, so a lone value
    // acts as a lower bound.
    d.TableCB[0]->setCurrentText(QStringLiteral("KODU"));
    d.EDeger[0]->setText(QStringLiteral("K2"));
    // Button 2 is the spreadsheet kind. Its workbook is passed to the user stub's opener instead
    // of the screen.
    QTest::mouseClick(d.OutputKinds->button(2), Qt::LeftButton);
    QTest::mouseClick(d.Raporla, Qt::LeftButton);

    ASSERT_EQ(user.openedFiles().size(), 1) << user.texts().join(u'|').toStdString();
    const QString sheet = sheetText(user.openedFiles().first());
    EXPECT_TRUE(sheet.contains(QLatin1String("Armut")) && sheet.contains(QLatin1String("Ayva"))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QLatin1String("Elma"))) << sheet.toStdString();
}

TEST_F(FilterDialogTest, AnInvalidExtraConditionShowsTheServersErrorAndTheDialogStays)
{
    TFFilitre& d = open();
    d.TableCB[0]->setCurrentText(QStringLiteral("KODU"));
    d.EDeger[0]->setText(QStringLiteral("K1"));
    // This text has no joining AND, so the server rejects the statement. The error is shown,
    // nothing reaches the screen and the dialog stays open.
    d.EkWhere->setText(QStringLiteral("KODU LIKE 'K*'"));
    QTest::mouseClick(d.Raporla, Qt::LeftButton);
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(user.texts(MessageKind::Error).first().contains(QLatin1String("Incorrect syntax near 'KODU'")));
    EXPECT_TRUE(host.screens.isEmpty());
    EXPECT_TRUE(d.isVisible());

    // The dialog is still usable after the error, and the corrected condition runs.
    d.EkWhere->setText(QStringLiteral("AND ADI LIKE 'A*'"));
    QTest::mouseClick(d.Raporla, Qt::LeftButton);
    ASSERT_EQ(host.screens.size(), 1) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(host.screens[0].join(QLatin1Char('\n')).contains(QLatin1String("Armut")));
}

TEST_F(FilterDialogTest, ValuesStepWithTheArrowKeys)
{
    // The table exists before open() so the statement can be prepared. Its row is added only
    // afterwards.
    exec(QStringLiteral("CREATE TABLE HAREKET (TARIH datetime, KODU nvarchar(10), ADI nvarchar(20))"));
    // YOK appears in the template but not in the statement, which lets the test reach a look-up
    // that fails.
    writeReport(QStringLiteral("HAREKET.RPR"), {QStringLiteral("SELECT H.TARIH, S.KODU AS KOD, S.ADI FROM SATIS S, HAREKET H WHERE 1=1"),
                                                QStringLiteral("0"), QStringLiteral("{[TARIH:D  ] [KOD ] [ADI    ] [YOK ]}")});
    TFFilitre& d = open(QStringLiteral("HAREKET.RPR"));
    exec(QStringLiteral("INSERT INTO HAREKET VALUES ('01.01.2026', 'X', 'Y')"));

    d.TableCB[0]->setCurrentText(QStringLiteral("TARIH"));
    d.EDeger[0]->setFocus();
    const QDate today = QDate::currentDate();
    // The first Down on an empty date box gives today. Each further Down adds one day, and each Up
    // takes one away: today+1 followed by two Ups gives today-1.
    press(Qt::Key_Down);
    EXPECT_EQ(d.EDeger[0]->text(), ShortDateText(today));
    press(Qt::Key_Down);
    EXPECT_EQ(d.EDeger[0]->text(), ShortDateText(today.addDays(1)));
    // The name box beside the value shows the date followed by its day name.
    EXPECT_EQ(d.EDegerAdi[0]->text(), ShortDateText(today.addDays(1)) + QLatin1Char(' ') + reports::DayName(today.addDays(1)));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    EXPECT_EQ(d.EDeger[0]->text(), ShortDateText(today.addDays(-1)));
    // Left only moves the cursor and keeps the name. Backspace edits the value, which clears the
    // name.
    press(Qt::Key_Left);
    EXPECT_FALSE(d.EDegerAdi[0]->text().isEmpty());
    press(Qt::Key_Backspace);
    EXPECT_TRUE(d.EDegerAdi[0]->text().isEmpty());

    d.TableCB[1]->setCurrentText(QStringLiteral("KOD"));
    d.EDegerS[1]->setFocus();
    // Down on a code box steps through the KOD values in order, and the name box shows that row's
    // ADI.
    press(Qt::Key_Down);
    EXPECT_EQ(d.EDegerS[1]->text(), QStringLiteral("K1"));
    EXPECT_EQ(d.EDegerSAdi[1]->text(), QStringLiteral("Elma"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(d.EDegerS[1]->text(), QStringLiteral("K3"));
    press(Qt::Key_Down);  // nothing after the last one
    EXPECT_EQ(d.EDegerS[1]->text(), QStringLiteral("K3"));
    press(Qt::Key_Up);
    EXPECT_EQ(d.EDegerS[1]->text(), QStringLiteral("K2"));
    EXPECT_EQ(d.EDegerSAdi[1]->text(), QStringLiteral("Armut"));
    d.TableCB[2]->setCurrentText(QStringLiteral("YOK"));  // printed by the template, missing from the statement
    d.EDeger[2]->setFocus();
    // A look-up on a column the statement lacks leaves the value empty and shows no message.
    press(Qt::Key_Down);
    EXPECT_EQ(d.EDeger[2]->text(), QString());
    EXPECT_TRUE(user.texts().isEmpty()) << "a failing look-up is not shown: " << user.texts().join(u'|').toStdString();

    // The copy button copies the first value into the second box, so with an empty first value
    // nothing changes. After a copy the focus moves to the second box.
    d.BtnCopy[1]->click();
    EXPECT_EQ(d.EDeger[1]->text(), QString());
    d.EDeger[1]->setText(QStringLiteral("K1"));
    d.BtnCopy[1]->click();
    EXPECT_EQ(d.EDegerS[1]->text(), QStringLiteral("K1"));
    EXPECT_EQ(QApplication::focusWidget(), d.EDegerS[1]);
}

TEST_F(FilterDialogTest, ABranchLoginHasItsBranchRowLocked)
{
    // SUBEID aliases ADET, so the login branch 3 matches only K3. The dialog places SUBEID in the
    // first row with both bounds locked at 3, and the focus starts on the second row.
    sdm().LoginBranchId = QStringLiteral("3");
    writeReport(QStringLiteral("SUBE.RPR"), {QStringLiteral("SELECT KODU, ADET AS SUBEID FROM SATIS WHERE 1=1"), QStringLiteral("0"),
                                             QStringLiteral("{[KODU ] [SUBEID]}")});
    TFFilitre& d = open(QStringLiteral("SUBE.RPR"));
    EXPECT_EQ(d.TableCB[0]->currentText(), QStringLiteral("SUBEID"));
    EXPECT_EQ(d.EDeger[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(d.EDegerS[0]->text(), QStringLiteral("3"));
    EXPECT_FALSE(d.TableCB[0]->isEnabled() || d.EDeger[0]->isEnabled() || d.EDegerS[0]->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), d.TableCB[1]);
    QTest::mouseClick(d.Raporla, Qt::LeftButton);
    ASSERT_EQ(host.screens.size(), 1) << user.texts().join(u'|').toStdString();
    const QString screen = host.screens[0].join(QLatin1Char('\n'));
    EXPECT_TRUE(screen.contains(QLatin1String("K3")) && !screen.contains(QLatin1String("K2"))) << screen.toStdString();
}

TEST_F(FilterDialogTest, TheDesignPageIsBehindThePasswordAndSavesTheFile)
{
    // The report system is password-protected, and user level 6 may open the design page but not
    // change the statement.
    SetParam(QStringLiteral("Yetkilendirme"), QStringLiteral("Raporlama Sistemi Sifreli"), QStringLiteral("1"));
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("9876"));
    sdm().UserLevel = 6;
    TFFilitre& d = open();
    // A wrong password sends the page back to 0 and shows the error.
    user.answerText(QStringLiteral("1111"));
    d.PageControl->setCurrentIndex(1);
    EXPECT_EQ(d.PageControl->currentIndex(), 0);
    EXPECT_TRUE(user.texts(MessageKind::Error).contains(QStringLiteral("Yetkili Değilsiniz. Bu Modulu Kullanamazsınız...")));

    user.answerText(QStringLiteral("9876"));
    d.PageControl->setCurrentIndex(1);
    ASSERT_EQ(d.PageControl->currentIndex(), 1);
    // On the design page, Raporla becomes the save button and the window title becomes the file
    // name.
    EXPECT_EQ(d.Raporla->text(), QStringLiteral("Kayde&t"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("SATIS.RPR"));
    EXPECT_TRUE(d.cb1->isVisible());

    QString text = d.MMTasarim->toPlainText();
    // The kind line " 0" is replaced with "3" to see whether the save writes it.
    text.replace(QStringLiteral("\n 0\n"), QStringLiteral("\n3\n"));
    d.MMTasarim->setPlainText(text);
    // The statement runs as written: only the level that may give statements changes it.
    EXPECT_TRUE(d.MMTasarim->isReadOnly());
    QTest::mouseClick(d.Raporla, Qt::LeftButton);
    EXPECT_EQ(user.texts(MessageKind::Error).last(), QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    // Level 7 may edit. The page is left and reopened so the new level takes effect, which asks
    // for the password again.
    sdm().UserLevel = 7;
    d.PageControl->setCurrentIndex(0);
    user.answerText(QStringLiteral("9876"));
    d.PageControl->setCurrentIndex(1);
    EXPECT_FALSE(d.MMTasarim->isReadOnly());
    d.MMTasarim->setPlainText(text);
    // Escape goes to the editor and does not close the dialog.
    QTest::keyClick(d.MMTasarim, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible()) << "Escape belongs to the editor";
    // If the save confirmation is declined, the file keeps " 0".
    user.answerConfirm(false);
    QTest::mouseClick(d.Raporla, Qt::LeftButton);
    EXPECT_EQ(reports::ReadTextLines(programFile(QStringLiteral("RPR/SATIS.RPR")))->value(1), QStringLiteral(" 0"));

    // An accepted save writes the kind line, returns to page 0 and selects the kind it wrote, 3.
    user.answerConfirm(true);
    QTest::mouseClick(d.Raporla, Qt::LeftButton);
    EXPECT_EQ(reports::ReadTextLines(programFile(QStringLiteral("RPR/SATIS.RPR")))->value(1), QStringLiteral("3"));
    EXPECT_TRUE(user.texts(MessageKind::Info).contains(QStringLiteral("Yaptığınız Değişiklikler Kaydedildi.")));
    EXPECT_EQ(d.PageControl->currentIndex(), 0);
    EXPECT_EQ(d.Raporla->text(), QStringLiteral("&Raporla"));
    EXPECT_EQ(d.OutputKinds->checkedId(), 3);
}

TEST_F(FilterDialogTest, AddingToTheMenuAppendsTheTitleAndTheFile)
{
    sdm().MenuFile = programFile(QStringLiteral("MNU/KAT.MNU"));
    TFFilitre& d = open();
    // When the confirmation is declined, no menu file is created.
    user.answerConfirm(false);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(sdm().MenuFile));
    user.answerConfirm(true);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    // The second accepted click appends the same line again, so the file ends with two identical
    // lines and two notices.
    user.answerConfirm(true);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(reports::ReadTextLines(sdm().MenuFile),
              QStringList(2, QStringLiteral("SATIŞ LİSTESİ=SATIS.RPR")));
    EXPECT_EQ(user.texts(MessageKind::Info).count(QStringLiteral("Seçtiğiniz Rapor Raporlar Menüsüne Eklendi.")), 2);
}

// The banded report's preview and designer, recorded.
class DesignView : public banded::FastReportView {
public:
    // Every question is counted, so the test can check that a run from the dialog never asks one.
    banded::ReportQuestion askRun() override
    {
        ++questions;
        return banded::ReportQuestion::Show;
    }
    // Only file names are kept, so the checks do not depend on the program folder.
    void preview(banded::TFFastReport3& host) override { previews << QFileInfo(host.fileName).fileName(); }
    void design(banded::TFFastReport3& host) override { designs << QFileInfo(host.fileName).fileName(); }
    QStringList previews;
    QStringList designs;
    int questions = 0;
};

TEST_F(FilterDialogTest, TheFastReport3KindRunsAndDesignsItsDesign)
{
    // Kind 7 is the banded report. Its design file is written under FR3 with the same base name,
    // so the run has something to preview.
    writeReport(QStringLiteral("FAST.RPR"), {QStringLiteral("SELECT KODU FROM SATIS WHERE 1=1"), QStringLiteral("7"), QStringLiteral("{[KODU]}")});
    QDir().mkpath(programFile(QStringLiteral("FR3")));
    banded::SaveDesignFile(banded::DefaultDesign(), programFile(QStringLiteral("FR3/FAST.FR3")));
    DesignView view;
    banded::setFastReportView(&view);
    // The guard puts the global view back even when an assertion returns early.
    const auto restore = qScopeGuard([] { banded::setFastReportView(nullptr); });
    // At level 5 the design button stays hidden, for this kind and for the text kind alike. At
    // level 6 it appears only for kind 7.
    sdm().UserLevel = 5;
    EXPECT_FALSE(open(QStringLiteral("FAST.RPR")).BDizayn->isVisible());
    EXPECT_FALSE(open().BDizayn->isVisible());
    sdm().UserLevel = 6;
    TFFilitre& d = open(QStringLiteral("FAST.RPR"));
    ASSERT_TRUE(d.BDizayn->isVisible());
    EXPECT_EQ(d.OutputKinds->checkedId(), 7);

    // The flag is set as it is while the dialog is open, and the run then previews without asking.
    QueryFilterDialogOpen = true;  // as while TFFilitre::open shows it
    QTest::mouseClick(d.Raporla, Qt::LeftButton);
    QueryFilterDialogOpen = false;
    EXPECT_EQ(view.previews, QStringList{QStringLiteral("FAST.FR3")}) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(view.questions, 0);

    // The design password is checked before the designer opens, so the wrong answer records no
    // design.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("FR Rapor Tasarım"), QStringLiteral("4321"));
    user.answerText(QStringLiteral("1111"));
    QTest::mouseClick(d.BDizayn, Qt::LeftButton);
    EXPECT_TRUE(view.designs.isEmpty());
    user.answerText(QStringLiteral("4321"));
    QTest::mouseClick(d.BDizayn, Qt::LeftButton);
    EXPECT_EQ(view.designs, QStringList{QStringLiteral("FAST.FR3")}) << user.texts().join(u'|').toStdString();
}

TEST_F(FilterDialogTest, AStockCountStartsAtTheBranchsLastCount)
{
    // Branch 2 has two counts and branch 3 has a later one. With login branch 2, the dialog puts
    // TARIH in the second row, and both bounds are the later of branch 2's two dates, not branch
    // 3's.
    exec(QStringLiteral("CREATE TABLE SAYIM2 (SUBEID int, TARIH datetime)"));
    exec(QStringLiteral("INSERT INTO SAYIM2 VALUES (2, '03.01.2026'), (2, '03.15.2026'), (3, '04.20.2026')"));
    sdm().LoginBranchId = QStringLiteral("2");
    writeReport(QStringLiteral("SAYIM.RPR"), {QStringLiteral("SELECT * FROM QKVR_SAYIM2 WHERE 1=1"), QStringLiteral("0"),
                                              QStringLiteral("{[STOKKODU ] [TARIH:D   ] [MIKTAR]}")});
    TFFilitre& d = open(QStringLiteral("SAYIM.RPR"));
    EXPECT_EQ(d.TableCB[1]->currentText(), QStringLiteral("TARIH"));
    EXPECT_EQ(d.EDeger[1]->text(), ShortDateText(QDate(2026, 3, 15)));
    EXPECT_EQ(d.EDegerS[1]->text(), ShortDateText(QDate(2026, 3, 15)));
}

// The report file exchanged with the update server.
class FilterDialogFtpTest : public FilterDialogTest {
protected:
    // Without a working server the tests are skipped, not failed. The password and upload code go
    // into Defaults.Ini, while the host and user name go into the parameters.
    void SetUp() override
    {
        if (!server.ready())
            GTEST_SKIP() << "no FTP server could be started here (python3-pyftpdlib): " << server.error().toStdString();
        IniFile ini(programFile(QStringLiteral("Defaults.Ini")));
        ini.load();
        ini.setValue(QStringLiteral("FTP Params"), QStringLiteral("Password"), QStringLiteral("Zv4k8r"));
        ini.setValue(QStringLiteral("FTP Params"), QStringLiteral("Upload Code"), QStringLiteral("2468"));
        ASSERT_TRUE(ini.save());
        SetParam(QStringLiteral("ftp params"), QStringLiteral("host"), server.host());
        SetParam(QStringLiteral("ftp params"), QStringLiteral("username"), QStringLiteral("zenvaro"));
    }

    // The server accepts the same user and password that SetUp writes for the program.
    FtpServer server{QStringLiteral("zenvaro"), QStringLiteral("Zv4k8r")};
};

TEST_F(FilterDialogFtpTest, UpdateFetchesTheReportAndUploadNeedsTheCode)
{
    TFFilitre& d = open();
    // The server's copy differs from the local one by its column list, so the editor shows which
    // file is loaded.
    server.put(QStringLiteral("Zenvaro/Zenvaro/RPR/SATIS.RPR"), "SELECT KODU FROM SATIS\r\n0\r\nYENI LISTE\r\n{[KODU]}\r\n");
    server.put(QStringLiteral("Zenvaro/Zenvaro/FR3/SATIS.FR3"), "design");
    // If the first question is declined, the local file stays in the editor.
    user.answerConfirm(false);
    QTest::mouseClick(d.BtnGuncelle, Qt::LeftButton);
    EXPECT_TRUE(d.MMTasarim->toPlainText().startsWith(QStringLiteral("SELECT KODU, ADI")));
    user.answerConfirm(true);  // "Dosya ... güncellenecek"
    user.answerConfirm(true);  // the transfer's own question
    QTest::mouseClick(d.BtnGuncelle, Qt::LeftButton);
    EXPECT_TRUE(user.texts(MessageKind::Question).contains(QStringLiteral("Dosya Vosku Bilişim sitesinden güncellenecek. Emin misiniz?")));
    // The server's CRLF lines reach the editor as plain newlines, and the design file is fetched
    // alongside the report.
    EXPECT_TRUE(d.MMTasarim->toPlainText().startsWith(QStringLiteral("SELECT KODU FROM SATIS\n"))) << d.MMTasarim->toPlainText().toStdString();
    EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("FR3/SATIS.FR3"))));

    // The server copies are removed so that an upload can be observed.
    QFile::remove(server.path(QStringLiteral("Zenvaro/Zenvaro/RPR/SATIS.RPR")));
    QFile::remove(server.path(QStringLiteral("Zenvaro/Zenvaro/FR3/SATIS.FR3")));
    // A wrong code uploads nothing.
    user.answerText(QStringLiteral("1357"));
    QTest::mouseClick(d.BtnUpload, Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(server.path(QStringLiteral("Zenvaro/Zenvaro/RPR/SATIS.RPR"))));
    user.answerText(QStringLiteral("2468"));
    user.answerConfirm(true);
    QTest::mouseClick(d.BtnUpload, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(server.path(QStringLiteral("Zenvaro/Zenvaro/RPR/SATIS.RPR")))) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(server.path(QStringLiteral("Zenvaro/Zenvaro/FR3/SATIS.FR3"))));
    // The upload code never appears in any message shown to the user.
    EXPECT_FALSE(user.texts().join(u'|').contains(QLatin1String("2468")));
}

TEST_F(FilterDialogTest, TheMenuCommandRaporHazirlaReachesTheDialog)
{
    // The host is set again after InstallReportWindows, so the run's screen is recorded here.
    InstallReportWindows();
    setTextReportHost(&host);
    // Automatic updating is turned off, so opening the report does not contact a server.
    SetParam(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("0"));
    QString shownTitle;
    bool flagged = false;
    // The dialog is modal, so the timer acts inside its loop. It records the flag, runs K3 and
    // then cancels, which lets RunMenuScript return.
    QTimer::singleShot(0, qApp, [&shownTitle, &flagged] {
        if (auto* shown = qobject_cast<TFFilitre*>(QApplication::activeModalWidget())) {
            shownTitle = shown->Panel1->text();
            flagged = QueryFilterDialogOpen;
            shown->TableCB[0]->setCurrentText(QStringLiteral("KODU"));
            shown->EDeger[0]->setText(QStringLiteral("K3"));
            QTest::mouseClick(shown->Raporla, Qt::LeftButton);
            QTest::mouseClick(shown->Vazgec, Qt::LeftButton);
        }
    });
    menus::RunMenuScript(QStringLiteral("RaporHazirla('SATIS.RPR');"));
    EXPECT_EQ(shownTitle, QStringLiteral("SATIŞ LİSTESİ"));
    EXPECT_TRUE(flagged);
    // The open flag is true only while the dialog is shown.
    EXPECT_FALSE(QueryFilterDialogOpen);
    ASSERT_EQ(host.screens.size(), 1) << user.texts().join(u'|').toStdString();
    EXPECT_TRUE(host.screens[0].join(QLatin1Char('\n')).contains(QLatin1String("Ayva")));
    EXPECT_FALSE(host.screens[0].join(QLatin1Char('\n')).contains(QLatin1String("Elma")));
    EXPECT_FALSE(sdm().SqlTraceOn);
}

} // namespace
} // namespace kb::test
