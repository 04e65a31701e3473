/*
 * Provides the Qt windows for banded reports: the run question, the preview, printing with
 * progress, and the designer. InstallBandedWindows registers one static instance through
 * setFastReportView. Preview and print both prepare pages through the same PreparePages callback
 * pattern. Print prints only when preparation was not cancelled.
 */
#include "bandedui/WidgetFastReportView.h"

#include "banded/TFFastReport3.h"
#include "bandedui/PagePrinting.h"
#include "bandedui/PreparedPages.h"
#include "bandedui/ReportDesigner.h"
#include "bandedui/ReportPreview.h"
#include "reports/TFRSor.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace kb::banded {

ReportQuestion WidgetFastReportView::askRun()
{
    switch (TFRSor::ask()) {
    case TFRSor::Cancel: return ReportQuestion::Cancel;
    case TFRSor::Design: return ReportQuestion::Design;
    case TFRSor::Print: return ReportQuestion::Print;
    // Any answer other than Cancel, Design or Print shows the preview.
    default: return ReportQuestion::Show;
    }
}

void WidgetFastReportView::preview(TFFastReport3& host)
{
    ReportPreview window(host, QApplication::activeWindow());
    // The window is shown before preparing so that its progress is visible. If it is closed during
    // preparation, prepare closes it, and exec is skipped.
    window.show();
    window.prepare();
    if (window.isVisible())
        window.exec();
}

void WidgetFastReportView::print(TFFastReport3& host, bool withDialog)
{
    QProgressDialog progress(QStringLiteral("Rapor hazırlanıyor..."), QStringLiteral("İptal"), 0, 0, QApplication::activeWindow());
    progress.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only when preparing takes longer than half a second.
    progress.setMinimumDuration(500);
    bool cancelled = false;
    const QList<Page> pages = PreparePages(
        host,
        [&progress](int pages) {
            progress.setLabelText(QStringLiteral("Rapor hazırlanıyor: %1 sayfa").arg(pages));
            QApplication::processEvents();
            // Each page lets the dialog repaint and handle its cancel button; a cancel stops
            // preparation.
            return !progress.wasCanceled();
        },
        cancelled);
    progress.reset();
    if (!cancelled)
        PrintReportPages(pages, QFileInfo(host.fileName).completeBaseName(), host.printerName, withDialog, QApplication::activeWindow());
}

void WidgetFastReportView::design(TFFastReport3& host)
{
    ReportDesigner designer(host, QApplication::activeWindow());
    designer.exec();
}

void InstallBandedWindows()
{
    // Static, so the pointer passed to setFastReportView stays valid for the rest of the program.
    static WidgetFastReportView view;
    setFastReportView(&view);
}

} // namespace kb::banded
