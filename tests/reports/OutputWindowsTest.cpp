/*
 * Tests the windows that show, save and print a finished text report, along with the printer
 * settings dialog, the output-kind and report-question dialogs, the help window and raw printing
 * to a CUPS queue. The fixture swaps TFCikti's static printerSetup and chooseFont hooks so that
 * printing writes a PDF and font choice returns a fixed font, and its destructor puts back the
 * hooks it saved at construction. Modal dialogs are answered from a zero-delay QTimer that runs
 * once the dialog's own event loop has started: it finds the active modal widget and clicks its
 * buttons. Answers to questions and file prompts are queued on user beforehand, and the messages
 * shown are read back from it. The raw-printer tests share one CUPS queue for the whole suite and
 * skip when no scheduler can start.
 */
#include "CupsQueue.h"
#include "ReportFixture.h"

#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "data/Schema.h"
#include "reports/ReportTexts.h"
#include "reports/TFCikti.h"
#include "reports/TFDosCikti.h"
#include "reports/TFHelp.h"
#include "reports/TFLCTuru.h"
#include "reports/TFPrnSetup.h"
#include "reports/TFRSor.h"
#include "reports/TPrnComboBox.h"
#include "reports/TemplateFiles.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>

namespace kb::test {
namespace {

// Section under which every station parameter in these tests is written and read.
const QString kPrinter = QStringLiteral("Printer");

// Eight lines, one of them blank; the double-click line count below relies on the 8, and the save
// test relies on the Turkish letters in the guest names.
QStringList sampleReport()
{
    return {QStringLiteral("               OTEL DOLULUK LİSTESİ"),
            QString(),
            QStringLiteral("Oda  Misafir                  Giriş       Çıkış       Tutar"),
            QStringLiteral("---- ------------------------ ----------- ----------- ----------"),
            QStringLiteral("101  AYŞE YILMAZ              01.12.2026  05.12.2026    1.250,00"),
            QStringLiteral("102  ÇAĞLAR ÖZTÜRK            02.12.2026  04.12.2026      800,00"),
            QStringLiteral("                                                     ----------"),
            QStringLiteral("                                                       2.050,00")};
}

class OutputWindowsTest : public ServicesTest {
protected:
    // The hooks are static, so without restoring them a PDF target or fixed font from one test
    // would carry into every later test.
    ~OutputWindowsTest() override
    {
        TFCikti::printerSetup = savedSetup_;
        TFCikti::chooseFont = savedFont_;
    }

