/*
 * Registers the TFRehber factory. The form is built only after the system password is accepted;
 * otherwise the factory returns nullptr.
 */
#include "addressbook/AddressBookForms.h"

#include "addressbook/TFRehber.h"
#include "forms/TableForms.h"
#include "users/PasswordPrompts.h"

namespace kb::addressbook {

void RegisterAddressBookForms()
{
    forms::RegisterFormClass(QStringLiteral("TFRehber"), []() -> QDialog* {
        if (!users::AskSystemPassword())
            return nullptr;
        return new TFRehber;
    });
}

} // namespace kb::addressbook
