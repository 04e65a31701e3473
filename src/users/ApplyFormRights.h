#pragma once

#include <QString>

namespace kb::users {

class RightsForm;

// Applies the rights of a group to a shown data form: the eight actions from
// the form's USERD row (or the level), the items of its own menu from the
// row of caption + " Menu", and grid editing from the change and add rights.
void ApplyFormRights(RightsForm& form, const QString& groupCode, const QString& caption);

} // namespace kb::users
