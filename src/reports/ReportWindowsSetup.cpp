#include "reports/ReportWindowsSetup.h"

#include "comms/FtpUpdate.h"
#include "comms/TFStdFtp.h"
#include "menus/MenuCommands.h"
#include "reports/ReportCatalogue.h"
#include "reports/WidgetTextReportHost.h"

namespace kb {

void InstallReportWindows()
{
    static WidgetTextReportHost host;
    setTextReportHost(&host);
    comms::setFtpWindowFactory(comms::TFStdFtp::open);
    menus::menuScriptHooks().runQueryReport = [](const QString& fileName) { RunQueryReport(fileName, QStringLiteral("1.0")); };
}

} // namespace kb
