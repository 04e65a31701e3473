/*
 * Tests the SMS code end to end against a local GatewayServer. It covers how GatewayRequest reads
 * coded replies, the credit request made by SmsSender::requestInfo, the message each failing stage
 * gives, escaping in the request XML, the checks send() makes before asking anything, and
 * sendToContacts with its action log. The fixture points the SMS parameters at the gateway with a
 * one-second time-out and sets default answers. It fills the sender's account and collects every
 * notification in notices. failure() turns a thrown UserError into its text, so each stage's
 * message can be compared directly. SmsContactsTest adds five contacts and records the indices the
 * sender asks for.
 */
#include "GatewayServer.h"
#include "ServicesFixture.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "core/UserError.h"
#include "data/ParameterStore.h"
#include "sms/GatewayRequest.h"
#include "sms/SmsRequests.h"
#include "sms/SmsSender.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QXmlStreamReader>

namespace kb::test {
namespace {

using sms::SmsSender;

// The credit comes first and then the originators, one per line; each line must end in a line
// feed, since a bare "1500" cannot be read (see ACreditReplyWithoutALineFeedCannotBeRead).
const QString kCreditReply = QStringLiteral("1500\nZENVARO\nOTEL\n");

// The text of an element of a request body, read as XML.
QString element(const QString& body, const QString& name)
{
    // The body is parsed as XML, so escaped characters come back decoded; the first element of
    // that name anywhere in the body is taken.
    QXmlStreamReader xml(body);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == name)
            return xml.readElementText();
        if (xml.hasError())
            return QStringLiteral("<bad xml: ") + xml.errorString() + QLatin1Char('>');
    }
    // A missing element gives a marker text, so a failed expectation shows what was absent.
    return QStringLiteral("<missing>");
}

// The values of an action log, in the order written.
QStringList logLines(const QString& fileName)
{
    // The log lives under the program folder's Actions directory, with its lines in the "Liste"
    // section.
    IniFile log(programFolder() + QStringLiteral("Actions/") + fileName);
    log.load();
    QStringList lines;
    for (const auto& [key, value] : log.entries(QStringLiteral("Liste")))
        lines << value;
    return lines;
}

class SmsGatewayTest : public ServicesTest {
protected:
    SmsGatewayTest()
    {
        // Each test starts against this server's address; the one-second time-out produces the
        // time-out line expected below.
        SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Gateway Adresi"), gateway.address());
        SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Zaman Aşımı (sn)"), QStringLiteral("1"));
        SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Kullanıcı Kodu"), QStringLiteral("OTEL"));
        SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Şirket"), QStringLiteral("ACME"));
        gateway.answerCredit(GatewayServer::reply(kCreditReply.toUtf8()));
        // By default the send answer is a plain text that is not one of the gateway's codes.
        gateway.answerSend(GatewayServer::reply("ID4711"));
        // The fields are user code, company and password; the credit request sends the first two
        // joined by a hyphen as its user name.
        sender.account = {QStringLiteral("OTEL"), QStringLiteral("ACME"), QStringLiteral("pw")};
        // Notifications are captured rather than shown, so each test can compare the exact texts.
        sender.notify = [this](const QString& text) { notices << text; };
    }

    // The stage message of a request that fails, or "<none>".
    QString failure(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const UserError& error) {
            return error.text();
        }
        return QStringLiteral("<none>");
    }

    GatewayServer gateway;
    SmsSender sender;
    QStringList notices;
};

