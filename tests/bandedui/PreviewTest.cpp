/*
 * Drives the report preview window over forty orders and their lines, enough for several pages:
 * turning pages, zooming, searching, exporting, printing, stopping a long preparation, the status
 * line's warnings and the runners that print or preview a saved design. open() shows a preview and
 * prepares it before each test goes on, and key() sends to the focus widget or else to the
 * preview. Printing goes through the shared printerDialog hook, which printToPdf replaces with one
 * that prints to a PDF file; the fixture stores the hook when it is built and puts it back when it
 * is destroyed. File questions and messages go through the fixture's user.
 */
#include "BandedUiFixture.h"

#include "bandedui/PagePrinting.h"
#include "bandedui/PageView.h"
#include "bandedui/ReportPreview.h"
#include "bandedui/WidgetFastReportView.h"
#include "banded/Fr3File.h"
#include "data/ParameterStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

namespace kb::test {
namespace {

using namespace banded;

// Builds forty orders so the report runs to at least three pages, with a total of 8200.
class PreviewTest : public BandedUiTest {
protected:
    PreviewTest()
    {
        addOrders(40);
        useMasterDetail(host);
    }
    // Puts back the printer dialog hook stored at construction, so a replacement made by one test
    // does not reach the next.
    ~PreviewTest() override { printerDialog = savedDialog_; }

    // The preview, shown and prepared.
    ReportPreview& open()
    {
        // Preparing has to succeed here; tests that cancel preparation build their own window.
        preview = std::make_unique<ReportPreview>(host);
        preview->show();
        EXPECT_TRUE(preview->prepare());
        return *preview;
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Falls back to the preview when no widget has focus, as can happen before the window is
        // active.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget() ? QApplication::focusWidget() : preview.get(), Qt::Key(k), keyText(k, modifiers), modifiers);
    }
    // The printer dialog answered by printing into a PDF file.
    void printToPdf(const QString& path, int from = 0, int to = 0)
    {
        // The replaced dialog accepts at once and sends the output to a PDF file at path. A from
        // of 0 prints every page; otherwise only pages from to to are printed, counted from 1.
        printerDialog = [path, from, to](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (from) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
            return true;
        };
    }

