/*
 * Prints the key trail for one reservation number, or KeyTrailSql(0) when --kno is absent. The
 * system password must be given first, taken from KARTBAS_SYSTEM_PASSWORD when set and from the
 * prompt otherwise. SQL errors are shown and end in Failed.
 */
#include "cli/RowPrinter.h"
#include "cli/Verbs.h"

#include "session/TFSDM.h"
#include "cards/CardStationSchema.h"
#include "cards/KeyTrail.h"
#include "core/UserInterface.h"
#include "users/PasswordPrompts.h"

#include <QTextStream>

namespace kb::cli {

int runKeysVerb(const QStringList& arguments)
{
    QStringList args = arguments;
    const std::optional<int> kno = intOption(args, QStringLiteral("--kno"));
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("keys takes only --kno N")};
    // Zero and below are refused; an absent --kno reaches KeyTrailSql as 0.
    if (kno && *kno <= 0)
        throw UsageError{QStringLiteral("keys --kno needs a reservation number above 0")};
    // The station lists the trail only after the system password; so does the command.
    if (!withPasswordFrom(QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), [] { return users::AskSystemPassword(); }))
        return Failed;
    try {
        cards::EnsureCardStationSchema();
        db::ExecResult result = FSDM->DB.execute(cards::KeyTrailSql(kno.value_or(0)));
        QTextStream out(stdout);
        printRows(*result.cursor, out);
        return Done;
    } catch (const db::SqlError& e) {
        ui().showError(e.text());
        return Failed;
    }
}

} // namespace kb::cli
