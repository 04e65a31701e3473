#include "cli/Verbs.h"

#include "admin/AdminRights.h"
#include "core/UserError.h"
#include "core/UserInterface.h"
#include "session/Messages.h"
#include "sms/SmsSender.h"
#include "users/PasswordPrompts.h"

#include <QProcessEnvironment>
#include <QTextStream>

namespace kb::cli {
namespace {

// The SMS dialog is reached from the address book, which the station's
// settings menu opens behind the system password and its list right.
bool allowed()
{
    if (!withPasswordFrom(QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), [] { return users::AskSystemPassword(); }))
        return false;
    if (admin::HoldsFormRight(QStringLiteral("Rehber"), users::Right::List))
        return true;
    ui().showError(Translated(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
    return false;
}

// The account of the parameters; an empty password comes from
// KARTBAS_SMS_PASSWORD, else the terminal. False when none was given.
bool takeAccount(sms::SmsSender& sender)
{
    sender.account = sms::ParameterAccount();
    if (!sender.account.password.isEmpty())
        return true;
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const std::optional<QString> typed = environment.contains(QStringLiteral("KARTBAS_SMS_PASSWORD"))
                                           ? std::optional<QString>(environment.value(QStringLiteral("KARTBAS_SMS_PASSWORD")))
                                           : sms::AskSmsPassword();
    if (!typed)
        return false;
    sender.account.password = *typed;
    return true;
}

} // namespace

int runSmsVerb(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString number = textOption(args, QStringLiteral("--number"));
    const QString text = textOption(args, QStringLiteral("--text"));
    const bool credit = args == QStringList{QStringLiteral("credit")} && number.isEmpty() && text.isEmpty();
    const bool send = args == QStringList{QStringLiteral("send")};
    if (!credit && !send)
        throw UsageError{QStringLiteral("sms credit | sms send --number N --text TEXT")};
    if (!allowed())
        return Failed;
    sms::SmsSender sender;
    // Every message of the sender refuses or fails the call.
    sender.notify = [](const QString& message) { ui().showError(message); };
    try {
        if (!takeAccount(sender) || !sender.requestInfo())
            return Failed;
        QTextStream out(stdout);
        if (credit) {
            out << sender.credit.credit << '\n';
            for (const QString& originator : std::as_const(sender.credit.originators))
                out << originator << '\n';
            return Done;
        }
        QString reply;
        if (sender.send(text, number, &reply) != sms::SmsSender::Outcome::Sent)
            return Failed;
        out << reply.trimmed() << '\n';
        return Done;
    } catch (const UserError& error) {
        ui().showError(error.text());
        return Failed;
    }
}

} // namespace kb::cli
