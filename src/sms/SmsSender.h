#pragma once

#include "sms/SmsRequests.h"

#include <QString>
#include <functional>
#include <optional>

namespace kb::sms {

// The account of the parameters "SMS" / "SMS Kullanıcı Kodu", "SMS Şirket"
// and "SMS Şifre".
SmsAccount ParameterAccount();
// The password box of the bulk send: titled and prompted with the translated
// "Şifre"; nullopt when cancelled.
std::optional<QString> AskSmsPassword();

// The SMS dialog's work without its window, shared with the command line.
// Messages (the checks' refusals and the gateway's coded replies) go to
// Notify, which shows an information box unless replaced.
class SmsSender {
public:
    SmsSender();

    SmsAccount account;
    SmsCredit credit;   // empty until "Bilgileri İste" succeeds
    QString logFileName; // the action log of the numbers sent
    std::function<void(const QString&)> notify;

    // "Bilgileri İste": the credit and originators of the account. False when
    // the account is incomplete or the gateway answered with a code. Throws
    // UserError "Sunucudan bilgi alınamıyor. (393)" (with the gateway's
    // reason) or "Rapor bilgisi işlenemiyor. (397)".
    bool requestInfo();

    enum class Outcome { Sent, Refused, Coded };
    // "Gönder": the message to one number, after the dialog's checks; the
    // number goes to the log (with the gateway's text when it was refused
    // there). Returns the gateway's data reply in Reply. Throws UserError
    // for a gateway that cannot be reached.
    Outcome send(const QString& message, const QString& number, QString* reply = nullptr);

    // A new log file name: "SMS" + the moment as a day count x 1000 + ".Txt".
    static QString newLogFileName();

    // "&Mesajı Gönder" from step 3 on: the account of the parameters (the
    // password asked when it has none; cancelling ends), the credit, the
    // message to the log, then every contact from the last to the first:
    // Visit(i) makes contact i current and gives its mobile number; empty
    // ones are skipped. The first refused send ends the round, as every
    // following one would be refused the same way. Returns the number of
    // messages the gateway took; nullopt when nothing was tried.
    std::optional<int> sendToContacts(const QString& message, int contacts, const std::function<QString(int)>& visit);
};

} // namespace kb::sms