TEST_F(SmsGatewayTest, CodedRepliesAreShownAndGiveNoData)
{
    // Every known code gives an empty result and exactly one notice, and a trailing CR LF (as in
    // "02") is still recognised.
    const QList<QPair<QByteArray, QString>> cases = {
        {"01", QStringLiteral("Hatalı Kullanıcı Adı/Parola")},
        {"02\r\n", QStringLiteral("Yetersiz kredi")},
        {"06", QStringLiteral("Tanımsız Originator")},
        {"10", QStringLiteral("SMS gönderilemedi")},
        {"12", QStringLiteral("Admin yetkisiyle ulaşılan bir alana Adminden başkası ulaşmaya çalıştı")},
        {"16", QStringLiteral("User başarıyla eklendi")},
    };
    for (const auto& [reply, text] : cases) {
        notices.clear();
        gateway.answerSend(GatewayServer::reply(reply));
        // The reply is streamed into the failure output, so a failing case names its code.
        EXPECT_EQ(sms::GatewayRequest(QStringLiteral("<MainmsgBody/>"), sender.notify), QString()) << reply.constData();
        EXPECT_EQ(notices, QStringList{text}) << reply.constData();
    }
    notices.clear();
    gateway.answerSend(GatewayServer::reply("17"));
    // A code that is not in the list, such as 17, is returned as data without a notice.
    EXPECT_EQ(sms::GatewayRequest(QStringLiteral("<MainmsgBody/>"), sender.notify), QStringLiteral("17"));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(SmsGatewayTest, TheCreditRequestFillsCreditAndOriginators)
{
    ASSERT_TRUE(sender.requestInfo());
    EXPECT_EQ(sender.credit.credit, QStringLiteral("1500"));
    EXPECT_EQ(sender.credit.originators, (QStringList{QStringLiteral("ZENVARO"), QStringLiteral("OTEL")}));
    ASSERT_EQ(gateway.requests().size(), 1);
    // The credit request is a GET whose body is the whole XML document, with the credit action 4.
    EXPECT_EQ(gateway.requests().first(),
              QStringLiteral("GET <MainReportRoot><UserName>OTEL-ACME</UserName><PassWord>pw</PassWord>"
                             "<Action>4</Action></MainReportRoot>"));
}

TEST_F(SmsGatewayTest, AnIncompleteAccountAsksNothing)
{
    sender.account.company.clear();
    // An empty company stops the request before any connection, with one notice.
    EXPECT_FALSE(sender.requestInfo());
    EXPECT_EQ(notices, QStringList{QStringLiteral("Bağlantı parametreleri eksik.Lütfen bilgilerinizi kontrol ediniz")});
    EXPECT_TRUE(gateway.requests().isEmpty());
}

TEST_F(SmsGatewayTest, ACreditReplyWithoutALineFeedCannotBeRead)
{
    gateway.answerCredit(GatewayServer::reply("1500"));
    EXPECT_EQ(failure([&] { sender.requestInfo(); }), QStringLiteral("Rapor bilgisi işlenemiyor. (397)"));
    // When the reply cannot be read, nothing of it is stored in the credit.
    EXPECT_TRUE(sender.credit.credit.isEmpty());
}

TEST_F(SmsGatewayTest, EachFailingStageSaysWhereItStopped)
{
    // The port was free a moment ago and is closed again, so a connection there is refused quickly
    // instead of timing out.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const QString closedAddress = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    const QString timeOut = QStringLiteral("\nSMS sunucusu 1 saniye içinde yanıt vermedi.");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString expected;
    };
    // Each case changes one thing. Only "no reply" adds the time-out line, while a dropped
    // connection and a non-text reply give the bare stage message.
    const QList<Case> cases = {
        {"nobody listens", [&] { SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Gateway Adresi"), closedAddress); },
         QStringLiteral("HTTP isteği yapılamadı. (283)")},
        {"not a web address", [&] { SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Gateway Adresi"), QStringLiteral("file:///etc/passwd")); },
         QStringLiteral("HTTP isteği yapılamadı. (283)")},
        {"connection dropped", [&] { gateway.answerSend({GatewayServer::Answer::Kind::Drop, {}}); },
         QStringLiteral("Dönüş bilgisi alınamadı. (287)")},
        {"no reply", [&] { gateway.answerSend({GatewayServer::Answer::Kind::Silent, {}}); },
         QStringLiteral("Dönüş bilgisi alınamadı. (287)") + timeOut},
        {"a reply that is no text", [&] { gateway.answerSend(GatewayServer::reply(QByteArray("\x01\x00\xff\xfe", 4))); },
         QStringLiteral("Dönüş bilgisi alınamadı. (287)")},
        {"no gateway set", [&] { SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Gateway Adresi"), QString()); },
         QStringLiteral("SMS sunucusunun adresi tanımlı değil: \"SMS\" / \"SMS Gateway Adresi\" parametresini giriniz.")},
    };
    for (const Case& c : cases) {
        // The address is reset first because several cases overwrite it, and a case must not
        // inherit the one before.
        SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Gateway Adresi"), gateway.address());
        c.arrange();
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(failure([&] { sms::GatewayRequest(QStringLiteral("<MainmsgBody/>"), sender.notify); }), c.expected) << c.name;
        // The time-out of one second holds, with room for a slow machine.
        EXPECT_LT(clock.elapsed(), 5000) << c.name;
    }
}

TEST_F(SmsGatewayTest, AGatewayThatCannotBeAskedStopsTheCreditRequestWithItsReason)
{
    gateway.answerCredit({GatewayServer::Answer::Kind::Drop, {}});
    // The credit stage's message comes first, and the request stage's reason follows it on its own
    // line.
    EXPECT_EQ(failure([&] { sender.requestInfo(); }),
              QStringLiteral("Sunucudan bilgi alınamıyor. (393)\nDönüş bilgisi alınamadı. (287)"));
}

TEST_F(SmsGatewayTest, XmlCharactersOfTheMessageArriveWhole)
{
    // Credit is fetched first, because send() refuses without it.
    ASSERT_TRUE(sender.requestInfo());
    // The message holds all five XML special characters, so any missing escape would break the
    // parse or change the text.
    const QString message = QStringLiteral("Oda <101> & \"Süit\" 'hazır'");
    ASSERT_EQ(sender.send(message, QStringLiteral("0532 123-45-67")), SmsSender::Outcome::Sent);
    ASSERT_EQ(gateway.sends().size(), 1);
    const QString body = gateway.sends().first();
    EXPECT_EQ(element(body, QStringLiteral("Mesgbody")), message);
    // The number goes as typed.
    EXPECT_EQ(element(body, QStringLiteral("Numbers")), QStringLiteral("0532 123-45-67"));
    // The body ends with empty Originator and SDate elements even though the credit reply listed
    // originators.
    EXPECT_TRUE(body.endsWith(QStringLiteral("<Originator></Originator><SDate></SDate></MainmsgBody>")));
}

// The checks run in a fixed order: the account, then the credit, then the message, then the
// number. Each case fails at exactly one of them and gets only that notice.
TEST_F(SmsGatewayTest, SendingChecksTheBoxesInOrderBeforeAnyRequest)
{
    const QString hint = QStringLiteral("Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator bilgilerinizi ayarlayınız");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;
        QString number;
        QString expected;
    };
    const QList<Case> cases = {
        {"no password", [&] { sender.account.password.clear(); }, QString(), QString(),
         QStringLiteral("Lütfen kullanıcı bilgilerinizi tam olarak giriniz")},
        {"no credit", [] {}, QString(), QString(), hint},
        {"no message", [&] { sender.credit = {QStringLiteral("5"), {QStringLiteral("OTEL")}}; }, QString(), QStringLiteral("0532"),
         QStringLiteral("Lütfen mesajınızı giriniz")},
        {"no number", [&] { sender.credit = {QStringLiteral("5"), {QStringLiteral("OTEL")}}; }, QStringLiteral("Merhaba"),
         QStringLiteral("  "), QStringLiteral("Lütfen telefon numarasını giriniz")},
    };
    for (const Case& c : cases) {
        // The account is made complete and the credit empty again, so each case meets only the
        // problem its arrange step adds.
        sender.account = {QStringLiteral("OTEL"), QStringLiteral("ACME"), QStringLiteral("pw")};
        sender.credit = {};
        notices.clear();
        c.arrange();
        EXPECT_EQ(sender.send(c.message, c.number), SmsSender::Outcome::Refused) << c.name;
        EXPECT_EQ(notices, QStringList{c.expected}) << c.name;
    }
    // No refusal may have reached the gateway.
    EXPECT_TRUE(gateway.requests().isEmpty());
}

class SmsContactsTest : public SmsGatewayTest {
protected:
    // Five contacts, two of them without a mobile number.
    const QStringList mobiles = {QStringLiteral("05321111111"), QString(), QStringLiteral("05323333333"), QStringLiteral(" "),
                                 QStringLiteral("05325555555")};
    QList<int> visited;

    std::optional<int> sendToAll(const QString& message)
    {
        // The result is the number of messages sent, or nullopt when the operator cancels the
        // password question.
        return sender.sendToContacts(message, int(mobiles.size()), [this](int i) {
            visited << i;
            return mobiles.at(i);
        });
    }
};

TEST_F(SmsContactsTest, EveryContactWithAMobileNumberGetsTheMessageLastFirst)
{
    // sendToContacts takes its password from this parameter rather than the fixture's account, as
    // the PassWord check below shows.
    SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QStringLiteral("gizli"));
    EXPECT_EQ(sendToAll(QStringLiteral("Yeni yıl & indirim")), 3);
    // Contacts are walked from the last to the first, each one asked for once, including those
    // without a number.
    EXPECT_EQ(visited, (QList<int>{4, 3, 2, 1, 0}));
    QStringList numbers;
    for (const QString& body : gateway.sends())
        numbers << element(body, QStringLiteral("Numbers"));
    EXPECT_EQ(numbers, (QStringList{mobiles.at(4), mobiles.at(2), mobiles.at(0)}));
    EXPECT_TRUE(gateway.requests().first().contains(QLatin1String("<PassWord>gizli</PassWord>")));
    // The log holds the message first and then each number sent, in the order sent.
    EXPECT_EQ(logLines(sender.logFileName),
              (QStringList{QStringLiteral("Yeni yıl & indirim"), mobiles.at(4), mobiles.at(2), mobiles.at(0)}));
    EXPECT_TRUE(sender.logFileName.startsWith(QLatin1String("SMS")) && sender.logFileName.endsWith(QLatin1String(".Txt")));
}

TEST_F(SmsContactsTest, NoCreditRefusesTheSends)
{
    SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QStringLiteral("gizli"));
    // A coded credit reply leaves the credit empty, so every send is refused before any send
    // request.
    gateway.answerCredit(GatewayServer::reply("02"));
    EXPECT_EQ(sendToAll(QStringLiteral("Merhaba")), 0);
    EXPECT_TRUE(sender.credit.credit.isEmpty());
    EXPECT_EQ(notices, (QStringList{QStringLiteral("Yetersiz kredi"),
                                    QStringLiteral("Lütfen \"Bilgileri İste\" butonuna basarak\nKredi ve Originator bilgilerinizi ayarlayınız")}));
    EXPECT_TRUE(gateway.sends().isEmpty());
}