    // The Windows print goes to a PDF file instead of a printer dialog.
    void printToPdf(const QString& path)
    {
        // Path is captured by value because the hook runs later, after printToPdf has returned.
        TFCikti::printerSetup = [path](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            // Starting from portrait means a landscape page in the output can only come from the
            // screen's handling of the width question.
            printer.setPageOrientation(QPageLayout::Portrait);
            return true;
        };
    }

private:
    // Taken when the fixture is built, before any test body replaces the hooks.
    std::function<bool(QPrinter&)> savedSetup_ = TFCikti::printerSetup;
    std::function<std::optional<QFont>(const QFont&, QWidget*)> savedFont_ = TFCikti::chooseFont;
};

TEST_F(OutputWindowsTest, TheReportScreenShowsTheLinesWithItsSettings)
{
    SetStationParam(kPrinter, QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("60"));
    // A size that is not a number, used to check the fallback asserted below.
    SetStationParam(kPrinter, QStringLiteral("Ekran Çıktı Font Büyüklüğü"), QStringLiteral("on"));
    sdm().ScreenOutputLocked = true;
    TFCikti screen(QStringLiteral("DOLULUK.LST"), sampleReport());
    screen.show();
    // Waits for the window to be painted so that the grab below captures real contents.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_EQ(TFCikti::current(), &screen);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("DOLULUK.LST"));
    EXPECT_EQ(screen.lines(), sampleReport());
    EXPECT_EQ(screen.ESS->text(), QStringLiteral("60"));
    EXPECT_EQ(screen.EFB->text(), QStringLiteral("9"));
    EXPECT_EQ(screen.M->font().pointSize(), 9);  // a size that is no number counts as 9
    EXPECT_TRUE(screen.M->isReadOnly());
    EXPECT_TRUE(screen.grab().save(dir.filePath(QStringLiteral("reports-cikti.png"))));

    // On this screen F6 only shows an information message.
    QTest::keyClick(&screen, Qt::Key_F6);
    EXPECT_EQ(user.texts(MessageKind::Info),
              QStringList{QStringLiteral("Filitreleme Ekranindayken Cikti Turu Olarak Excel Seciniz")});
    // Cleared so that the next check sees only the double-click message.
    user.clear();
    // The click lands 4 pixels in from the toolbar's right edge and top; 8 is the length of
    // sampleReport, and 8 lines at the 60 per page set above gives 0 pages.
    QTest::mouseDClick(screen.toolBar, Qt::LeftButton, {}, QPoint(screen.toolBar->width() - 4, 4));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Satir Sayisi:8  Yaklaşık Sayfa Sayısı:0")});
}

TEST_F(OutputWindowsTest, SavingAsksFirstAndWritesTheTurkishCodePage)
{
    // Never shown; key events go straight to the widget.
    TFCikti screen(QStringLiteral("X.LST"), sampleReport());
    // Given without an extension; the saved file gets ".TXT" appended.
    const QString path = dir.filePath(QStringLiteral("Text/liste"));
    user.answerFile(path);
    // With No, the question naming the full file is still asked, but nothing is written.
    user.answerYesNoCancel(YesNoCancel::No);
    QTest::keyClick(&screen, Qt::Key_F1);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".TXT")));
    EXPECT_TRUE(user.texts(MessageKind::Question).contains(path + QStringLiteral(".TXT Kaydedilsin mi ?")));

    user.answerFile(path);
    // With Yes, the file reads back line for line as the sample.
    user.answerYesNoCancel(YesNoCancel::Yes);
    QTest::keyClick(&screen, Qt::Key_F1);
    EXPECT_EQ(reports::ReadTextLines(path + QStringLiteral(".TXT")), sampleReport());
    QFile saved(path + QStringLiteral(".TXT"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Raw bytes: Ş is a single byte here, not a UTF-8 pair.
    EXPECT_TRUE(saved.readAll().contains(QByteArray("101  AY\xde" "E YILMAZ")));
}

TEST_F(OutputWindowsTest, KeysWithAltDoNothing)
{
    TFCikti screen(QStringLiteral("X.LST"), sampleReport());
    // Unlike plain F6, Alt+F6 shows no message at all.
    QTest::keyClick(&screen, Qt::Key_F6, Qt::AltModifier);
    EXPECT_TRUE(user.texts().isEmpty());
}

TEST_F(OutputWindowsTest, AWideReportAsksForLandscapeAndPrintsAsAnswered)
{
    // Twenty lines of 130 letters, a through t; the 130 shows up as the width in the question.
    QStringList wide;
    for (int i = 0; i < 20; ++i)
        wide << QString(130, QLatin1Char('a' + i % 26));
    const QString question = QStringLiteral("130 : Rapor genişliği çok fazla, yatay baskı yapılsın mı ?");
    const struct {
        YesNoCancel answer;
        const char* mediaBox;
    } cases[] = {{YesNoCancel::No, "595.000000 842"}, {YesNoCancel::Yes, "842.000000 595"}};
    for (const auto& c : cases) {
        user.clear();
        // Each answer writes its own file, so the PDF left by one case cannot satisfy the other.
        const QString pdf = dir.filePath(QStringLiteral("print-%1.pdf").arg(int(c.answer)));
        printToPdf(pdf);
        // Built after the hook is set, once per case.
        TFCikti screen(QStringLiteral("GENIS.LST"), wide);
        user.answerYesNoCancel(c.answer);
        QTest::keyClick(&screen, Qt::Key_F4);
        // Exactly one question is asked per print.
        EXPECT_EQ(user.texts(MessageKind::Question), QStringList{question});
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
        const QByteArray bytes = file.readAll();
        // Used only in the failure message, which shows 40 bytes from the media box.
        const qsizetype box = bytes.indexOf("/MediaBox");
        EXPECT_TRUE(bytes.contains(QByteArray("/MediaBox [0 0 ") + c.mediaBox)) << bytes.mid(box, 40).toStdString();
    }
}

TEST_F(OutputWindowsTest, FontChangesAreKeptForTheNextScreen)
{
    // Stands in for a user picking a 12-point DejaVu Sans Mono.
    TFCikti::chooseFont = [](const QFont&, QWidget*) { return std::optional<QFont>(QFont(QStringLiteral("DejaVu Sans Mono"), 12)); };
    {
        // Scoped so the first screen is destroyed before the checks, which shows the choice lives
        // on in the station parameters.
        TFCikti screen(QStringLiteral("X.LST"), sampleReport());
        QTest::keyClick(&screen, Qt::Key_F2);
        EXPECT_EQ(screen.M->font().pointSize(), 12);
    }
    EXPECT_EQ(GetStationParam(kPrinter, QStringLiteral("Ekran Çıktı Font Adı"), QString()), QStringLiteral("DejaVu Sans Mono"));
    // A fresh screen takes the stored font name and size.
    TFCikti next(QStringLiteral("Y.LST"), sampleReport());
    EXPECT_EQ(next.M->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(next.M->font().pointSize(), 12);
}

TEST_F(OutputWindowsTest, SettingsKeepWhatIsLeftEmptyAndRefreshTheOpenScreen)
{
    SetStationParam(kPrinter, QStringLiteral("Windows Çıktısında Satır Sayısı"), QStringLiteral("65"));
    // load() fills the dialog from the parameters set just above.
    TFPrnSetup setup;
    setup.load();
    // Left open while the dialog saves so that its refresh can be checked.
    TFCikti screen(QStringLiteral("X.LST"), sampleReport());
    EXPECT_EQ(setup.WinSatS->currentText(), QStringLiteral("65"));
    // The dialog shows 8 when the size is unset, while the screen falls back to 9 for a size that
    // is no number.
    EXPECT_EQ(setup.WinFontSize->currentText(), QStringLiteral("8"));  // shown when unset
    EXPECT_EQ(setup.DosKoyu->text(), QStringLiteral("027014"));
    // An empty row count keeps the stored 65 on save.
    setup.WinSatS->setCurrentText(QString());
    setup.WinFontSize->setCurrentText(QStringLiteral("11"));
    setup.DosKoyu->clear();
    // Button id 3 becomes ListOutputKind 3.
    setup.StandartCiktiTuru->button(3)->setChecked(true);
    setup.btnKaydet->click();
    EXPECT_EQ(GetStationParam(kPrinter, QStringLiteral("Windows Çıktısında Satır Sayısı"), QString()), QStringLiteral("65"));
    // The "x" default would come back if the key were missing, so the cleared field is stored as
    // an empty value, unlike the row count.
    EXPECT_EQ(GetStationParam(kPrinter, QStringLiteral("DOS Çıktı Koyu Yazı Komutu"), QStringLiteral("x")), QString());
    EXPECT_EQ(sdm().ListOutputKind, 3);
    EXPECT_EQ(screen.EFB->text(), QStringLiteral("11"));
    EXPECT_EQ(setup.result(), QDialog::Accepted);
}

TEST_F(OutputWindowsTest, TheOutputKindDialogSetsTheKindOnlyWhenReporting)
{
    // Kind 2 preselects button 2, which the timer checks.
    sdm().ListOutputKind = 2;
    const struct {
        const char* button;
        int chosen;
        bool result;
        int kindAfter;
    } cases[] = {{"btnKapat", 4, false, 2}, {"btnRaporla", 4, true, 4}};
    for (const auto& c : cases) {
        // Reset each time because the second case changes it.
        sdm().ListOutputKind = 2;
        // Runs once choose() is in its modal loop; capturing c by reference is fine because
        // choose() returns before the loop moves on.
        QTimer::singleShot(0, [&c] {
            auto* dialog = qobject_cast<TFLCTuru*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->CiktiSekli->button(2)->isChecked());
            dialog->CiktiSekli->button(c.chosen)->setChecked(true);
            // Buttons are found by object name, taken from the case.
            dialog->findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
        });
        EXPECT_EQ(TFLCTuru::choose(), c.result) << c.button;
        EXPECT_EQ(sdm().ListOutputKind, c.kindAfter) << c.button;
    }
}

TEST_F(OutputWindowsTest, TheReportQuestionIsOnlyForHighLevels)
{
    // At level 5, ask() returns Show with no timer set to answer a dialog; at level 6 a dialog
    // opens and btnDizayn gives Design.
    sdm().UserLevel = 5;
    EXPECT_EQ(TFRSor::ask(), TFRSor::Show);
    sdm().UserLevel = 6;
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TFRSor*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QStringLiteral("btnDizayn"))->click();
    });
    EXPECT_EQ(TFRSor::ask(), TFRSor::Design);
}

