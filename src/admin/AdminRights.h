#pragma once

#include "users/FormRights.h"

#include <QString>

namespace kb::admin {

// The caption of each administration form: rights rows go by these.
inline const QString UserEditorCaption = QStringLiteral("Kullanıcı Tanımları");
inline const QString GroupEditorCaption = QStringLiteral("Grup Tanımları");
inline const QString RightsEditorCaption = QStringLiteral("Yetki Tanımlama");
inline const QString LogViewerCaption = QStringLiteral("Log Listesi");

// Whether the logged-in user's group holds a right on the form with that
// caption, as the form's actions have it: its USERD row decides, else the
// level (list above 0, add from 2, change from 3, delete from 4).
bool HoldsFormRight(const QString& caption, users::Right right);

} // namespace kb::admin
