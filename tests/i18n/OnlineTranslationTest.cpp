/*
 * Tests the online translation: parsing the service's JSON answer, building its request URL, and
 * the flow that sends unknown sentences to a local TranslationServer and stores the result. The
 * fixture sets a wait round of 1 ms, so a silent service times out quickly. useService turns the
 * service on and points it at an address, and queryOf decodes the query of a request the server
 * received. The service is used only when "Use Google Translation" is "1".
 */
#include "I18nFixture.h"
#include "TranslationServer.h"

#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "i18n/OnlineTranslation.h"
#include "i18n/SentenceStore.h"
#include "i18n/TFCevir.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QHostAddress>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

namespace kb::test {
namespace {

TEST(TranslationAnswer, TakesTheTranslatedTextWithItsEscapesUndone)
{
    struct Case {
        QByteArray answer;
        QString translation;
    };
    // The cases are a plain answer, one with JSON and HTML escapes to undo, one with Turkish
    // letters, a null responseData, a cut-off answer and an empty one. The last three give an
    // empty string.
    const Case cases[] = {
        {serviceAnswer(QStringLiteral("Good morning")), QStringLiteral("Good morning")},
        {serviceAnswer(QStringLiteral("Tom \\u0026 Jerry &amp; &quot;Co&quot; &lt;b&gt; &#39;x&#34;")),
         QStringLiteral("Tom & Jerry & \"Co\" <b> 'x\"")},
        {serviceAnswer(QStringLiteral("Günaydın çiçek")), QStringLiteral("Günaydın çiçek")},
        {QByteArrayLiteral("{\"responseData\": null, \"responseStatus\": 400}"), QString()},
        {QByteArrayLiteral("{\"responseData\": {\"translatedText\":\"cut off"), QString()},
        {QByteArray(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        EXPECT_EQ(ParseTranslationAnswer(c.answer), c.translation);
    }
}

TEST(TranslationRequest, EncodesEveryValue)
{
    const QString url = TranslationRequestUrl(QStringLiteral("http://service/translate"),
                                              QStringLiteral("Çay & kahve=?#ü"), QStringLiteral("tr"),
                                              QStringLiteral("en"));
    // Each value is percent-encoded as UTF-8, including the "|" between the two codes (%7C). The
    // text "Çay" becomes "%C3%87ay".
    EXPECT_EQ(url, QStringLiteral("http://service/translate?v=1.0&q=%C3%87ay%20%26%20kahve%3D%3F%23%C3%BC"
                                  "&langpair=tr%7Cen"));
}

class OnlineTranslationTest : public I18nTest {
protected:
    OnlineTranslationTest()
    {
        // With 1000 rounds per timeout, 1 ms per round gives a 1-second wait.
        SetParam(QStringLiteral("Sistem"), QStringLiteral("Translation Wait Round (ms)"), QStringLiteral("1"));
    }

    void useService(const QString& address)
    {
        SetParam(QStringLiteral("Sistem"), QStringLiteral("Use Google Translation"), QStringLiteral("1"));
        SetParam(QStringLiteral("Sistem"), QStringLiteral("Translation Service Address"), address);
    }

    // The decoded query of a request target.
    static QUrlQuery queryOf(const QString& target) { return QUrlQuery(QUrl(target).query()); }
};

TEST_F(OnlineTranslationTest, AnsweringServiceFillsANewEntry)
{
    TranslationServer server(TranslationServer::Mode::Answer, serviceAnswer(QStringLiteral("Coffee and tea 10")));
    useService(server.address());
    useLanguage(QStringLiteral("EN"));

    // Translating a sentence with no stored entry asks the service and returns its answer.
    EXPECT_EQ(TranslateSentence(QStringLiteral("Kahve & çay %10")), QStringLiteral("Coffee and tea 10"));
    ASSERT_EQ(server.requests().size(), 1);
    const QUrlQuery query = queryOf(server.requests().first());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("v")), QStringLiteral("1.0"));
    // "&" and "%" are removed before sending. "Kahve & çay %10" becomes "Kahve  çay 10", and the
    // doubled space is kept.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("Kahve  çay 10"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("langpair"), QUrl::FullyDecoded), QStringLiteral("tr|en"));
    // The answer is stored under SentenceKey of the original text, with "&" and "%" still in it,
    // for language EN.
    EXPECT_EQ(setupScalar(QStringLiteral("SELECT TRANSLATION FROM LANGSENTD WHERE LANGCODE='EN' AND LANGSENTID IN "
                                         "(SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT=")
                          + QuotedSql(SentenceKey(QStringLiteral("Kahve & çay %10"))) + u')')
                  .toString(),
              QStringLiteral("Coffee and tea 10"));

    // A stored entry does not ask the service again.
    TranslateSentence(QStringLiteral("Kahve & çay %10"));
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(OnlineTranslationTest, ServiceSwitchedOffIsNotAsked)
{
    TranslationServer server(TranslationServer::Mode::Answer, serviceAnswer(QStringLiteral("Hello")));
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Translation Service Address"), server.address());
    // The service address is set but "Use Google Translation" is not, so the result is empty and
    // nothing is sent.
    EXPECT_EQ(TranslateOnline(QStringLiteral("Merhaba"), QStringLiteral("EN")), QString());
    useService(server.address());
    // Text made only of "&" and "%" is empty once they are removed, so it is not sent either.
    EXPECT_EQ(TranslateOnline(QStringLiteral("&%"), QStringLiteral("EN")), QString());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(OnlineTranslationTest, FailingOrSilentServiceGivesTheSourceText)
{
    // A service that fails or never answers is asked once, and the source text comes back
    // unchanged.
    for (const auto mode : {TranslationServer::Mode::Fail, TranslationServer::Mode::Silent}) {
        TranslationServer server(mode);
        useService(server.address());
        EXPECT_EQ(TranslateOnline(QStringLiteral("Merhaba"), QStringLiteral("DE")), QStringLiteral("Merhaba"));
        EXPECT_EQ(server.requests().size(), 1);
    }
    // Nobody listening at all.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    // The port came from a socket that is closed right after, so nothing listens at it.
    const QString address = QStringLiteral("http://127.0.0.1:%1/translate").arg(closed.serverPort());
    closed.close();
    useService(address);
    EXPECT_EQ(TranslateOnline(QStringLiteral("Merhaba"), QStringLiteral("DE")), QStringLiteral("Merhaba"));
}

TEST_F(OnlineTranslationTest, TranslationTimeoutIsAThousandRounds)
{
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Translation Wait Round (ms)"), QStringLiteral("7"));
    // 7 ms × 1000 rounds = 7000 ms.
    EXPECT_EQ(TranslationTimeoutMs(), 7000);
}

TEST_F(OnlineTranslationTest, DialogTranslatesAndNamesAMissingLanguage)
{
    TranslationServer server(TranslationServer::Mode::Answer, serviceAnswer(QStringLiteral("Guten Morgen")));
    useService(server.address());
    TFCevir dialog;
    dialog.loadLanguages();
    // Expects eight target languages, "de" among them.
    EXPECT_EQ(dialog.cbTo->count(), 8);
    EXPECT_EQ(dialog.cbTo->findText(QStringLiteral("de")) >= 0, true);

    dialog.mmoSource->setPlainText(QStringLiteral("Günaydın"));
    dialog.cbFrom->setCurrentText(QStringLiteral("tr"));
    dialog.cbTo->setCurrentText(QString());
    dialog.btnTranslate->click();
    // An empty target is reported before anything is sent, so the server gets no request.
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList{QStringLiteral("Hangi Dile Çevirileceğini Seçiniz!")});
    EXPECT_TRUE(server.requests().isEmpty());

    dialog.cbFrom->setCurrentText(QString());
    dialog.btnTranslate->click();
    // With both languages empty, the missing source is the one reported.
    EXPECT_EQ(user.texts(MessageKind::Error).last(), QStringLiteral("Hangi Dilden Çevirileceğini Seçiniz!"));

    dialog.cbFrom->setCurrentText(QStringLiteral("tr"));
    dialog.cbTo->setCurrentText(QStringLiteral("de"));
    dialog.btnTranslate->click();
    EXPECT_EQ(dialog.mmoResult->toPlainText(), QStringLiteral("Guten Morgen"));
    ASSERT_EQ(server.requests().size(), 1);
    // The dialog sends the chosen pair, tr|de, not the pair of the active language.
    EXPECT_EQ(queryOf(server.requests().first()).queryItemValue(QStringLiteral("langpair"), QUrl::FullyDecoded),
              QStringLiteral("tr|de"));
}

} // namespace
} // namespace kb::test
