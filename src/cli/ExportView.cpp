/*
 * Writes a banded report's preview to the chosen file and reports its warnings and problems on
 * standard error. Print and design only show an error and leave written() false.
 */
#include "cli/ExportView.h"

#include "banded/TFFastReport3.h"
#include "core/UserInterface.h"

#include <QTextStream>

namespace kb::cli {

void ExportView::preview(banded::TFFastReport3& host)
{
    written_ = host.exportTo(format_, path_);
    QTextStream err(stderr);
    for (const QString& warning : std::as_const(host.warnings))
        err << warning << '\n';
    // On failure the last problem is the reason: it is left out here and shown as the error. With
    // problems a, b and c, only a and b go to standard error.
    const QStringList problems = written_ ? host.problems : host.problems.mid(0, host.problems.size() - 1);
    for (const QString& problem : problems)
        err << problem << '\n';
    if (!written_)
        ui().showError(host.problems.value(host.problems.size() - 1));
}

void ExportView::print(banded::TFFastReport3&, bool)
{
    ui().showError(QStringLiteral("Printing needs the station's window; write the report to a file instead."));
}

void ExportView::design(banded::TFFastReport3&)
{
    ui().showError(QStringLiteral("The designer needs the station's window."));
}

} // namespace kb::cli
