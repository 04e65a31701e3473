#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kb::sms {

// The account at the gateway: the user code, the company code and the password.
struct SmsAccount {
    QString user;
    QString company;
    QString password;

    bool complete() const { return !user.isEmpty() && !password.isEmpty() && !company.isEmpty(); }
};

// The credit and the originators of the account, as the credit request answers them.
struct SmsCredit {
    QString credit;
    QStringList originators;
};

// Text for an XML element: "&", "<", ">" and quotes as entities.
QString XmlEscaped(const QString& text);

// The request bodies: no declaration, no line breaks, every value escaped.
QString CreditRequestBody(const SmsAccount& account);
QString SendRequestBody(const SmsAccount& account, const QString& message, const QString& number);

// The text of a coded reply ("01" ... "16", blanks and line ends around it
// ignored); nullopt for a data reply.
std::optional<QString> CodedReplyText(const QString& reply);

// The credit reply: the credit before the first line feed, then every piece
// ending in a line feed is an originator. Nullopt for a reply without a line feed.
std::optional<SmsCredit> ReadCreditReply(const QString& reply);

} // namespace kb::sms
