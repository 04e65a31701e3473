/*
 * Builds the text of status panel 1 from FSDM: program date, user code and level, then either the
 * SQL Server details or the connected database's name, currency and language. The database name
 * chosen there also names the picture that is looked up in the program folder.
 */
#include "data/StatusLine.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "data/ProgramDate.h"
#include "data/RegionalFormats.h"
#include "data/SqlRoutines.h"
#include "session/DatabaseSettings.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QFileInfo>

namespace kb {

void RefreshStatusLine()
{
    TFSDM& sdm = *FSDM;
    QString line = ShortDateText(ProgramDate()) + QStringLiteral(" : ") + sdm.UserCode + QStringLiteral(" (")
        + QString::number(sdm.UserLevel) + QStringLiteral(") Logged In ");
    QString databaseName;
    if (sdm.IsSqlServer) {
        // The picture is named after the connection's default database, while the line itself
        // shows sdm.DatabaseName.
        databaseName = sdm.DB.defaultDatabaseName();
        QString branches = sdm.LoginBranchCode.isEmpty() ? QStringLiteral(" All Branches ")
                                                         : QStringLiteral(" Branch : ") + sdm.LoginBranchCode + QLatin1Char(' ');
        if (!sdm.UserBranchCodes.isEmpty())
            branches += QStringLiteral(" Branches : ") + sdm.UserBranchCodes;
        line += sdm.DatabaseName + branches + QLatin1Char(' ') + sdm.MainCurrency + QLatin1Char(' ')
            + sdm.LanguageCode + QStringLiteral(" <SQL srv:") + sdm.ServerName + QStringLiteral(" pid:")
            + SQLLookup(QStringLiteral("SELECT HOST_ID()")).trimmed() + QLatin1Char('>');
    } else {
        databaseName = ConnectedDatabaseName();
        line += databaseName + QLatin1Char(' ') + sdm.MainCurrency + QLatin1Char(' ') + sdm.LanguageCode;
    }
    SetStatusText(line, 1);
    // programFolder() is concatenated directly, so it must end with a separator for this path to
    // be right.
    const QString picture = programFolder() + databaseName + QStringLiteral(".jpg");
    if (QFileInfo::exists(picture))
        ui().setMainImage(picture);
}

} // namespace kb
