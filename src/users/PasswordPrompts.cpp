/*
 * Asks for the system password or for an operation's password and compares it with the stored
 * value. AskPassword uses the installed prompt when there is one, else the user-interface seam's
 * text question. The system password comes from the parameter store. An operation's password comes
 * from this program's CONFIG row under the section Sistem, with the operation's name as key. Each
 * refusal shows a message and returns false.
 */
#include "users/PasswordPrompts.h"

#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/dataset/DataSetError.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"

namespace kb::users {
namespace {

const QString kSystem = QStringLiteral("Sistem");

PasswordPrompt& installedPrompt()
{
    // Starts empty; setPasswordPrompt replaces it for all later calls.
    static PasswordPrompt prompt;
    return prompt;
}

bool refuse()
{
    ShowInfo(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    return false;
}

// A password that cannot be read grants nothing.
bool refuseUnread()
{
    ShowInfo(QStringLiteral("Şifre okunamadı; işleme izin verilmedi."));
    return false;
}

// The operation's password row, empty when nobody protected it; nullopt when
// the read failed (the failure is shown).
std::optional<QString> operationPassword(const QString& operationName)
{
    try {
        // Matched on program name, section and key; no row gives an empty string, which
        // AskOperationPassword treats as unprotected.
        db::ExecResult r = FSDM->DB.execute(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME=") + QuotedSql(ProgramName)
                                            + QStringLiteral(" AND SECTIONSTR=") + QuotedSql(kSystem)
                                            + QStringLiteral(" AND KEYNAME=") + QuotedSql(operationName));
        return r.cursor && r.cursor->next() ? r.cursor->value(0).toString() : QString();
    } catch (const std::exception& error) {
        // The failure is shown as text and reported as nullopt, which callers turn into a refusal.
        ui().showMessage(data::errorText(error));
        return std::nullopt;
    }
}

} // namespace

void setPasswordPrompt(PasswordPrompt prompt) { installedPrompt() = std::move(prompt); }

std::optional<QString> AskPassword(const QString& caption)
{
    if (installedPrompt())
        return installedPrompt()(caption);
    return ui().askText(caption, QStringLiteral("Sistem Şifrenizi Giriniz."), QString(), true);
}

bool AskSystemPassword()
{
    // nullopt means the value could not be read, which refuses without showing the prompt.
    const std::optional<QString> stored = ReadParam(kSystem, QStringLiteral("Sistem Şifresi"), QString());
    if (!stored)
        return refuseUnread();
    const std::optional<QString> typed = AskPassword(QStringLiteral("Please Enter System Password"));
    // A cancelled prompt gives nullopt and refuses; an empty stored password still needs an empty
    // typed answer.
    if (typed && *typed == *stored)
        return true;
    return refuse();
}

bool AskOperationPassword(const QString& operationName)
{
    // Read without storing a default: an operation nobody protected stays unlisted.
    const std::optional<QString> stored = operationPassword(operationName);
    if (!stored)
        return refuseUnread();
    if (stored->isEmpty())
        return true;
    // The caption is the operation's name followed by a translated suffix.
    const std::optional<QString> typed = AskPassword(operationName + Translated(QStringLiteral(" Giriniz")));
    if (typed && *typed == *stored)
        return true;
    return refuse();
}

} // namespace kb::users
