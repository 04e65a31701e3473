#pragma once

#include "reports/QueryReportFile.h"
#include "reports/QueryReportFilter.h"

#include <QString>

namespace kb {

// Completes an opened query report with the filter and runs it to the output
// item (RunQueryReportSql): the template, with its group break when one is
// chosen, becomes the working template in "Tsr"; the conditions text and the
// condition stay set for the text engine and the banded reports until
// ClearQueryReportFilter. Raises what ApplyQueryReportFilter and the run
// raise; nothing runs when the filter is refused.
void RunFilteredQueryReport(const QString& fileName, const reports::QueryReportFile& report,
                            const reports::QueryReportFilter& filter, int outputItem, const QString& title);

// Clears the conditions text and the condition when the filter dialog closes.
void ClearQueryReportFilter();

} // namespace kb
