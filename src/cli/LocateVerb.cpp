#include "cli/Verbs.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "station/LocateChannel.h"

namespace kb::cli {

// Only hands a number to the station of this program folder, which looks the
// reservation up under its own login: the verb touches no data itself.
int runLocateVerb(const QStringList& args)
{
    if (args.size() != 1)
        throw UsageError{QStringLiteral("locate needs one reservation number")};
    const std::optional<qlonglong> kno = station::ParseLocateMessage(args.first().toLatin1());
    if (!kno)
        throw UsageError{QStringLiteral("locate needs a reservation number of digits only: ") + args.first()};
    QString reason;
    if (!station::SendLocate(programFolder(), *kno, &reason)) {
        ui().showError(reason);
        return Failed;
    }
    return Done;
}

} // namespace kb::cli
