#include "cli/Verbs.h"

#include "core/UserInterface.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReport.h"
#include "reports/TextReportError.h"
#include "reports/TextReportHost.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QTextStream>

namespace kb::cli {
namespace {

// The outputs of the command line: the report's text is kept for the caller
// whether it was meant for the screen, a file or the raw printer (a folio
// template may choose the printer by its own setting).
class LinesHost : public TextReportHost {
public:
    void showScreen(const QString&, const QStringList& text) override { keep(text); }
    void saveTextFile(const QStringList& text) override { keep(text); }
    void printRaw(const QStringList& text, const QString&, const QString&) override { keep(text); }

    QStringList lines;
    bool shown = false;

private:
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
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        throw UsageError{QStringLiteral("report TEMPLATE [--sql \"SELECT ...\"] [--out FILE]")};

    // A statement of the caller's reaches the database as it stands: like the
    // sql verb, only the highest level may give one, and it must be a query.
    if (!sql.isEmpty() && (FSDM->UserLevel != 7 || !IsSelectText(sql.trimmed()))) {
        ui().showError(FSDM->UserLevel != 7 ? Translated(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"))
                                           : QStringLiteral("--sql needs a SELECT statement."));
        return Failed;
    }

    data::TDDSet rows;
    data::DataSet* dataSet = nullptr;
    LinesHost host;
    setTextReportHost(&host);
    try {
        if (!sql.isEmpty()) {
            rows.setConnection(&FSDM->DB);
            rows.setCommandText(sql);
            rows.open();
            dataSet = &rows;
        }
        FSDM->ListOutputKind = 0;
        RunTextReport(args.first(), dataSet, dataSet);
    } catch (const reports::TextReportError& error) {
        ui().showError(error.text());
    } catch (const data::SilentAbort&) {
        // the failing statement has been reported
    } catch (const std::exception& error) {
        ui().showError(data::errorText(error));
    }
    setTextReportHost(nullptr);
    if (!host.shown)
        return Failed;  // the reason has been shown
    return writeLines(host.lines, outFile) ? Done : Failed;
}

} // namespace kb::cli
