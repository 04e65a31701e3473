/*
 * Tests how TranslateSentence uses the sentence store in the setup database. They check which
 * language settings and database kinds bypass the store, and how texts fold into one key: upper
 * case, Turkish letters turned into plain Latin capitals, cut to 255 characters. They also check
 * that an unknown text is stored with an empty translation and returned unchanged, plus confirm
 * mode, a failing store and the language switch. Each test picks a language and calls
 * TranslateSentence. It then checks the returned text, the LANGSENT and LANGSENTD rows left
 * behind, and the messages the user saw.
 */
#include "I18nFixture.h"

#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "i18n/LanguageState.h"
#include "i18n/SentenceStore.h"
#include "session/Messages.h"

namespace kb::test {
namespace {

class SentenceStoreTest : public I18nTest {
protected:
    // Counts every LANGSENT row. Tests compare the count before and after a call to prove that
    // nothing was stored.
    int sentences() { return setupCount(QStringLiteral("LANGSENT")); }
    // Counts the rows whose folded key equals key. QuotedSql turns the key into one SQL literal,
    // so keys containing apostrophes still match.
    int rowsFor(const QString& key) { return setupCount(QStringLiteral("LANGSENT"), QStringLiteral("LANGSENT=") + QuotedSql(key)); }
    // Returns an invalid QVariant when the key has no LANGSENTD row for the language. A test can
    // therefore tell a missing row from a row with an empty translation.
    QVariant translationOf(const QString& key, const QString& language = QStringLiteral("EN"))
    {
        return setupScalar(QStringLiteral("SELECT TRANSLATION FROM LANGSENTD INNER JOIN LANGSENT ON "
                                          "LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID WHERE LANGSENT=")
                           + QuotedSql(key) + QStringLiteral(" AND LANGCODE=") + QuotedSql(language));
    }
};

TEST_F(SentenceStoreTest, TurkishOrJetLeavesTextsAloneAndStoresNothing)
{
    struct Case {
        const char* language;
        bool sqlServer;
    };
    // Turkish in either case and the empty code bypass the store on SQL Server. An English session
    // bypasses it too when the database is not SQL Server.
    const Case cases[] = {{"tr", true}, {"TR", true}, {"", true}, {"EN", false}};
    const QString text = QStringLiteral("Hiç görülmemiş bir mesaj");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const int before = sentences();
        // The session fields are set directly rather than through useLanguage, so TranslationOn
        // stays true even for the Turkish and empty codes.
        sdm().LanguageCode = QString::fromLatin1(c.language);
        sdm().TranslationOn = true;
        sdm().IsSqlServer = c.sqlServer;
        EXPECT_EQ(TranslateSentence(text), text);
        // Restored before counting, so each case starts from an SQL Server session.
        sdm().IsSqlServer = true;
        EXPECT_EQ(sentences(), before);
    }
}

TEST_F(SentenceStoreTest, SeededMessageWithTurkishLettersIsTranslated)
{
    useLanguage(QStringLiteral("EN"));
    EXPECT_EQ(TranslateSentence(QStringLiteral("Kart yazma işlemi tamamlandı")),
              QStringLiteral("Card written successfully"));
    // The database compares language codes without regard to case.
    useLanguage(QStringLiteral("en"));
    // Dotted capital İ and the lower-case language code "en" still reach the same seeded row.
    EXPECT_EQ(TranslateSentence(QStringLiteral("KART YAZMA İŞLEMİ TAMAMLANDI")),
              QStringLiteral("Card written successfully"));
}

TEST_F(SentenceStoreTest, CaseAndTurkishLettersMapToOneRow)
{
    useLanguage(QStringLiteral("EN"));
    const QString spellings[] = {QStringLiteral("Oda numarası giriniz"), QStringLiteral("ODA NUMARASI GİRİNİZ"),
                                 QStringLiteral("oda numarasi giriniz")};
    for (const QString& text : spellings)
        EXPECT_EQ(TranslateSentence(text), text);
    // "Oda numarası giriniz", "ODA NUMARASI GİRİNİZ" and "oda numarasi giriniz" all fold to ODA
    // NUMARASI GIRINIZ. The first call stores the row, and the other two find it.
    EXPECT_EQ(rowsFor(QStringLiteral("ODA NUMARASI GIRINIZ")), 1);
    EXPECT_EQ(setupCount(QStringLiteral("LANGSENTD"),
                         QStringLiteral("LANGSENTID IN (SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT='ODA NUMARASI GIRINIZ')")),
              1);

    // Until now the stored translation was empty, so each call returned its own text. Once it is
    // set, all three spellings get it.
    setupExec(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION='Enter the room number' WHERE LANGSENTID IN "
                             "(SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT='ODA NUMARASI GIRINIZ')"));
    for (const QString& text : spellings)
        EXPECT_EQ(TranslateSentence(text), QStringLiteral("Enter the room number"));
}

