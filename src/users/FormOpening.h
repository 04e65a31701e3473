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

// The modal result of a form that reports a picked record.
inline constexpr int PickedResult = 99;

// Creates the form, checks it, shows it modally on the page PageIndex and
// frees it; the modal result, 0 when refused. Throws RightsError for the
// user-definition form below level 5.
int ShowFormModal(const FormClass& formClass, int pageIndex);

// Opens a data form: mode -1 new record, 0 list, 1 the record the filter
// selects, any other value the list with the filter. Modal: the modal result;
// otherwise the form is shown as a tab of the main window ("PCForms") and the
// result is 0, as it is on refusal.
int OpenForm(const FormClass& formClass, int mode, bool modal, const QString& filter = QString());

// Opens a form to pick a record: 99 when one was picked (its first field is
// then PickedValue()), else the modal result; 0 when refused.
int SelectFromForm(const FormClass& formClass, const QString& filter = QStringLiteral(" 1=1 "));

// The code the last picking form handed back; cleared when a form is opened.
QString PickedValue();

} // namespace kb::users
