/*
 * Wires the windowed program's report windows into the seams of the reporting code: a text report
 * host, the FTP window factory, the data forms' export, report picker and print hooks, the
 * designer, the banded windows, the menu script commands and the query report filter dialog.
 * InstallReportWindows sets each hook once, using a lambda or a function. Exports run through a
 * progress callback that raises a cancellable dialog only for large lists.
 */
#include "reports/ReportWindowsSetup.h"

#include "banded/FastReportRuns.h"
#include "bandedui/WidgetFastReportView.h"
#include "comms/FtpUpdate.h"
#include "core/ProgramFolder.h"
#include "core/UserError.h"
#include "forms/FormHooks.h"
#include "data/dataset/DataSet.h"
#include "grid/GridTableView.h"
#include "reportdesign/ReportDesigner.h"
#include "reportdesign/TFGrafik.h"
#include "reports/GridExport.h"
#include "reports/ListPrintWindow.h"
#include "reports/ReportPickerFiles.h"
#include "reports/TFFilitre.h"
#include "reports/TFRaporSec.h"
#include "reports/TemplateFiles.h"
#include "reportdesign/TFRPFSec.h"
#include "reports/SpreadsheetExport.h"
#include "session/Messages.h"
#include "comms/TFStdFtp.h"
#include "menus/MenuCommands.h"
#include "reports/ReportCatalogue.h"
#include "reports/WidgetTextReportHost.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QProgressDialog>
#include <memory>

namespace kb {
namespace {

// The windowed program's text report outputs, with the banded reports for
// the automatic layout (kind 1) and a list template's design (kind 5).
class ProgramTextReportHost : public WidgetTextReportHost {
public:
    void showAutoLayout(const QString& fileName, data::DataSet* header) override
    {
        banded::RunAutoLayoutReport(fileName, header);
    }
    void runFastReport(const QString& designName, data::DataSet* detail) override { banded::RunFastReport(designName, detail); }
    // A missing or closed dataset shows nothing; otherwise the chart window runs modally over the
    // active window.
    void showChart(data::DataSet* rows) override
    {
        if (!rows || !rows->active())
            return;
        reports::TFGrafik chart(*rows, QApplication::activeWindow());
        chart.exec();
    }
};

// A long export shows how far it got and can be stopped.
reports::ExportProgress progressWindow(std::unique_ptr<QProgressDialog>& dialog, const QString& title)
{
    // The dialog is held by reference, so the unique_ptr must outlive every call; withProgress
    // keeps it on its stack for the whole export. The window is made only at a call whose total is
    // at least 5000, and then stays for the rest of the export.
    return [&dialog, title](int done, int total) {
        if (!dialog && total >= 5000) {
            dialog = std::make_unique<QProgressDialog>(title, QStringLiteral("İptal"), 0, total, QApplication::activeWindow());
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumDuration(0);
        }
        if (dialog) {
            dialog->setValue(done);
            // Lets the dialog repaint and its İptal button register; once it is cancelled, false
            // tells the export to stop.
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
    // Turns an export function into a hook that takes just the dataset and the title. The path the
    // export returns is dropped, and a UserError is shown instead of passed on.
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
    hook.chooseReport = [](QWidget& form, data::DataSet& list, data::DataSet* detail, grid::GridTableView& listGrid) {
        TFRaporSec::Sources sources;
        sources.folder = reports::FormReportFolder(form.objectName());
        sources.main = &list;
        sources.detail = detail;
        // The balance dataset is the form's child named QBAKIYE, or null when the form has none.
        sources.balance = form.findChild<data::DataSet*>(QStringLiteral("QBAKIYE"));
        sources.list = &listGrid;
        TFRaporSec picker(sources, &form);
        picker.exec();
    };
    hook.printRecord = [](QWidget& form, data::DataSet& list, data::DataSet* detail) {
        // The form's print forms are the lines of its list file, which "+" opens for editing.
        const QString listFile = AppFolder(QStringLiteral("Rpf")) + form.objectName() + QStringLiteral(".TXT");
        QStringList printForms;
        // A missing or unreadable list file gives an empty list rather than an error.
        for (const QString& line : reports::ReadTextLines(listFile).value_or(QStringList())) {
            if (!line.trimmed().isEmpty())
                printForms << line.trimmed();
        }
        reports::TFRPFSec chooser(printForms, listFile, &form);
        // Only the prepare result with a chosen form goes on to print.
        if (chooser.exec() != reports::TFRPFSec::PrepareResult || chooser.selectedForm().isEmpty())
            return;
        QString design = chooser.selectedForm();
        // A bare name gets the design extension: "Fatura" opens "Fatura.FR3".
        if (QFileInfo(design).suffix().isEmpty())
            design += QStringLiteral(".FR3");
        // The list and the detail fill the first two of six dataset slots; the rest stay null.
        banded::RunFastReportSet(design, {&list, detail, nullptr, nullptr, nullptr, nullptr}, false);
    };
    hook.printList = [](QWidget& form, data::DataSet& list, const grid::GridTableView& listGrid) {
        const std::vector<grid::GridColumn> columns = listGrid.columns();
        RunListPrint(form.windowTitle(), form.objectName(), list, QList<grid::GridColumn>(columns.begin(), columns.end()));
    };
    hook.exportGrid = [](const grid::GridTableView& view, forms::ListExportFormat format, const QString& basePath) {
        static const QHash<forms::ListExportFormat, reports::GridExportFormat> formats{
            {forms::ListExportFormat::Spreadsheet, reports::GridExportFormat::Spreadsheet},
            {forms::ListExportFormat::Html, reports::GridExportFormat::Html},
            {forms::ListExportFormat::Xml, reports::GridExportFormat::Xml},
            {forms::ListExportFormat::Text, reports::GridExportFormat::Text},
        };
        // Errors are shown here and an empty path is returned, so the caller sees a failure as an
        // empty string.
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
    // Static, so the host outlives every report that reaches it through setTextReportHost.
    static ProgramTextReportHost host;
    setTextReportHost(&host);
    comms::setFtpWindowFactory(comms::TFStdFtp::open);
    installFormExports();
    reports::InstallReportDesigner();
    banded::InstallBandedWindows();
    menus::menuScriptHooks().runFastReport = banded::RunFastReport;
    // Menu scripts give no version, so their query reports are always checked against "1.0".
    menus::menuScriptHooks().runQueryReport = [](const QString& fileName) { RunQueryReport(fileName, QStringLiteral("1.0")); };
    setQueryReportDialog(TFFilitre::open);
}

} // namespace kb
