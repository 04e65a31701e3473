/*
 * Sends prepared pages to a QPrinter. PrintReportPages builds a high-resolution printer with the
 * document name, the chosen queue and the first page's paper, lets printerDialog confirm it, then
 * hands it to PrintPages. PrintPages draws the chosen range with PaintPage and switches the paper
 * before each new sheet, so pages of mixed size and orientation print correctly. printerDialog is
 * a replaceable function object, so the dialog step can be swapped without touching the printing
 * code.
 */
#include "bandedui/PagePrinting.h"

#include "banded/DesignModel.h"
#include "banded/PagePainter.h"
#include "session/Messages.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace kb::banded {
namespace {

QPageLayout layoutOf(const Page& page)
{
    // The page model is in pixels at 96 per inch; QPageSize wants it portrait.
    QSizeF millimetres = page.size / kPixelsPerMillimetre;
    // QPageSize is given the portrait form and the orientation comes from the page's landscape
    // flag, so a 297 x 210 mm page becomes 210 x 297 mm, Landscape.
    if (millimetres.width() > millimetres.height())
        millimetres.transpose();
    return QPageLayout(QPageSize(millimetres, QPageSize::Millimeter), page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

} // namespace

std::function<bool(QPrinter&, QWidget*)> printerDialog = [](QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
};

bool PrintPages(QPrinter& printer, const QList<Page>& pages)
{
    if (pages.isEmpty())
        return true;
    int first = 0;
    int last = int(pages.size()) - 1;
    // The dialog's page numbers start at 1. With 5 pages and from 2 to 9, first is 1 and last is
    // clamped to 4. A "to" of 0 means up to the last page, and a "from" of 7 gives first = last =
    // 4.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::min(printer.fromPage(), int(pages.size())) - 1;
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, last);
    }
    printer.setFullPage(true);
    // The painter draws fonts at the device's resolution: the page model's own keeps them true.
    printer.setResolution(96);
    // The first sheet opens in painter.begin(), so its layout must be set before begin; later
    // sheets get theirs before newPage().
    printer.setPageLayout(layoutOf(pages.at(first)));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int index = first; index <= last; ++index) {
        if (index > first) {
            printer.setPageLayout(layoutOf(pages.at(index)));
            printer.newPage();
        }
        PaintPage(painter, pages.at(index));
    }
    // A failing end() makes the whole print report false, as a failed begin() does.
    return painter.end();
}

bool PrintReportPages(const QList<Page>& pages, const QString& documentName, const QString& printerName, bool withDialog,
                      QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    if (!pages.isEmpty())
        printer.setPageLayout(layoutOf(pages.first()));
    if (withDialog && !printerDialog(printer, parent))
        return false;
    if (PrintPages(printer, pages))
        return true;
    // A cancelled dialog returns false above without a message; only a failed PrintPages shows
    // this error naming the printer.
    ShowError(QStringLiteral("The printer could not be started: ") + printer.printerName());
    return false;
}

} // namespace kb::banded
