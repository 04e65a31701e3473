#pragma once

#include "reports/WindowsPrintLayout.h"

class QPrinter;

namespace kb::reports {

// Draws the laid-out lines on the printer in the print font, one text line
// each; a page ends where the layout ends it or where the paper does. False
// when the printer could not be started.
bool PrintReportLines(QPrinter& printer, const QList<PrintedLine>& lines, const WindowsPrintSettings& settings);

} // namespace kb::reports
