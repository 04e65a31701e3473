#pragma once

namespace kb {

// Puts the windows of the report and file-update pieces behind their seams:
// the report screen and printer dialog for text reports, the connection
// window for FTP transfers, and query reports for the menu command
// "RaporHazirla". Called once by the windowed program after start-up.
void InstallReportWindows();

} // namespace kb
