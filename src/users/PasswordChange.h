#pragma once

#include <QString>

namespace kb::users {

// The user's own password change, as the dialog TFSifreD and the command
// line do it. Messages are in the user's language.
struct PasswordChangeResult {
    enum class Outcome { CodeMissing, Refused, Declined, Changed };
    Outcome outcome = Outcome::Refused;
    QString error;
};

// Checks the repetition and the old password against the user table, asks for
// confirmation, then stores the new password. The user table is closed again
// in every case.
PasswordChangeResult ChangePassword(const QString& userCode, const QString& oldPassword, const QString& newPassword,
                                    const QString& repeatedPassword);

} // namespace kb::users