    TFFastReport3 host;
    std::unique_ptr<ReportPreview> preview;

private:
    // Initialised from printerDialog when the fixture is built, before any test body replaces it.
    std::function<bool(QPrinter&, QWidget*)> savedDialog_ = printerDialog;
};

TEST_F(PreviewTest, PagesAreTurnedWithTheKeysAndThePageBox)
{
    ReportPreview& window = open();
    // Forty orders must give at least three pages so that the middle, last and first pages differ.
    const int pages = window.pageCount();
    ASSERT_GE(pages, 3);
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(QApplication::focusWidget(), window.scrollArea);
    EXPECT_EQ(window.StatusText->text(), QStringLiteral("Sayfa 1 / %1").arg(pages));

    // PageUp on the first page stays on page 0.
    key(Qt::Key_PageUp);
    EXPECT_EQ(window.currentPage(), 0);
    key(Qt::Key_PageDown);
    EXPECT_EQ(window.currentPage(), 1);
    // currentPage counts from 0 while the page box counts from 1, so index 1 shows as 2.
    EXPECT_EQ(window.PageBox->value(), 2);
    shot(window, QStringLiteral("preview-page2"));
    key(Qt::Key_End);
    EXPECT_EQ(window.currentPage(), pages - 1);
    // PageDown on the last page stays there.
    key(Qt::Key_PageDown);
    EXPECT_EQ(window.currentPage(), pages - 1);
    key(Qt::Key_Home);
    EXPECT_EQ(window.currentPage(), 0);

    window.PageBox->setFocus();
    window.PageBox->selectAll();
    // Typing the last page number and Return goes to index pages−1.
    QTest::keyClicks(window.PageBox, QString::number(pages));
    QTest::keyClick(window.PageBox, Qt::Key_Return);
    EXPECT_EQ(window.currentPage(), pages - 1);
    EXPECT_EQ(window.StatusText->text(), QStringLiteral("Sayfa %1 / %1").arg(pages));
    // Home in the page box belongs to the box.
    QTest::keyClick(window.PageBox, Qt::Key_Home);
    EXPECT_EQ(window.currentPage(), pages - 1);
}

TEST_F(PreviewTest, ZoomStepsWithKeysAndWheelWithinItsLimits)
{
    ReportPreview& window = open();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(window.zoomMode(), ReportPreview::ZoomMode::FitWidth);
    // Fit width leaves the page view 24 wider than nothing short of the viewport, within 2.
    EXPECT_NEAR(window.pageView->width(), window.scrollArea->viewport()->width() - 24, 2);

    window.setZoom(1);
    // Plus and Minus step by 0.25 from 1.0; Minus stops at 0.5 (0.5 stays 0.5), and Ctrl+Plus
    // zooms in as well, since keyText gives Ctrl chords no text. The box shows each zoom as a
    // whole percent, as "75 %".
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        double zoom;
    } steps[] = {{Qt::Key_Plus, Qt::NoModifier, 1.25},  {Qt::Key_Plus, Qt::NoModifier, 1.5},   {Qt::Key_Minus, Qt::NoModifier, 1.25},
                 {Qt::Key_Minus, Qt::NoModifier, 1.0},  {Qt::Key_Minus, Qt::NoModifier, 0.75}, {Qt::Key_Minus, Qt::NoModifier, 0.5},
                 {Qt::Key_Minus, Qt::NoModifier, 0.5},  {Qt::Key_Plus, Qt::ControlModifier, 0.75}};
    for (const auto& step : steps) {
        key(step.key, step.modifiers);
        EXPECT_DOUBLE_EQ(window.zoom(), step.zoom) << step.key;
        EXPECT_EQ(window.ZoomBox->currentText(), QStringLiteral("%1 %").arg(qRound(step.zoom * 100)));
    }
    // At 0.75 the page view is the page width times 0.75, rounded.
    EXPECT_EQ(window.pageView->width(), qRound(window.pages().first().size.width() * 0.75));

    window.setZoom(3);
    // A Ctrl wheel turn of 120 upward on the viewport zooms in one step.
    QWheelEvent up(QPointF(50, 50), window.scrollArea->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.scrollArea->viewport(), &up);
    EXPECT_DOUBLE_EQ(window.zoom(), 4.0);
    // The next turn would go past 4.0 and leaves the zoom at 4.0.
    QApplication::sendEvent(window.scrollArea->viewport(), &up);
    EXPECT_DOUBLE_EQ(window.zoom(), 4.0);
    // setZoom keeps zooms between 0.5 and 4.0 and rounds to the nearest 0.25: 9 gives 4, 0.1 gives
    // 0.5, 1.1 (4.4 steps) gives 1.0 and 1.4 (5.6 steps) gives 1.5.
    for (const auto& [asked, given] : {std::pair{9.0, 4.0}, std::pair{0.1, 0.5}, std::pair{1.1, 1.0}, std::pair{1.4, 1.5}}) {
        window.setZoom(asked);
        EXPECT_DOUBLE_EQ(window.zoom(), given) << asked;
        EXPECT_EQ(window.ZoomBox->currentText(), QStringLiteral("%1 %").arg(qRound(given * 100)));
    }

