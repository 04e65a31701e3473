/*
 * Rights level 7 passes without asking; any other level, or no session, must pass the system
 * password prompt.
 */
#include "designer/ScriptWritingGuard.h"

#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

namespace kb::designer {

bool ScriptWritingAllowed()
{
    return (FSDM && FSDM->UserLevel == 7) || users::AskSystemPassword();
}

} // namespace kb::designer
