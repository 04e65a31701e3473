/*
 * Runs a query report file without windows. The arguments give up to seven --where condition rows,
 * an output kind and an output file, and the report right and report password are checked before
 * the file is opened. QueryReportOutputs serves as the text report host for the run, sending each
 * output kind to standard output or the --out file and recording whether anything was produced. A
 * scope guard removes the host and clears the filter afterwards.
 */
#include "cli/ExportView.h"
#include "cli/Verbs.h"

#include "banded/FastReportRuns.h"
#include "core/UserError.h"
#include "core/UserInterface.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/DataSetError.h"
#include "reports/DataSetXml.h"
#include "reports/QueryReportFilter.h"
#include "reports/QueryReportFilterRun.h"
#include "reports/ReportCatalogue.h"
#include "reports/SpreadsheetExport.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportHost.h"
#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

#include <QScopeGuard>
#include <QTextStream>

namespace kb::cli {
namespace {

const QString kUsage = QStringLiteral(
    "query-report FILE.RPR [--where FIELD=V1[..V2]]... [--kind N] [--out FILE]");

// Where each output kind of a query report goes without windows: the text to
// the file or standard output, everything else to the file.
class QueryReportOutputs : public TextReportHost {
public:
    // An empty path sends text to standard output; the kinds that need a file are refused earlier
    // when it is empty.
    explicit QueryReportOutputs(QString out) : out_(std::move(out)) {}