    // The whole page, chosen in the zoom box with the keyboard.
    window.ZoomBox->setFocus();
    // Home picks the first entry of the zoom box, fit width, and Down the next, whole page.
    QTest::keyClick(window.ZoomBox, Qt::Key_Home);
    EXPECT_EQ(window.zoomMode(), ReportPreview::ZoomMode::FitWidth);
    QTest::keyClick(window.ZoomBox, Qt::Key_Down);
    EXPECT_EQ(window.zoomMode(), ReportPreview::ZoomMode::WholePage);
    // In whole page mode the page fits inside the viewport both ways.
    EXPECT_LE(window.pageView->height(), window.scrollArea->viewport()->height());
    EXPECT_LE(window.pageView->width(), window.scrollArea->viewport()->width());
    shot(window, QStringLiteral("preview-whole-page"));
}

TEST_F(PreviewTest, FindGoesToThePageOfTheNextHitAndMarksIt)
{
    ReportPreview& window = open();
    QApplication::setActiveWindow(&window);
    // Ctrl+F puts focus in the find field.
    key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), window.FindText);
    // "TERI40" finds "Müşteri40" though the case differs, so the search ignores case.
    QTest::keyClicks(window.FindText, QStringLiteral("TERI40"));
    key(Qt::Key_Return);
    const PageHit hit = window.lastHit();
    ASSERT_TRUE(hit.found());
    EXPECT_EQ(window.currentPage(), hit.page);
    // Order 40 is the last order, so its hit is on the last page.
    EXPECT_EQ(hit.page, window.pageCount() - 1);
    EXPECT_EQ(window.pages().at(hit.page).items.at(hit.item).text, QStringLiteral("40 Müşteri40"));
    shot(window, QStringLiteral("preview-find"));

    // F3 goes on from the hit: "U4" is on the first page twice before "U40" further on.
    window.FindText->setText(QStringLiteral("U4-"));
    // Home first goes to the find field, which has focus; only once the scroll area has focus does
    // Home go back to page 1, so the search starts from the beginning.
    key(Qt::Key_Home);
    window.scrollArea->setFocus();
    key(Qt::Key_Home);
    QList<PageHit> hits;
    // The dash keeps "U40" lines out, so only the two lines of order 4 match, and the third F3
    // goes round to the first of them again.
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_F3);
        hits << window.lastHit();
    }
    EXPECT_EQ(window.pages().at(hits[0].page).items.at(hits[0].item).text, QStringLiteral("1. U4-a x 4"));
    EXPECT_EQ(window.pages().at(hits[1].page).items.at(hits[1].item).text, QStringLiteral("2. U4-b x 1"));
    EXPECT_EQ(hits[2].page, hits[0].page);  // round to the first again
    EXPECT_EQ(hits[2].item, hits[0].item);

    window.FindText->setText(QStringLiteral("yok böyle bir şey"));
    // With no hit findNext returns false and the status names what was sought.
    EXPECT_FALSE(window.findNext());
    EXPECT_EQ(window.StatusText->text(), QStringLiteral("Bulunamadı: yok böyle bir şey"));
}

TEST_F(PreviewTest, ExportsWriteThePreparedPagesToTheChosenFile)
{
    ReportPreview& window = open();
    user.answerFile(file(QStringLiteral("rapor.pdf")));
    // The answered file name is used as it is, since it already ends in .pdf.
    window.exportAs(ExportFormat::Pdf);
    EXPECT_EQ(pdfPages(file(QStringLiteral("rapor.pdf"))), window.pageCount());
    const QString text = pdfText(file(QStringLiteral("rapor.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("40 Müşteri40"))) << text.toStdString();
    // 8200 is the sum of 10*1 to 10*40.
    EXPECT_TRUE(text.contains(QStringLiteral("Toplam: 8200"))) << text.toStdString();

    // A name without its extension gets it; PNG writes one file per page.
    user.answerFile(file(QStringLiteral("rapor")));
    // The name has no extension, so the CSV goes to rapor.csv.
    window.exportAs(ExportFormat::Csv);
    QFile csv(file(QStringLiteral("rapor.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(QStringLiteral("Müşteri17")));
    user.answerFile(file(QStringLiteral("sayfa.png")));
    // Each page gets its own file, numbered from 1 before the extension: sayfa-1.png to
    // sayfa-N.png.
    window.exportAs(ExportFormat::Png);
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("sayfa-1.png"))));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("sayfa-%1.png").arg(window.pageCount()))));

    // No file chosen: nothing written, nothing said.
    user.answerFile(QString());
    // An empty answer means no file was chosen, so nothing is exported and no error is shown.
    window.exportAs(ExportFormat::Xlsx);
    EXPECT_TRUE(user.texts(MessageKind::Error).isEmpty());
}

