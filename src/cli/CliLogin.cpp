#include "cli/CliLogin.h"

#include "cli/Verbs.h"

#include "core/UserInterface.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"
#include "users/LoginService.h"
#include "users/PasswordChange.h"

#include <QProcessEnvironment>

namespace kb::cli {
namespace {

const QString kCaption = QStringLiteral("Vosku Login");

// Typed like the login dialog's fields: upper case.
QString typed(const QString& prompt, bool secret)
{
    return users::LoginInput(ui().askText(kCaption, prompt, QString(), secret).value_or(QString()));
}

QString password()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(QStringLiteral("KARTBAS_PASSWORD")))
        return users::LoginInput(environment.value(QStringLiteral("KARTBAS_PASSWORD")));
    return typed(QStringLiteral("Password"), true);
}

// The forced change after the temporary password, asked on the terminal;
// without one nothing is changed, as when the dialog is closed.
void changePassword(const QString& oldPassword)
{
    const QString newPassword = typed(QStringLiteral("Yeni Şifre"), true);
    if (newPassword.isEmpty())
        return;
    const QString repeated = typed(QStringLiteral("Yeni Şifre (Tekrar)"), true);
    const users::PasswordChangeResult result = users::ChangePassword(FSDM->UserCode, oldPassword, newPassword, repeated);
    if (!result.error.isEmpty())
        ui().showError(result.error);
}

// Statements reach the database unchecked, so only the highest level runs
// them, written out or inside a script. Parameters (the system password among
// them) need the rights of their editor, the configuration table: listing to
// read, updating to write.
bool mayRun(const QStringList& call)
{
    const QString verb = call.value(0);
    bool granted = true;
    if (verb == QLatin1String("sql") || verb == QLatin1String("script")) {
        granted = FSDM->UserLevel == 7;
    } else if (verb == QLatin1String("param")) {
        const QString editor = QStringLiteral("Konfigürasyon Tablosu");
        granted = call.value(1) == QLatin1String("set") ? users::HasUpdateRight(FSDM->UserGroup, editor)
                                                         : users::HasListRight(FSDM->UserGroup, editor);
    }
    if (!granted)
        ui().showError(Translated(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
    return granted;
}

} // namespace

QString takeUserOption(QStringList& args) { return textOption(args, QStringLiteral("--user")); }

bool logIn(const QString& userCode, const QStringList& call)
{
    users::LoginService login;
    login.start();
    const QString code = userCode.isEmpty() ? typed(QStringLiteral("Code"), false) : users::LoginInput(userCode);
    const QString typedPassword = password();
    const users::LoginAttempt attempt = login.login(code, typedPassword, login.languageOf(code));
    login.close();
    if (!attempt.loggedIn()) {
        ui().showError(attempt.error);
        return false;
    }
    login.changePassword = [&typedPassword] { changePassword(typedPassword); };
    login.finish(typedPassword);
    return mayRun(call);
}

} // namespace kb::cli