TEST_F(OutputWindowsTest, HelpLoadsTheManualAndAsksBeforeSavingNotes)
{
    // The manual is the form's name in the Help folder, with no extension.
    reports::WriteTextLines(AppFolder(QStringLiteral("Help")) + QStringLiteral("FPrnSetup"), {QStringLiteral("Kılavuz")});
    TFHelp help;
    help.showFor(QStringLiteral("FPrnSetup"));
    EXPECT_EQ(help.HelpText->toPlainText(), QStringLiteral("Kılavuz"));
    EXPECT_TRUE(help.HelpText->isReadOnly());
    EXPECT_TRUE(help.KullaniciText->toPlainText().isEmpty());

    QTest::keyClicks(help.KullaniciText, QStringLiteral("not"));
    user.answerYesNoCancel(YesNoCancel::No);
    // Answering No to saving the typed note keeps the window open and writes no file.
    help.btnClose->click();
    EXPECT_TRUE(help.isVisible());
    EXPECT_FALSE(QFile::exists(AppFolder(QStringLiteral("Help")) + QStringLiteral("FPrnSetupEk")));

    // Yes writes the note to the form's name plus "Ek" and closes the window.
    user.answerYesNoCancel(YesNoCancel::Yes);
    help.btnClose->click();
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(reports::ReadTextLines(AppFolder(QStringLiteral("Help")) + QStringLiteral("FPrnSetupEk")),
              QStringList{QStringLiteral("not")});
}

