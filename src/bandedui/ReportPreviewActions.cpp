/*
 * Prepares the report's pages, closes the window during preparation, and handles find, print and
 * export for the preview. prepare locks the toolbar and menus and runs PreparePages. Its callback
 * keeps the window responsive and reports whether to go on, which the cancel button and reject
 * control through cancelRequested_. Afterwards the page state is reset and the first page shown. A
 * close asked for during preparation is carried out only once preparation has returned.
 */
#include "bandedui/ReportPreview.h"

#include "banded/TFFastReport3.h"
#include "bandedui/PagePrinting.h"
#include "bandedui/PageView.h"
#include "bandedui/PreparedPages.h"
#include "core/UserInterface.h"
#include "session/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>

namespace kb::banded {
namespace {

// The window answers between pages of a long report, not after each one.
constexpr int kPagesBetweenEvents = 4;

struct ExportKind {
    ExportFormat format;
    QString suffix;
    QString filter;
};

const QList<ExportKind> kExportKinds = {
    {ExportFormat::Pdf, QStringLiteral("pdf"), QStringLiteral("PDF (*.pdf)")},
    {ExportFormat::Png, QStringLiteral("png"), QStringLiteral("PNG (*.png)")},
    {ExportFormat::Html, QStringLiteral("html"), QStringLiteral("HTML (*.html *.htm)")},
    {ExportFormat::Csv, QStringLiteral("csv"), QStringLiteral("CSV (*.csv)")},
    {ExportFormat::Text, QStringLiteral("txt"), QStringLiteral("Metin (*.txt)")},
    {ExportFormat::Xlsx, QStringLiteral("xlsx"), QStringLiteral("Excel (*.xlsx)")}};

} // namespace

bool ReportPreview::prepare()
{
    preparing_ = true;
    cancelRequested_ = false;
    toolBar->setEnabled(false);
    if (auto* menus = findChild<QMenuBar*>())
        menus->setEnabled(false);
    Progress->show();
    btnCancel->show();
    btnCancel->setFocus();
    StatusText->setText(QStringLiteral("Rapor hazırlanıyor..."));
    // Lets the disabled controls and the status text repaint before the long preparation starts.
    QCoreApplication::processEvents();
    pages_ = PreparePages(
        host_,
        [this](int pages) {
            // Updates the status and processes events only when the page count is a multiple of
            // four (4, 8, 12...).
            if (pages % kPagesBetweenEvents == 0) {
                StatusText->setText(QStringLiteral("Rapor hazırlanıyor: %1 sayfa").arg(pages));
                QCoreApplication::processEvents();
            }
            // Events processed above may have run the cancel button or reject, which set
            // cancelRequested_; the callback returns false once it is set.
            return !cancelRequested_;
        },
        cancelled_);
    preparing_ = false;
    Progress->hide();
    btnCancel->hide();
    toolBar->setEnabled(true);
    if (auto* menus = findChild<QMenuBar*>())
        menus->setEnabled(true);
    // The range keeps a minimum of 1 so that the page box stays valid for an empty report.
    PageBox->setRange(1, std::max(1, pageCount()));
    current_ = 0;
    hit_ = {};
    scrollArea->setFocus();
    // setCurrentPage returns early when there are no pages, so the view must be cleared here.
    if (pages_.isEmpty())
        pageView->setPage(nullptr);
    setCurrentPage(0);
    showStatus();
    // A close that arrived during preparation is carried out now that PreparePages has returned.
    if (closeRequested_) {
        QDialog::reject();
        return false;
    }
    return !cancelled_;
}

void ReportPreview::reject()
{
    if (preparing_) {
        // Closing while preparing stops it; the window goes once it has stopped.
        cancelRequested_ = true;
        closeRequested_ = true;
        return;
    }
    QDialog::reject();
}

bool ReportPreview::findNext()
{
    const QString text = FindText->text();
    // The search continues after the last hit, or starts on the current page before its first
    // item.
    const PageHit hit = FindInPages(pages_, text, hit_.found() ? hit_ : PageHit{current_, -1});
    if (!hit.found()) {
        pageView->setHighlight({});
        StatusText->setText(QStringLiteral("Bulunamadı: ") + text);
        return false;
    }
    hit_ = hit;
    // The page is changed before scrolling, because setCurrentPage may scroll back to the top.
    setCurrentPage(hit.page);
    const QRectF rect = pages_.at(hit.page).items.at(hit.item).rect;
    pageView->setHighlight(rect);
    // Page coordinates are scaled by the zoom to get view pixels: a centre of (100, 200) at zoom
    // 1.5 becomes (150, 300). Margins keep the whole item height plus 50 pixels in view.
    const QPointF centre = rect.center() * pageView->zoom();
    scrollArea->ensureVisible(int(centre.x()), int(centre.y()), 50, int(rect.height() * pageView->zoom()) + 50);
    return true;
}

void ReportPreview::print()
{
    if (!pages_.isEmpty())
        PrintReportPages(pages_, windowTitle(), host_.printerName, true, this);
}

void ReportPreview::exportAs(ExportFormat format)
{
    // Each format offered by the export menu has an entry in kExportKinds.
    const auto kind = std::find_if(kExportKinds.begin(), kExportKinds.end(), [format](const ExportKind& k) { return k.format == format; });
    QString path = ui().chooseSaveFile(QStringLiteral("Dışa Aktar"), QString(), kind->filter);
    if (path.isEmpty())
        return;
    const QString suffix = QLatin1Char('.') + kind->suffix;
    if (format == ExportFormat::Png) {
        // The pages go to Name-1.png, Name-2.png ...
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            path.chop(suffix.size());
    } else if (QFileInfo(path).suffix().isEmpty()) {
        // A missing suffix is added ("report" becomes "report.pdf"), while a suffix the user
        // typed, even a different one, is kept.
        path += suffix;
    }
    const std::unique_ptr<PageExport> output = MakeExport(format, path);
    for (const Page& page : std::as_const(pages_))
        output->addPage(page);
    // On failure the error is shown and the status line is not changed.
    if (!output->finish()) {
        ShowError(output->error());
        return;
    }
    StatusText->setText(QStringLiteral("Kaydedildi: ") + path);
}

} // namespace kb::banded
