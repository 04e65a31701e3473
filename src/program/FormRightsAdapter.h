#pragma once

#include "forms/FormHooks.h"

namespace kb {

// The rights routines as the data forms' hook: the eight actions and the
// form's own menu of a group's form, by its caption.
forms::FormRights ApplyRightsToForm(const QString& group, const QString& caption, QMenuBar* menu);

} // namespace kb