TEST_F(SentenceStoreTest, MissingMessageIsStoredWithAnEmptyTranslationWhileTheServiceIsOff)
{
    useLanguage(QStringLiteral("DE"));
    // SAYACLAR's counter for LANGSENT is read before the call. The row the call stores must take
    // exactly that value as its LANGSENTID.
    const qint64 counter = setupScalar(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='LANGSENT'")).toLongLong();
    const QString text = QStringLiteral("Şifre değiştirildi");
    // The form and component names given with the text end up in FORMNAME and COMPNAME of the
    // stored row.
    EXPECT_EQ(TranslateSentence(text, QStringLiteral("FSIFRE"), QStringLiteral("btnOk")), text);
    EXPECT_EQ(setupScalar(QStringLiteral("SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT='SIFRE DEGISTIRILDI' "
                                         "AND FORMNAME='FSIFRE' AND COMPNAME='btnOk'"))
                  .toLongLong(),
              counter);
    const QVariant translation = translationOf(QStringLiteral("SIFRE DEGISTIRILDI"), QStringLiteral("DE"));
    // A valid result shows that a DE row was written. The next check shows its translation is the
    // empty string.
    ASSERT_TRUE(translation.isValid());
    EXPECT_EQ(translation.toString(), QString());
    // Met again: found, nothing more stored.
    const int before = setupCount(QStringLiteral("LANGSENTD"));
    EXPECT_EQ(TranslateSentence(text, QStringLiteral("FSIFRE"), QStringLiteral("btnOk")), text);
    EXPECT_EQ(setupCount(QStringLiteral("LANGSENTD")), before);
    // Neither call showed anything to the user.
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(SentenceStoreTest, LongMessagesAreKeyedByTheirFirst255FoldedCharacters)
{
    useLanguage(QStringLiteral("EN"));
    // Each repetition is 22 characters. Folding keeps the length, because every Turkish letter
    // becomes one Latin letter.
    const QString head = QStringLiteral("Çok uzun bir açıklama ").repeated(12);  // 264 characters
    const QString first = head + QStringLiteral("birinci son");
    const QString second = head + QStringLiteral("ikinci son");
    // The differing endings start at character 265. The 255-character key is therefore cut from
    // the shared head alone.
    const QString key = SentenceKey(first);
    ASSERT_EQ(key.size(), 255);
    EXPECT_TRUE(key.startsWith(QStringLiteral("COK UZUN BIR ACIKLAMA COK")));
    EXPECT_EQ(key, SentenceKey(second));

    // The returned text is ignored; only the row it stores matters here.
    TranslateSentence(first);
    EXPECT_EQ(rowsFor(key), 1);
    setupExec(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION='A very long explanation' WHERE LANGSENTID IN "
                             "(SELECT LANGSENTID FROM LANGSENT WHERE LANGSENT=")
              + QuotedSql(key) + u')');
    // The second text finds the first one's row through the shared key, so no second row appears.
    EXPECT_EQ(TranslateSentence(second), QStringLiteral("A very long explanation"));
    EXPECT_EQ(rowsFor(key), 1);
}

TEST_F(SentenceStoreTest, QuotesInTextsStayPartOfTheText)
{
    useLanguage(QStringLiteral("EN"));
    // The apostrophes and SQL in the text must reach the store as part of the key.
    const QString text = QStringLiteral("Misafir'in odası'); DELETE FROM LANGSENT; --");
    EXPECT_EQ(TranslateSentence(text), text);
    EXPECT_EQ(rowsFor(SentenceKey(text)), 1);
    // More than one row is left, so the seeded rows are still there after storing this text.
    EXPECT_GT(sentences(), 1);
    EXPECT_TRUE(user.events().isEmpty());
}

TEST_F(SentenceStoreTest, ConfirmModeLetsTheUserCorrectEveryTranslation)
{
    useLanguage(QStringLiteral("EN"));
    // This LANG parameter turns on confirm mode. Every translation then goes through a question to
    // the user.
    SetParam(QStringLiteral("LANG"), QStringLiteral("Textlerin Tercumesini Onaylat"), QStringLiteral("1"));
    const QString text = QStringLiteral("Kart yazma işlemi tamamlandı");

    // The queued answer is used by the next question the user is shown.
    user.answerText(QStringLiteral("The card is written"));
    EXPECT_EQ(TranslateSentence(text), QStringLiteral("The card is written"));
    // The question is "Please Enter <language> Translation :: " followed by the original text.
    EXPECT_EQ(user.texts(MessageKind::Question),
              QStringList{QStringLiteral("Please Enter EN Translation :: Kart yazma işlemi tamamlandı")});
    EXPECT_EQ(translationOf(QStringLiteral("KART YAZMA ISLEMI TAMAMLANDI")).toString(),
              QStringLiteral("The card is written"));

    // Cancelled: the stored translation stands.
    user.answerText(std::nullopt);
    // With the answer cancelled, the row keeps what the first answer stored.
    EXPECT_EQ(TranslateSentence(text), QStringLiteral("The card is written"));
    EXPECT_EQ(translationOf(QStringLiteral("KART YAZMA ISLEMI TAMAMLANDI")).toString(),
              QStringLiteral("The card is written"));
}

TEST_F(SentenceStoreTest, FailingStoreIsReportedOnceAndTheTextPassesUnchanged)
{
    useLanguage(QStringLiteral("EN"));
    // Without LANGSENTD the store cannot work, so the call runs into a database error.
    setupExec(QStringLiteral("DROP TABLE LANGSENTD"));
    const QString text = QStringLiteral("Kart yazma işlemi tamamlandı");
    EXPECT_EQ(TranslateSentence(text), text);
    // Exactly one error is shown for the failed call.
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    // The error names the missing table. The streamed text shows the message if the check fails.
    EXPECT_TRUE(user.texts(MessageKind::Error).first().contains(QStringLiteral("LANGSENTD")))
        << user.texts(MessageKind::Error).first().toStdString();
}

TEST_F(SentenceStoreTest, LanguageSwitchPutsTheStoreBehindTheMessageRoutines)
{
    const QString text = QStringLiteral("Kart yazma işlemi tamamlandı");
    useLanguage(QStringLiteral("EN"));
    // Switching to EN turns translation on and records EN as the database's user language.
    EXPECT_TRUE(sdm().TranslationOn);
    EXPECT_EQ(sdm().DB.eUserLang, QStringLiteral("EN"));
    // Shown while EN is active, so the user sees the seeded English translation.
    ShowWarning(text);

    struct Case {
        const char* code;
        const char* language;
    };
    // The empty code, "TURKISH" and "TR" all become "tr", and each turns translation off.
    for (const Case& c : {Case{"", "tr"}, Case{"TURKISH", "tr"}, Case{"TR", "tr"}}) {
        useLanguage(QString::fromLatin1(c.code));
        EXPECT_EQ(sdm().LanguageCode, QString::fromLatin1(c.language));
        EXPECT_FALSE(sdm().TranslationOn);
    }
    ShowWarning(text);
    // The first warning was translated and the second, shown in Turkish, passed unchanged, in that
    // order.
    EXPECT_EQ(user.texts(MessageKind::Warning), (QStringList{QStringLiteral("Card written successfully"), text}));
}

} // namespace
} // namespace kb::test
