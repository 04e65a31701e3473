#include "users/PasswordPrompts.h"

#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"

namespace kb::users {
namespace {

const QString kSystem = QStringLiteral("Sistem");

PasswordPrompt& installedPrompt()
{
    static PasswordPrompt prompt;
    return prompt;
}

bool refuse()
{
    ShowInfo(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
    return false;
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
    const std::optional<QString> typed = AskPassword(QStringLiteral("Please Enter System Password"));
    if (typed && *typed == GetParam(kSystem, QStringLiteral("Sistem Şifresi"), QString()))
        return true;
    return refuse();
}

bool AskOperationPassword(const QString& operationName)
{
    // Read without storing a default: an operation nobody protected stays unlisted.
    const QString stored = SQLLookup(QStringLiteral("SELECT VALUESTR FROM CONFIG WHERE PROGNAME=") + QuotedSql(ProgramName)
                                     + QStringLiteral(" AND SECTIONSTR=") + QuotedSql(kSystem)
                                     + QStringLiteral(" AND KEYNAME=") + QuotedSql(operationName));
    if (stored.isEmpty())
        return true;
    const std::optional<QString> typed = AskPassword(operationName + Translated(QStringLiteral(" Giriniz")));
    if (typed && *typed == stored)
        return true;
    return refuse();
}

} // namespace kb::users
