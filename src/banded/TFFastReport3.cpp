/*
 * Runs a report without a window. It holds the design, the six slots and three detail queries,
 * lays the design out into a page sink, and keeps the problems of the last run. Hosts chain
 * through previous_, so current() returns the newest one still alive.
 */
#include "banded/TFFastReport3.h"

#include "banded/DefaultDesign.h"
#include "banded/Fr3File.h"
#include "session/TFSDM.h"

namespace kb::banded {
namespace {

TFFastReport3* live = nullptr;

} // namespace

TFFastReport3::TFFastReport3() : fr(DefaultDesign())
{
    qFRD.setObjectName(QStringLiteral("qFRD"));
    QFRD2.setObjectName(QStringLiteral("QFRD2"));
    QFRD3.setObjectName(QStringLiteral("QFRD3"));
    // Without a session the three queries stay unconnected.
    if (FSDM) {
        qFRD.setConnection(&FSDM->DB);
        QFRD2.setConnection(&FSDM->DB);
        QFRD3.setConnection(&FSDM->DB);
    }
    previous_ = live;
    live = this;
}

TFFastReport3::~TFFastReport3()
{
    // Only the live host hands the role back to the one made before it.
    if (live == this)
        live = previous_;
}

TFFastReport3* TFFastReport3::current() { return live; }

void TFFastReport3::bind(int number, data::DataSet* dataSet)
{
    // Numbers outside 1 to 6 are ignored.
    if (number >= 1 && number <= ReportData::kSlotCount)
        data_.at(number - 1).bind(dataSet);
}

void TFFastReport3::loadFromFile(const QString& path)
{
    // LoadDesignFile throws before fr is assigned, so a failed load leaves the design, warnings
    // and file name unchanged.
    LoadedDesign loaded = LoadDesignFile(path);
    fr = std::move(loaded.design);
    warnings = loaded.warnings;
    fileName = path;
}

void TFFastReport3::saveToFile(const QString& path) const { SaveDesignFile(fr, path); }

RenderOutcome TFFastReport3::prepare(PageSink& sink)
{
    RenderOutcome outcome = RenderReport(fr, data_, sink);
    problems = outcome.problems;
    return outcome;
}

QList<Page> TFFastReport3::preparePages()
{
    PageList pages;
    prepare(pages);
    return pages.pages;
}

bool TFFastReport3::exportTo(ExportFormat format, const QString& path)
{
    const std::unique_ptr<PageExport> output = MakeExport(format, path);
    prepare(*output);
    // The problems from preparation are kept, and the write error is added after them.
    if (output->finish())
        return true;
    problems << output->error();
    return false;
}

} // namespace kb::banded
