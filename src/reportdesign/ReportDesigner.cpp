/*
 * Opens the report designer dialog modally, either on a single line or on the lines of a query
 * report file, and installs the single-line entry point as the data forms' design hook. A guarded
 * pointer remembers the dialog being shown. A second request that arrives while that dialog is
 * visible adds its line to the open memo instead of opening another dialog.
 */
#include "reportdesign/ReportDesigner.h"

#include "data/dataset/DataSetError.h"
#include "forms/FormHooks.h"
#include "reportdesign/TFRaporTas.h"
#include "reports/QueryReportFile.h"
#include "reports/TemplateFiles.h"
#include "session/Messages.h"

#include <QApplication>
#include <QPointer>

namespace kb::reports {
namespace {

bool designerOpen = false;
QPointer<TFRaporTas> openDesigner;

void showModal(const QStringList& lines)
{
    TFRaporTas designer(QApplication::activeWindow());
    // The guarded pointer clears itself when the stack dialog is destroyed after exec returns, so
    // later visibility checks see null instead of a dead object.
    openDesigner = &designer;
    designer.setMemoLines(lines);
    designer.exec();
}

} // namespace

bool ReportDesignerOpen() { return designerOpen; }

void setReportDesignerOpen(bool open) { designerOpen = open; }

void OpenReportDesignerWithLine(const QString& line)
{
    if (openDesigner && openDesigner->isVisible()) {
        openDesigner->addMemoLine(line);
        return;
    }
    showModal({line});
}

void OpenReportDesignerOnFile(const QString& reportFileName)
{
    const QString path = QueryReportPath(reportFileName);
    const std::optional<QStringList> lines = ReadTextLines(path);
    if (!lines) {
        ShowError(path + QStringLiteral(": the file cannot be read."));
        return;
    }
    showModal(*lines);
}

void InstallReportDesigner()
{
    forms::formExportHook().designReport = [](const QString& sql) {
        try {
            OpenReportDesignerWithLine(sql);
        } catch (const std::exception& error) {
            ShowError(data::errorText(error));
        }
    };
}

} // namespace kb::reports