TEST_F(OutputWindowsTest, SimpleDialogsUnderRightsSaveOnlyWithTheAddRight)
{
    // Turns on rights checking for these dialogs; the section name is used exactly as the program
    // reads it.
    SetParam(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));
    sdm().UserGroup = QStringLiteral("KAT");
    sdm().UserLevel = 3;
    const struct {
        const char* addRight;  // null: no rights row
        int level;
        bool canSave;
    } cases[] = {{"0", 3, false}, {"-1", 3, true}, {nullptr, 1, true}, {nullptr, 0, false}};
    for (const auto& c : cases) {
        // Emptied each case so that only this case's row is found.
        exec(QStringLiteral("DELETE FROM USERD"));
        if (c.addRight)
            exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                                "VALUES ('KAT','EKRAN VE YAZICI AYARLARI',1,%1,1,1,1,1,1,1,1)")
                     .arg(QString::fromLatin1(c.addRight)));
        sdm().UserLevel = c.level;
        TFPrnSetup setup;
        setup.show();
        EXPECT_EQ(setup.btnKaydet->isEnabled(), c.canSave) << (c.addRight ? c.addRight : "none") << " level " << c.level;
        EXPECT_EQ(setup.DosDar->isEnabled(), c.canSave);
        // Vazgec stays enabled in every case, so the dialog can always be left.
        EXPECT_TRUE(setup.btnVazgec->isEnabled());
        EXPECT_EQ(setup.statusBar->currentMessage(),
                  QStringLiteral("User : KAT    Form : Ekran ve Yazici Ayarlari  ve  Ekran ve Yazici Ayarlari Menu "));
        // One screenshot, taken from an enabled dialog that has a rights row.
        if (c.canSave && c.addRight) {
            EXPECT_TRUE(setup.grab().save(dir.filePath(QStringLiteral("reports-prnsetup.png"))));
        }
        setup.close();
    }
}

