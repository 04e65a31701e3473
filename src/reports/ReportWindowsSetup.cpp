#include "reports/ReportWindowsSetup.h"

#include "bandedui/WidgetFastReportView.h"
#include "comms/FtpUpdate.h"
#include "core/UserError.h"
#include "forms/FormHooks.h"
#include "reports/GridExport.h"
#include "reports/SpreadsheetExport.h"
#include "session/Messages.h"
#include "comms/TFStdFtp.h"
#include "menus/MenuCommands.h"
#include "reports/ReportCatalogue.h"
#include "reports/WidgetTextReportHost.h"

#include <QApplication>
#include <QHash>
#include <QProgressDialog>
#include <memory>

namespace kb {
namespace {

// A long export shows how far it got and can be stopped.
reports::ExportProgress progressWindow(std::unique_ptr<QProgressDialog>& dialog, const QString& title)
{
    return [&dialog, title](int done, int total) {
        if (!dialog && total >= 5000) {
            dialog = std::make_unique<QProgressDialog>(title, QStringLiteral("İptal"), 0, total, QApplication::activeWindow());
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumDuration(0);
        }
        if (dialog) {
            dialog->setValue(done);
            QApplication::processEvents();
            return !dialog->wasCanceled();
        }
        return true;
    };
}

// The data forms' exports, with their errors shown.
void installFormExports()
{
    using Export = QString (*)(data::DataSet&, const QString&, const reports::ExportProgress&);
    const auto withProgress = [](Export run) {
        return [run](data::DataSet& dataSet, const QString& title) {
            std::unique_ptr<QProgressDialog> dialog;
            try {
                run(dataSet, title, progressWindow(dialog, title));
            } catch (const UserError& error) {
                ShowError(error.text());
            }
        };
    };
    forms::FormExportHook& hook = forms::formExportHook();
    hook.exportDataSet = withProgress(reports::ExportDataSet);
    hook.exportDetailDataSet = withProgress(reports::ExportDetailDataSet);
    hook.exportGrid = [](const grid::GridTableView& view, forms::ListExportFormat format, const QString& basePath) {
        static const QHash<forms::ListExportFormat, reports::GridExportFormat> formats{
            {forms::ListExportFormat::Spreadsheet, reports::GridExportFormat::Spreadsheet},
            {forms::ListExportFormat::Html, reports::GridExportFormat::Html},
            {forms::ListExportFormat::Xml, reports::GridExportFormat::Xml},
            {forms::ListExportFormat::Text, reports::GridExportFormat::Text},
        };
        try {
            return reports::ExportGrid(view, formats.value(format), basePath);
        } catch (const UserError& error) {
            ShowError(error.text());
            return QString();
        }
    };
}

} // namespace

void InstallReportWindows()
{
    static WidgetTextReportHost host;
    setTextReportHost(&host);
    comms::setFtpWindowFactory(comms::TFStdFtp::open);
    installFormExports();
    banded::InstallBandedWindows();
    menus::menuScriptHooks().runQueryReport = [](const QString& fileName) { RunQueryReport(fileName, QStringLiteral("1.0")); };
}

} // namespace kb
