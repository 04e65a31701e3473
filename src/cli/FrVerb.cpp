/*
 * Runs a banded report design to exactly one of PDF, PNG or XLSX without windows, optionally over
 * the rows of a caller's SELECT. An ExportView is installed as the report view for the run, and a
 * scope guard removes it. The exit code comes from whether that view wrote its file.
 */
#include "cli/ExportView.h"
#include "cli/Verbs.h"

#include "banded/FastReportRuns.h"
#include "core/UserInterface.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "reports/TextReportError.h"
#include "session/TFSDM.h"

#include <QScopeGuard>

namespace kb::cli {

int runFrVerb(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString sql = textOption(args, QStringLiteral("--sql"));
    const QList<QPair<banded::ExportFormat, QString>> outputs = {
        {banded::ExportFormat::Pdf, textOption(args, QStringLiteral("--pdf"))},
        {banded::ExportFormat::Png, textOption(args, QStringLiteral("--png"))},
        {banded::ExportFormat::Xlsx, textOption(args, QStringLiteral("--xlsx"))}};
    QList<QPair<banded::ExportFormat, QString>> chosen;
    for (const auto& output : outputs)
        if (!output.second.isEmpty())
            chosen << output;
    // Exactly one positional design name and one chosen output are allowed. A leftover flag or a
    // second output is a usage error.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")) || chosen.size() != 1)
        throw UsageError{QStringLiteral("fr DESIGN [--sql \"SELECT ...\"] (--pdf FILE | --png PREFIX | --xlsx FILE)")};
    if (!sql.isEmpty() && !callerSelectAllowed(sql))
        return Failed;

    QString design = args.first();
    // A name without a dot gets the default extension: "Folio" becomes "Folio.FR3", while "a.fr3"
    // stays as given.
    if (!design.contains(QLatin1Char('.')))
        design += QStringLiteral(".FR3");
    ExportView view(chosen.first().first, chosen.first().second);
    banded::setFastReportView(&view);
    const auto restore = qScopeGuard([] { banded::setFastReportView(nullptr); });
    data::TDDSet rows;
    data::RunShowingErrors([&] {
        if (!sql.isEmpty()) {
            rows.setConnection(&FSDM->DB);
            rows.setCommandText(sql);
            rows.open();
        }
        banded::RunFastReport(design, sql.isEmpty() ? nullptr : &rows);
    });
    // An error raised before the export leaves written() false, so such a run ends as Failed.
    return view.written() ? Done : Failed;
}

} // namespace kb::cli