TEST_F(OutputWindowsTest, SimpleDialogsRunTheirFormScript)
{
    // The form script is read from FORMLAR, so the table must exist before the insert.
    EnsureFrameworkTables();
    // The row is keyed by the form name; its onFormBeforeShow runs when the dialog is shown, and
    // its message is checked below.
    exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, FSCRIPT) VALUES ('FPrnSetup', "
                        "'procedure onFormBeforeShow; begin ShowMessage(''ayarlar''); end;')"));
    TFPrnSetup setup;
    setup.show();
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("ayarlar")});
    EXPECT_EQ(setup.pnlTitle->text(), QStringLiteral("Ekran ve Yazici Ayarlari"));
}

class RawPrinterDialogTest : public ServicesTest {
protected:
    // One queue serves the whole suite, so the scheduler starts only once.
    static void SetUpTestSuite() { queue_ = std::make_unique<CupsQueue>(QStringLiteral("KB_SCREEN_RAW")); }
    static void TearDownTestSuite() { queue_.reset(); }
    void SetUp() override
    {
        // Checked per test, so every test skips when the queue could not start.
        if (!queue_->ready())
            GTEST_SKIP() << "no CUPS scheduler could be started here: " << queue_->error().toStdString();
    }
    static std::unique_ptr<CupsQueue> queue_;
};

std::unique_ptr<CupsQueue> RawPrinterDialogTest::queue_;

TEST_F(RawPrinterDialogTest, TheScreenPrintsRawToTheQueueChosenFromTheSystemList)
{
    // With this at 0 and both page headers cleared, the job holds only the report text, so the
    // bytes can be compared exactly.
    SetStationParam(kPrinter, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    // The queue's output grows across the suite; only bytes after this offset belong to this test.
    const qsizetype before = queue_->output(0).size();
    TFCikti screen(QStringLiteral("X.LST"), {QStringLiteral("Oda 101")});
    PageHeaderLine1.clear();
    PageHeaderLine2.clear();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TFDosCikti*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Yazici Seçimi"));
        // The queue has to be in the dialog's system printer list; the assert stops the answer if
        // it is not.
        const int at = dialog->PCB->findText(queue_->queueName());
        ASSERT_GE(at, 0);
        dialog->PCB->setCurrentIndex(at);
        dialog->btnYazdir->click();
    });
    // F5 opens the raw printer dialog, which the timer answers.
    QTest::keyClick(&screen, Qt::Key_F5);
    // The line ends with CR LF, followed by a form feed and CR LF.
    const QByteArray expected("Oda 101\r\n\x0c\r\n");
    EXPECT_EQ(queue_->output(before + expected.size()).mid(before), expected);
    // A successful raw print shows no messages.
    EXPECT_TRUE(user.texts().isEmpty()) << user.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(RawPrinterDialogTest, CancellingTheDialogPrintsNothing)
{
    SetStationParam(kPrinter, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"), QStringLiteral("0"));
    PageHeaderLine1.clear();
    PageHeaderLine2.clear();
    // One offset for both jobs, taken before either is sent.
    const qsizetype before = queue_->output(0).size();
    // The queue is chosen, then the dialog cancelled.
    const auto answerWith = [](bool print) {
        QTimer::singleShot(0, [print] {
            auto* dialog = qobject_cast<TFDosCikti*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->PCB->setCurrentIndex(dialog->PCB->findText(queue_->queueName()));
            (print ? dialog->btnYazdir : dialog->btnVazgec)->click();
        });
    };
    TFCikti cancelled(QStringLiteral("X.LST"), {QStringLiteral("Oda 101")});
    answerWith(false);
    QTest::keyClick(&cancelled, Qt::Key_F5);

    // Jobs print in order: once the next one has arrived, a cancelled one would be in front of it.
    TFCikti printed(QStringLiteral("X.LST"), {QStringLiteral("Oda 102")});
    answerWith(true);
    QTest::keyClick(&printed, Qt::Key_F5);
    // Same ending as in the single-job test; an exact match from the offset leaves no room for
    // bytes from the cancelled job.
    const QByteArray expected("Oda 102\r\n\x0c\r\n");
    EXPECT_EQ(queue_->output(before + expected.size()).mid(before), expected);
}

} // namespace
} // namespace kb::test