    void showScreen(const QString&, const QStringList& text) override { keep(text); }
    void saveTextFile(const QStringList& text) override { keep(text); }
    void printRaw(const QStringList& text, const QString&, const QString&) override { keep(text); }
    void showAutoLayout(const QString& fileName, data::DataSet* header) override
    {
        renderBanded([&] { banded::RunAutoLayoutReport(fileName, header); });
    }
    void runFastReport(const QString& designName, data::DataSet* detail) override
    {
        renderBanded([&] { banded::RunFastReport(designName, detail); });
    }
    void exportSpreadsheet(data::DataSet* detail, const QString& title) override
    {
        // Any name that does not end in .csv gets an XLSX workbook.
        if (out_.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
            reports::WriteCsvFile(out_, *detail);
        else
            reports::WriteExportWorkbook(*detail, title, reports::SheetName(title), true, out_);
        produced_ = true;
    }
    void saveXml(data::DataSet* detail) override
    {
        reports::SaveDataSetXml(*detail, out_);
        produced_ = true;
    }

    bool produced() const { return produced_; }

private:
    // Screen, text file and raw printer output all end here. Lines go to standard output without
    // --out and to the file otherwise, and a failed write throws a UserError before the output is
    // marked produced.
    void keep(const QStringList& text)
    {
        if (out_.isEmpty()) {
            QTextStream out(stdout);
            for (const QString& line : text)
                out << line << '\n';
        } else if (!reports::WriteTextLines(out_, text)) {
            throw UserError(out_ + QStringLiteral(": the file cannot be written."));
        }
        produced_ = true;
    }

    // A banded report's preview becomes the PDF file.
    template <typename Run>
    void renderBanded(Run run)
    {
        ExportView view(banded::ExportFormat::Pdf, out_);
        banded::setFastReportView(&view);
        const auto restore = qScopeGuard([] { banded::setFastReportView(nullptr); });
        run();
        // produced_ follows the view, so a failed PDF export counts as no output.
        produced_ = view.written();
    }

    QString out_;
    bool produced_ = false;
};

// "--where FIELD=V1", "FIELD=V1..V2" or "FIELD=..V2": a condition row as the dialog has it.
reports::FilterRow whereRow(const QString& text)
{
    // equals <= 0 rejects text with no '=' and text that starts with '=', which has no field name.
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals <= 0)
        throw UsageError{QStringLiteral("--where needs FIELD=V1[..V2]: ") + text};
    const QString values = text.mid(equals + 1);
    const qsizetype range = values.indexOf(QLatin1String(".."));
    reports::FilterRow row;
    row.field = text.left(equals).trimmed();
    // "KNO=10..20" gives first 10 and last 20, "KNO=..20" gives an empty first, and "KNO=5" gives
    // an empty last.
    row.first = (range < 0 ? values : values.left(range)).trimmed();
    row.last = range < 0 ? QString() : values.mid(range + 2).trimmed();
    // "KNO=" or "KNO=.." leaves both values empty and is refused.
    if (row.first.isEmpty() && row.last.isEmpty())
        throw UsageError{QStringLiteral("--where needs a first or a last value: ") + text};
    return row;
}

QList<reports::FilterRow> whereRows(QStringList& args)
{
    QList<reports::FilterRow> rows;
    // Each pass takes the first remaining --where out of the list, so the rows keep their
    // command-line order. The loop stops at the first empty value, and any --where after that
    // stays in args and fails the later argument check.
    for (QString where = textOption(args, QStringLiteral("--where")); !where.isEmpty();
         where = textOption(args, QStringLiteral("--where")))
        rows << whereRow(where);
    if (rows.size() > 7)
        throw UsageError{QStringLiteral("query-report takes at most 7 --where conditions, as the filter dialog")};
    return rows;
}

// These kinds are written to a file, so they need --out; the other kinds may print their text to
// standard output.
bool needsFile(int kind) { return kind == 1 || kind == 2 || kind == 5 || kind == 6 || kind == 7; }

} // namespace

int runQueryReportVerb(const QStringList& arguments)
{
    QStringList args = arguments;
    reports::QueryReportFilter filter;
    filter.rows = whereRows(args);
    const std::optional<int> kind = intOption(args, QStringLiteral("--kind"));
    const QString out = textOption(args, QStringLiteral("--out"));
    // Kinds outside 0..7 are a usage error; kind 4 passes here and is refused below.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")) || (kind && (*kind < 0 || *kind > 7)))
        throw UsageError{kUsage};
    const QString fileName = args.first();

    // The filter dialog opens after the report right and the report password.
    try {
        // CheckReportRight signals a refusal by throwing UserError, which is shown before any
        // password is asked.
        CheckReportRight(fileName);
    } catch (const UserError& error) {
        ui().showError(error.text());
        return Failed;
    }
    if (!withPasswordFrom(QStringLiteral("KARTBAS_REPORT_PASSWORD"),
                          [] { return users::AskOperationPassword(QStringLiteral("Raporlama Şifresi")); }))
        return Failed;
    const std::optional<reports::QueryReportFile> report = reports::OpenQueryReportFile(fileName);
    if (!report)
        return Failed;
    // The session's ListOutputKind is the default, so kind 4 can also arrive from there and is
    // still refused.
    const int outputItem = kind.value_or(FSDM->ListOutputKind);
    if (outputItem == 4) {
        ui().showError(QStringLiteral("Grafik Çiz: the chart output needs the station's windows."));
        return Failed;
    }
    if (needsFile(outputItem) && out.isEmpty())
        throw UsageError{QStringLiteral("output kind %1 is written to a file: give --out FILE").arg(outputItem)};

    QueryReportOutputs outputs(out);
    setTextReportHost(&outputs);
    // The guard is declared after outputs, so it runs before outputs is destroyed, and the host is
    // reset while the object still exists.
    const auto restore = qScopeGuard([] {
        setTextReportHost(nullptr);
        ClearQueryReportFilter();
    });
    const bool finished = data::RunShowingErrors([&] {
        RunFilteredQueryReport(fileName, *report, filter, outputItem, reports::QueryReportTitle(report->templateLines));
    });
    // A run can finish without errors and still produce nothing, as with a failed PDF export, so
    // Done needs both.
    return finished && outputs.produced() ? Done : Failed;
}

} // namespace kb::cli
