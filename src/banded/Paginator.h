#pragma once

#include "banded/DesignModel.h"
#include "banded/PageModel.h"

#include <QStringList>

namespace kb::banded {

class ReportData;

struct RenderOutcome {
    int pageCount = 0;
    // What could not be shown, one line each: the object and the reason
    // ("Memo4: [frDB.\"X\"]: no such field"); the rest of the report is drawn.
    QStringList problems;
};

// Lays the design out over the bound datasets and hands each finished page
// to the sink. Every report page of the design starts on a new page: the
// report title (once), the page header (every page), the column header
// before the first row (again on each page when it asks to be reprinted),
// group headers when their condition changes, the master band per row with
// its detail bands per related row, group footers, the footer, the report
// summary, and the page footer at the bottom of every page. Totals are kept
// per band: SUM(..., MasterData1) in a group footer covers its group, in the
// footer or summary the whole report, in the page footer its page. A master
// band of several columns puts its rows side by side, a line at a time. A design
// that shows [TotalPages#] is laid out twice, the first time only counted.
RenderOutcome RenderReport(const ReportDesign& design, ReportData& data, PageSink& sink);

} // namespace kb::banded
