#pragma once

#include <QString>

namespace kb {

// Texts shared by the report runners, the text report engine and raw printing.
// They hold for the current report of the process (one report runs at a time
// on the one user-interface thread).

// The conditions of the filter dialog, printed above the column heading.
extern QString ReportConditionsText;
// The condition the open filter dialog inserted into its report's statement;
// the text engine inserts it into the template's query lines too.
extern QString QueryFilterCondition;
// Raised while the filter dialog of a query report is open: its banded
// reports run without the report question.
extern bool QueryFilterDialogOpen;
// The caption of the form whose list is printed.
extern QString ReportTitleText;
// The two template lines above the detail line of the last text report, as
// they stood after expansion; raw printing repeats them on every page.
extern QString PageHeaderLine1;
extern QString PageHeaderLine2;

} // namespace kb