TEST_F(SmsContactsTest, ARefusedSendIsLoggedWithTheGatewaysText)
{
    SetParam(QStringLiteral("SMS"), QStringLiteral("SMS Şifre"), QStringLiteral("gizli"));
    gateway.answerSend(GatewayServer::reply("10"));
    EXPECT_EQ(sendToAll(QStringLiteral("Merhaba")), 0);
    EXPECT_EQ(gateway.sends().size(), 3);
    // A refused send is still requested and logged as the number, " : ", and the gateway's text.
    EXPECT_EQ(logLines(sender.logFileName).value(1), mobiles.at(4) + QStringLiteral(" : SMS gönderilemedi"));
}

TEST_F(SmsContactsTest, AnEmptyPasswordIsAskedAndCancellingSendsNothing)
{
    // With no password parameter set, the operator is asked for one, and a nullopt answer stands
    // for cancelling that question.
    user.answerText(std::nullopt);
    EXPECT_EQ(sendToAll(QStringLiteral("Merhaba")), std::nullopt);
    EXPECT_TRUE(gateway.requests().isEmpty());
    EXPECT_TRUE(visited.isEmpty());
    // Cancelling happens before any contact is visited or any log is started.
    EXPECT_TRUE(sender.logFileName.isEmpty());

    user.answerText(QStringLiteral("typed"));
    EXPECT_EQ(sendToAll(QStringLiteral("Merhaba")), 3);
    EXPECT_TRUE(gateway.requests().first().contains(QLatin1String("<PassWord>typed</PassWord>")));
}

} // namespace
} // namespace kb::test
