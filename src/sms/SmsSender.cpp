/*
 * Sends SMS messages through the gateway. The account comes from the parameter store or a password
 * prompt. requestInfo fetches the credit and originators, and send refuses to run until they are
 * filled. send checks its inputs, calls GatewayRequest and writes one line per message to an
 * action log file. sendToContacts runs the whole sequence over a list of contacts. notify defaults
 * to ShowInfo.
 */
#include "sms/SmsSender.h"

#include "core/UserError.h"
#include "data/ActionLog.h"
#include "data/ParameterStore.h"
#include "session/Messages.h"
#include "sms/GatewayRequest.h"
#include "core/UserInterface.h"

#include <QDateTime>

namespace kb::sms {

SmsAccount ParameterAccount()
{
    const QString section = QStringLiteral("SMS");
    // User and company fall back to a fixed code; an empty password makes sendToContacts ask for
    // one.
    return {GetParam(section, QStringLiteral("SMS Kullanıcı Kodu"), QStringLiteral("ZENVARO")),
            GetParam(section, QStringLiteral("SMS Şirket"), QStringLiteral("ZENVARO")),
            GetParam(section, QStringLiteral("SMS Şifre"), QString())};
}

std::optional<QString> AskSmsPassword()
{
    const QString title = Translated(QStringLiteral("Şifre"));
    // sendToContacts treats a nullopt here as cancelling the whole run.
    return ui().askText(title, title, QString(), true);
}

SmsSender::SmsSender() : notify([](const QString& text) { ShowInfo(text); }) {}

bool SmsSender::requestInfo()
{
    if (!account.complete()) {
        notify(QStringLiteral("Bağlantı parametreleri eksik.Lütfen bilgilerinizi kontrol ediniz"));
        return false;
    }
    // Cleared before the request, so a failed or coded reply leaves send refusing until a later
    // success.
    credit = {};
    QString reply;
    try {
        reply = GatewayRequest(CreditRequestBody(account), notify);
    } catch (const UserError& error) {
        // Any gateway failure becomes one error with the 393 text on the first line and the stage
        // text below it.
        throw UserError(QStringLiteral("Sunucudan bilgi alınamıyor. (393)\n") + error.text());
    }
    // An empty result follows a coded reply, which notify has already reported.
    if (reply.isEmpty())
        return false;
    const std::optional<SmsCredit> read = ReadCreditReply(reply);
    if (!read)
        throw UserError(QStringLiteral("Rapor bilgisi işlenemiyor. (397)"));
    credit = *read;
    return true;
}

SmsSender::Outcome SmsSender::send(const QString& message, const QString& number, QString* reply)
{
    // Checked in order; only the first failing condition is reported.
    QString refusal;
    if (!account.complete())
        refusal = QStringLiteral("Lütfen kullanıcı bilgilerinizi tam olarak giriniz");
    else if (credit.credit.isEmpty() || credit.originators.isEmpty())
        refusal = QStringLiteral("Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator bilgilerinizi ayarlayınız");
    else if (message.trimmed().isEmpty())
        refusal = QStringLiteral("Lütfen mesajınızı giriniz");
    else if (number.trimmed().isEmpty())
        refusal = QStringLiteral("Lütfen telefon numarasını giriniz");
    if (!refusal.isEmpty()) {
        notify(refusal);
        return Outcome::Refused;
    }
    // One log file serves every send of this sender until sendToContacts starts a new one.
    if (logFileName.isEmpty())
        logFileName = newLogFileName();
    std::optional<QString> coded;
    // A UserError from the gateway propagates from here, so that attempt writes no log line.
    const QString data = GatewayRequest(SendRequestBody(account, message, number), [&](const QString& text) {
        coded = text;
        notify(text);
    });
    // The line is the number alone, or "number : code text" for a coded reply.
    AppendActionLog(logFileName, coded ? number + QStringLiteral(" : ") + *coded : number);
    if (reply)
        *reply = data;
    return coded ? Outcome::Coded : Outcome::Sent;
}

QString SmsSender::newLogFileName()
{
    // The moment as the days since 30.12.1899, as the log names have always been numbered.
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const double days = double(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
    // 45000.5 days gives "SMS45000500.Txt"; the thousandths are truncated.
    return QStringLiteral("SMS") + QString::number(qint64(days * 1000)) + QStringLiteral(".Txt");
}

std::optional<int> SmsSender::sendToContacts(const QString& message, int contacts, const std::function<QString(int)>& visit)
{
    account = ParameterAccount();
    if (account.password.isEmpty()) {
        const std::optional<QString> typed = AskSmsPassword();
        if (!typed)
            return std::nullopt;
        account.password = *typed;
    }
    // The result is not checked: on false the credit stays empty, so the first send is refused and
    // the loop ends; a UserError ends the run.
    requestInfo();
    // A fresh log file for each run, with the message as its first line.
    logFileName = newLogFileName();
    AppendActionLog(logFileName, message);
    int sent = 0;
    // Contacts are visited from the last index down to 0.
    for (int i = contacts - 1; i >= 0; --i) {
        const QString number = visit(i);
        if (number.trimmed().isEmpty())
            continue;
        const Outcome outcome = send(message, number);
        // Blank numbers are skipped above, so a refusal comes from the account, credit or message
        // and would repeat for every later number.
        if (outcome == Outcome::Refused)
            break;
        if (outcome == Outcome::Sent)
            ++sent;
    }
    // Coded replies are not counted as sent.
    return sent;
}

} // namespace kb::sms
