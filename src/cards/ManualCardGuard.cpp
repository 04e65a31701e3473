/*
 * Gates cards written by hand on the operation password and logs each refusal with the user code,
 * which is empty when there is no session.
 */
#include "cards/ManualCardGuard.h"

#include "cards/CardLog.h"

#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

namespace kb::cards {

bool AuthoriseManualCard()
{
    if (users::AskOperationPassword(ManualCardPassword))
        return true;
    AppendCardLog(QDate::currentDate(), QStringLiteral("Manuel Kart Sifresi Reddedildi. Kullanici:")
                                            + (FSDM ? FSDM->UserCode : QString()));
    return false;
}

} // namespace kb::cards
