#include "cli/ExportView.h"
#include "cli/Verbs.h"

#include "banded/FastReportRuns.h"

#include "core/UserInterface.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReport.h"
#include "reports/TextReportError.h"
#include "reports/TextReportHost.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QScopeGuard>
#include <QTextStream>

namespace kb::cli {
namespace {

// The outputs of the command line: the report's text is kept for the caller
// whether it was meant for the screen, a file or the raw printer (a folio
// template may choose the printer by its own setting).
class LinesHost : public TextReportHost {
public:
    explicit LinesHost(QString pdfFile) : pdfFile_(std::move(pdfFile)) {}

    void showScreen(const QString&, const QStringList& text) override { keep(text); }
    // Output kind 1: the automatic layout, written to the PDF.
    void showAutoLayout(const QString& fileName, data::DataSet* header) override
    {
        ExportView view(banded::ExportFormat::Pdf, pdfFile_);
        banded::setFastReportView(&view);
        const auto restore = qScopeGuard([] { banded::setFastReportView(nullptr); });
        banded::RunAutoLayoutReport(fileName, header);
        shown = view.written();
        laidOut = true;
    }
    void saveTextFile(const QStringList& text) override { keep(text); }
    void printRaw(const QStringList& text, const QString&, const QString&) override { keep(text); }

    QStringList lines;
    bool shown = false;
    bool laidOut = false;

private:
    QString pdfFile_;

    void keep(const QStringList& text)
    {
        lines = text;
        shown = true;
    }
};

bool writeLines(const QStringList& lines, const QString& outFile)
{
    if (!outFile.isEmpty()) {
        // A file as the station saves a report: Windows-1254 with CR LF.
        if (reports::WriteTextLines(outFile, lines))
            return true;
        ui().showError(outFile + QStringLiteral(": the file cannot be written."));
        return false;
    }
    QTextStream out(stdout);
    for (const QString& line : lines)
        out << line << '\n';
    return true;
}

} // namespace

int runReportVerb(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString sql = textOption(args, QStringLiteral("--sql"));
    const QString outFile = textOption(args, QStringLiteral("--out"));
    const QString pdfFile = textOption(args, QStringLiteral("--pdf"));
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")) || (!outFile.isEmpty() && !pdfFile.isEmpty()))
        throw UsageError{QStringLiteral("report TEMPLATE [--sql \"SELECT ...\"] [--out FILE | --pdf FILE]")};

    if (!sql.isEmpty() && !callerSelectAllowed(sql))
        return Failed;

    data::TDDSet rows;
    data::DataSet* dataSet = nullptr;
    LinesHost host(pdfFile);
    setTextReportHost(&host);
    data::RunShowingErrors([&] {
        if (!sql.isEmpty()) {
            rows.setConnection(&FSDM->DB);
            rows.setCommandText(sql);
            rows.open();
            dataSet = &rows;
        }
        FSDM->ListOutputKind = pdfFile.isEmpty() ? 0 : 1;
        RunTextReport(args.first(), dataSet, dataSet);
    });
    setTextReportHost(nullptr);
    if (!host.shown)
        return Failed;  // the reason has been shown
    if (!pdfFile.isEmpty()) {
        if (host.laidOut)
            return Done;
        ui().showError(args.first() + QStringLiteral(": this template has no automatic layout."));
        return Failed;
    }
    return writeLines(host.lines, outFile) ? Done : Failed;
}

} // namespace kb::cli
