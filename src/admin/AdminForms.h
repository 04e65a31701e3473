#pragma once

#include <QString>

namespace kb::admin {

// Registers the administration forms by class name: TFUser (which refuses to
// be made below level 5), TFUserGrup, TFYetkiTDev and its classic twin
// TFYetkiT, TFLog.
void RegisterAdminForms();

// An administration form from a settings menu: behind the system password,
// in list mode, modally. False when the password was refused.
bool OpenAdminForm(const QString& className);

} // namespace kb::admin
