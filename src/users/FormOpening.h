#pragma once

#include "core/UserError.h"

#include <QString>
#include <functional>

namespace kb::users {

class RightsForm;

// A form class as the opening routines take it: its class name (the form's
// name is that without the leading "T") and how to make one. The window of a
// made form is the caller's to free; the routines free it as they say.
struct FormClass {
    QString className;
    std::function<RightsForm*()> create;
    QString formName() const;
};

// A refusal that stops the caller (the user-definition form below level 5).
class RightsError : public UserError {
public:
    using UserError::UserError;
};

// Creates the form, checks it, shows it modally on the page PageIndex and
// frees it; the modal result, 0 when refused. Throws RightsError for the
// user-definition form below level 5.
int ShowFormModal(const FormClass& formClass, int pageIndex);

} // namespace kb::users
