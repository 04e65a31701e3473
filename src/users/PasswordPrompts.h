#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace kb::users {

// The password prompt: the caption in, the typed text out; nullopt when the
// person cancelled. The window program installs the dialog TFSifreGir; until
// then the user-interface seam asks.
using PasswordPrompt = std::function<std::optional<QString>(const QString& caption)>;
void setPasswordPrompt(PasswordPrompt prompt);
std::optional<QString> AskPassword(const QString& caption);

// The system password ("Sistem" / "Sistem Şifresi"): the prompt is always
// shown, even when the stored password is empty; an exact match grants.
bool AskSystemPassword();
// The password of one operation ("Sistem" / the operation's name): an empty
// one grants without asking; otherwise an exact match grants.
bool AskOperationPassword(const QString& operationName);

} // namespace kb::users