TEST_F(PreviewTest, PrintingDrawsTheChosenPagesOnThePrinter)
{
    ReportPreview& window = open();
    QApplication::setActiveWindow(&window);
    printToPdf(file(QStringLiteral("yazici.pdf")));
    // Ctrl+P prints every page, so the last page footer reads "Sayfa N / N".
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(pdfPages(file(QStringLiteral("yazici.pdf"))), window.pageCount());
    const QString printed = pdfText(file(QStringLiteral("yazici.pdf")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Sayfa %1 / %1").arg(window.pageCount()))) << printed.toStdString();

    // Only page 2 is printed, and its footer still counts the full total.
    printToPdf(file(QStringLiteral("ikinci.pdf")), 2, 2);
    window.print();
    EXPECT_EQ(pdfPages(file(QStringLiteral("ikinci.pdf"))), 1);
    EXPECT_TRUE(pdfText(file(QStringLiteral("ikinci.pdf"))).contains(QStringLiteral("Sayfa 2 / ")));

    // The dialog says no, so printing ends without a message of any kind.
    printerDialog = [](QPrinter&, QWidget*) { return false; };
    window.print();  // cancelled: nothing, no message
    EXPECT_TRUE(user.texts().isEmpty()) << user.texts().join('\n').toStdString();
}

TEST_F(PreviewTest, ALongReportCanBeStoppedWhileItIsPrepared)
{
    // Adds 400 more orders, and binding the query again makes the master source return them, so
    // preparing takes long enough to be stopped.
    addOrders(400);
    host.bind(1, &query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")));
    ReportPreview window(host);
    window.show();
    bool progressShown = false;
    // Runs from the event loop while prepare is still working: it notes whether the progress bar
    // and the cancel button are shown during preparation, then presses cancel.
    QTimer::singleShot(0, &window, [&window, &progressShown] {
        progressShown = window.Progress->isVisible() && window.btnCancel->isVisible() && window.preparing();
        QTest::mouseClick(window.btnCancel, Qt::LeftButton);
    });
    // A stopped preparation makes prepare return false and hides the progress bar again.
    EXPECT_FALSE(window.prepare());
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(window.Progress->isVisible());
    // Stopped while the pages were still being counted for [TotalPages#].
    EXPECT_LT(window.pageCount(), 20);
    EXPECT_TRUE(window.StatusText->text().contains(QStringLiteral("Hazırlama durduruldu"))) << window.StatusText->text().toStdString();
    EXPECT_TRUE(window.isVisible());

    // Esc while preparing stops it and closes the window.
    QTimer::singleShot(0, &window, [&window] { QTest::keyClick(&window, Qt::Key_Escape); });
    // The Escape sent while preparing makes prepare return false and hides the window.
    EXPECT_FALSE(window.prepare());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewTest, PrintingDirectlyPreparesAndPrintsWithoutThePreview)
{
    // Sets up the banded windows that RunFastReportSet uses.
    InstallBandedWindows();
    printToPdf(file(QStringLiteral("dogrudan.pdf")));
    // Sets the ftp parameter to 0 before the run.
    SetParam(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("0"));
    QDir(dir.path()).mkpath(QStringLiteral("FR3"));
    // The runner finds the design by name under FR3 in the program folder.
    SaveDesignFile(host.fr, programFile(QStringLiteral("FR3/Siparis.FR3")));
    // true prints at once; the printer dialog hook sends the pages to dogrudan.pdf.
    RunFastReportSet(QStringLiteral("Siparis.FR3"), {}, true);
    // Clears the view the runner set, so later tests do not reuse it.
    setFastReportView(nullptr);
    const QString printed = pdfText(file(QStringLiteral("dogrudan.pdf")));
    // The printed PDF has as many pages as the host prepares itself.
    EXPECT_EQ(pdfPages(file(QStringLiteral("dogrudan.pdf"))), int(host.preparePages().size()));
    EXPECT_TRUE(printed.contains(QStringLiteral("Toplam: 8200"))) << printed.toStdString();
    // No preview window may be left open after a direct print.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && qobject_cast<ReportPreview*>(window));
}

TEST_F(PreviewTest, TheStatusNamesWhatTheDesignKeptUnusedAndWhatCouldNotBeShown)
{
    QByteArray xml = WriteDesign(host.fr);
    // An element the loader does not read makes one load warning.
    xml.replace("<TfrxMemoView Name=\"Memo4\"", "<TfrxChartView Name=\"Chart1\"/><TfrxMemoView Name=\"Memo4\"");
    // The field name sits inside an XML attribute, so its quotes appear as &quot;; pointing it at
    // a YOK field that does not exist leaves a problem when the report is prepared.
    xml.replace("[frDB2.&quot;URUN&quot;]", "[frDB2.&quot;YOK&quot;]");
    QFile design(file(QStringLiteral("Kayip.FR3")));
    ASSERT_TRUE(design.open(QIODevice::WriteOnly));
    design.write(xml);
    design.close();
    host.loadFromFile(design.fileName());
    // Only the chart makes a load warning; the missing field is not reported when the design is
    // loaded.
    ASSERT_EQ(host.warnings.size(), 1);

    ReportPreview& window = open();
    const QString status = window.StatusText->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("Sayfa 1 / "))) << status.toStdString();
    // The status line gives the page text first and then the load warning.
    EXPECT_TRUE(status.contains(host.warnings.first())) << status.toStdString();
    ASSERT_FALSE(host.problems.isEmpty());
    // The tooltip carries the preparation problem, which names the missing field.
    EXPECT_TRUE(window.StatusText->toolTip().contains(host.problems.first())) << window.StatusText->toolTip().toStdString();
    EXPECT_TRUE(host.problems.first().contains(QStringLiteral("YOK"))) << host.problems.first().toStdString();
    EXPECT_GE(window.pageCount(), 3);  // the rest is drawn
}

TEST_F(PreviewTest, EscClosesThePreview)
{
    ReportPreview& window = open();
    QApplication::setActiveWindow(&window);
    // Escape closes the preview when preparation is done.
    key(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PreviewTest, TheRunnersShowTheReportInThePreviewWindow)
{
    InstallBandedWindows();
    // The user level is set before the run.
    sdm().UserLevel = 6;
    int pagesSeen = -1;
    QStringList seen;
    // The question first (show), then the preview, closed with Esc once it waits.
    QTimer poll;
    // Both windows the runner shows are modal, so the timer answers them: it clicks btnGoster on
    // the FRSor question once, then closes the preview once it has finished preparing, noting its
    // page count.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* modal : QApplication::topLevelWidgets()) {
            if (!modal->isVisible() || !modal->isModal())
                continue;
            if (modal->objectName() == QStringLiteral("FRSor") && !seen.contains(QStringLiteral("question"))) {
                seen << QStringLiteral("question");
                modal->findChild<QPushButton*>(QStringLiteral("btnGoster"))->click();
            } else if (auto* shown = qobject_cast<ReportPreview*>(modal); shown && !shown->preparing()) {
                seen << QStringLiteral("preview");
                pagesSeen = shown->pageCount();
                QTest::keyClick(shown, Qt::Key_Escape);
            }
        }
    });
    poll.start(10);
    SetParam(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("0"));
    QDir(dir.path()).mkpath(QStringLiteral("FR3"));
    SaveDesignFile(host.fr, programFile(QStringLiteral("FR3/Siparis.FR3")));
    // false asks the question first and then shows the preview instead of printing.
    RunFastReportSet(QStringLiteral("Siparis.FR3"), {}, false);
    // The question must come before the preview, and each exactly once.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("question"), QStringLiteral("preview")}));
    EXPECT_EQ(pagesSeen, int(host.preparePages().size()));
    EXPECT_TRUE(user.texts().isEmpty()) << user.texts().join('\n').toStdString();
    // Clears the view the runner set, so later tests do not reuse it.
    setFastReportView(nullptr);
}

} // namespace
} // namespace kb::test
