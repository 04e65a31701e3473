/*
 * Answers whether the logged-in user may use a right on a form, and answers false when there is no
 * session.
 */
#include "admin/AdminRights.h"

#include "session/TFSDM.h"

namespace kb::admin {

bool HoldsFormRight(const QString& caption, users::Right right)
{
    if (!FSDM)
        return false;
    if (right == users::Right::List)
        return users::HasListRight(FSDM->UserGroup, caption);
    if (right == users::Right::Change)
        return users::HasUpdateRight(FSDM->UserGroup, caption);
    const users::RightsRow row = users::ReadRightsRow(FSDM->UserGroup, caption);
    if (row.found)
        return row.has(right);
    const int level = FSDM->UserLevel;
    // When there is no rights row, delete needs level 4 and every other right needs level 2; a
    // level 3 user may add but not delete.
    return right == users::Right::Delete ? level >= 4 : level >= 2;
}

} // namespace kb::admin
