/*
 * Registers the administration forms with the form factory under their class names, and opens one
 * of them from a menu behind the system password. RegisterAdminForms must have run before
 * OpenAdminForm can find a class name. Each factory lambda builds a new form whenever the registry
 * asks for one.
 */
#include "admin/AdminForms.h"

#include "admin/TFLog.h"
#include "admin/TFUser.h"
#include "admin/TFUserGrup.h"
#include "admin/TFYetkiT.h"
#include "admin/TFYetkiTDev.h"
#include "admin/UserAccounts.h"
#include "forms/TableForms.h"
#include "users/PasswordPrompts.h"

namespace kb::admin {

void RegisterAdminForms()
{
    forms::RegisterFormClass(QStringLiteral("TFUser"), [] {
        // The check runs each time the factory is asked for a TFUser, before the form is built.
        RequireUserEditorLevel();
        return new TFUser;
    });
    forms::RegisterFormClass(QStringLiteral("TFUserGrup"), [] { return new TFUserGrup; });
    forms::RegisterFormClass(QStringLiteral("TFYetkiTDev"), [] { return new TFYetkiTDev; });
    forms::RegisterFormClass(QStringLiteral("TFYetkiT"), [] { return new TFYetkiT; });
    forms::RegisterFormClass(QStringLiteral("TFLog"), [] { return new TFLog; });
}

bool OpenAdminForm(const QString& className)
{
    if (!users::AskSystemPassword())
        return false;
    forms::OpenRegisteredForm(className, forms::ListMode, true, QString());
    return true;
}

} // namespace kb::admin
