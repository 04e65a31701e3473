/*
 * Builds the gateway's XML request bodies and reads its replies. Both bodies share one credentials
 * element, and every value is passed through XmlEscaped. A reply is either one of a fixed table of
 * two-digit codes or, for the credit request, line-feed-separated data.
 */
#include "sms/SmsRequests.h"

#include <QHash>

namespace kb::sms {
namespace {

QString userElement(const SmsAccount& account)
{
    // User and company are joined by a hyphen: user "A" and company "B" give
    // <UserName>A-B</UserName>.
    return QStringLiteral("<UserName>") + XmlEscaped(account.user) + QLatin1Char('-') + XmlEscaped(account.company)
         + QStringLiteral("</UserName><PassWord>") + XmlEscaped(account.password) + QStringLiteral("</PassWord>");
}

} // namespace

QString XmlEscaped(const QString& text)
{
    // toHtmlEscaped handles &, <, > and the double quote; the apostrophe is added here.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return escaped;
}

QString CreditRequestBody(const SmsAccount& account)
{
    return QStringLiteral("<MainReportRoot>") + userElement(account) + QStringLiteral("<Action>4</Action></MainReportRoot>");
}

QString SendRequestBody(const SmsAccount& account, const QString& message, const QString& number)
{
    // Originator and SDate are sent as empty elements.
    return QStringLiteral("<MainmsgBody>") + userElement(account) + QStringLiteral("<Action>0</Action><Mesgbody>")
         + XmlEscaped(message) + QStringLiteral("</Mesgbody><Numbers>") + XmlEscaped(number)
         + QStringLiteral("</Numbers><Originator></Originator><SDate></SDate></MainmsgBody>");
}

std::optional<QString> CodedReplyText(const QString& reply)
{
    // A function-local static, so the table is built once, on the first call.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("01"), QStringLiteral("Hatalı Kullanıcı Adı/Parola")},
        {QStringLiteral("02"), QStringLiteral("Yetersiz kredi")},
        {QStringLiteral("03"), QStringLiteral("Tanımsız Action değeri")},
        {QStringLiteral("04"), QStringLiteral("Gelen XML Yok")},
        {QStringLiteral("05"), QStringLiteral("XML Düğümü eksik ve ya hatalı")},
        {QStringLiteral("06"), QStringLiteral("Tanımsız Originator")},
        {QStringLiteral("07"), QStringLiteral("MsgId yok")},
        {QStringLiteral("08"), QStringLiteral("Verilen tarihlerde gönderilmiş rapor yok")},
        {QStringLiteral("09"), QStringLiteral("Tarih alanları boş hatalı")},
        {QStringLiteral("10"), QStringLiteral("SMS gönderilemedi")},
        {QStringLiteral("11"), QStringLiteral("Tanımlanamayan hata!!!")},
        {QStringLiteral("12"), QStringLiteral("Admin yetkisiyle ulaşılan bir alana Adminden başkası ulaşmaya çalıştı")},
        {QStringLiteral("13"), QStringLiteral("Rapor istenen User yok")},
        {QStringLiteral("14"), QStringLiteral("Eksik bilgi girişi.Yeni User oluşturulamadı")},
        {QStringLiteral("15"), QStringLiteral("Eklenmeye çalışılan User mevcut")},
        {QStringLiteral("16"), QStringLiteral("User başarıyla eklendi")},
    };
    // The whole trimmed reply must equal a key: " 02\r\n" matches, "02 ok" does not.
    const auto found = texts.constFind(reply.trimmed());
    if (found == texts.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<SmsCredit> ReadCreditReply(const QString& reply)
{
    const qsizetype firstEnd = reply.indexOf(QLatin1Char('\n'));
    // A reply without any line feed gives nullopt, even if it holds a credit value.
    if (firstEnd < 0)
        return std::nullopt;
    SmsCredit result;
    result.credit = reply.left(firstEnd).trimmed();
    qsizetype start = firstEnd + 1;
    // "150\nA\nB\n" gives credit "150" and originators A and B; with "150\nA\nB" only A is kept,
    // because the last piece has no line feed; "150\n\n" gives one empty originator.
    for (qsizetype end = reply.indexOf(QLatin1Char('\n'), start); end >= 0; end = reply.indexOf(QLatin1Char('\n'), start)) {
        result.originators << reply.mid(start, end - start).trimmed();
        start = end + 1;
    }
    return result;
}

} // namespace kb::sms
