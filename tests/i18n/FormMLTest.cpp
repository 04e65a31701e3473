/*
 * Tests TFormML dialogs and the helpers they use for relabeling and translating. A double-click on
 * a label asks the user for new text: in Turkish it renames the label and rewrites the form's
 * "name=text;" entry in FORMLAR.ETIKETLER through ReplaceLabelEntry, and in another language it
 * stores a translation in the setup store instead. Ctrl+Alt+L opens a translation editor through a
 * settable opener, and the form is translated again afterwards. A double-click on a confirmation
 * message stores a corrected translation of that message. `user.answerText` scripts the answer to
 * the next question, and `user.texts` returns the prompts shown.
 */
#include "I18nFixture.h"

#include "data/ParameterStore.h"
#include "i18n/LabelEntries.h"
#include "i18n/Language.h"
#include "i18n/TFormML.h"
#include "i18n/TranslationEditor.h"
#include "i18n/TurkishLocale.h"
#include "session/Messages.h"
#include "ui/TFConfirmMsgForm.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace kb::test {
namespace {

// A dialog on the multi-language base with one label.
class RoomDialog : public TFormML {
public:
    // lblOda is kept as a member so tests can double-click it and read its text.
    RoomDialog()
    {
        setObjectName(QStringLiteral("FOdaSec"));
        lblOda = new QLabel(QStringLiteral("Oda No"), this);
        lblOda->setObjectName(QStringLiteral("lblOda"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(lblOda);
    }
    QLabel* lblOda;
};

// Only an entry whose name is exactly lblOda is removed (not xlblOda or lblOda2), including a last
// entry with no semicolon. The new entry is appended at the end with a trailing semicolon, and an
// empty list yields just that entry.
TEST(LabelEntries, ReplacesTheLabelsOwnEntryOnly)
{
    struct Case {
        const char* entries;
        const char* result;
    };
    const Case cases[] = {
        {"", "lblOda=Oda;"},
        {"lblOda=Eski;lblAd=Ad;", "lblAd=Ad;lblOda=Oda;"},
        {"lblAd=Ad;lblOda=Eski;lblTel=Tel;", "lblAd=Ad;lblTel=Tel;lblOda=Oda;"},
        {"xlblOda=Baska;", "xlblOda=Baska;lblOda=Oda;"},
        {"lblOda2=Baska;lblOda=Eski", "lblOda2=Baska;lblOda=Oda;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        EXPECT_EQ(ReplaceLabelEntry(QString::fromUtf8(c.entries), QStringLiteral("lblOda"), QStringLiteral("Oda")),
                  QString::fromUtf8(c.result));
    }
}

TEST(TurkishLocale, NamesOfTheLanguageOrCountryInEitherLanguage)
{
    struct Case {
        const char* name;
        bool turkish;
    };
    // Upper-case and capitalised spellings match, but "turkish" in lower case does not.
    const Case cases[] = {
        {"Turkish (Turkey)", true}, {"TURKISH", true},  {"Türkçe Türkiye", true}, {"TÜRKİYE", true},
        {"English (United States)", false}, {"German (Germany)", false}, {"turkish", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LanguageNameIsTurkish(QString::fromUtf8(c.name)), c.turkish);
    }
}

class FormMLTest : public I18nTest {
protected:
    // One FORMLAR row for FOdaSec, with an old lblOda entry placed before lblAd.
    FormMLTest()
    {
        exec(QStringLiteral("CREATE TABLE FORMLAR (FORMADI nvarchar(50), ETIKETLER nvarchar(2000))"));
        exec(QStringLiteral("INSERT INTO FORMLAR (FORMADI, ETIKETLER) VALUES ('FOdaSec', 'lblOda=Eski;lblAd=Ad;')"));
    }
    // Clears the opener, because the lambda set in CtrlAltLOpensTheEditorOnTheFormsRows captures
    // that test's local variables by reference.
    ~FormMLTest() override { setTranslationEditorOpener({}); }

    void doubleClick(QLabel* label) { QTest::mouseDClick(label, Qt::LeftButton); }
};

TEST_F(FormMLTest, InTurkishADoubleClickRenamesTheLabelAndKeepsTheName)
{
    useLanguage(QStringLiteral("tr"));
    RoomDialog dialog;
    dialog.show();
    user.answerText(QStringLiteral("Oda Numarası"));
    doubleClick(dialog.lblOda);
    // The prompt shows the label's current text.
    EXPECT_EQ(user.texts(MessageKind::Question), QStringList{QStringLiteral("Yeni Etiket: Oda No")});
    EXPECT_EQ(dialog.lblOda->text(), QStringLiteral("Oda Numarası"));
    // The old lblOda entry is dropped and the new one is appended after lblAd.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ETIKETLER FROM FORMLAR WHERE FORMADI='FOdaSec'")).toString(),
              QStringLiteral("lblAd=Ad;lblOda=Oda Numarası;"));

    // An empty answer changes nothing.
    user.answerText(QString());
    doubleClick(dialog.lblOda);
    EXPECT_EQ(dialog.lblOda->text(), QStringLiteral("Oda Numarası"));
}

TEST_F(FormMLTest, InAForeignLanguageADoubleClickEntersTheTranslation)
{
    useLanguage(QStringLiteral("EN"));
    {
        // The dialog is destroyed at the end of this block, before the store is checked.
        RoomDialog dialog;
        dialog.show();
        user.answerText(QStringLiteral("Room No"));
        doubleClick(dialog.lblOda);
        EXPECT_EQ(user.texts(MessageKind::Question), QStringList{QStringLiteral("EN Translation: Oda No")});
        EXPECT_EQ(dialog.lblOda->text(), QStringLiteral("Room No"));
    }
    // The translation is stored under the upper-cased form name FODASEC.
    EXPECT_EQ(setupScalar(QStringLiteral("SELECT TRANSLATION FROM LANGSENTD INNER JOIN LANGSENT ON "
                                         "LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID WHERE FORMNAME='FODASEC' AND "
                                         "COMPNAME='lblOda' AND LANGSENT='Oda No' AND LANGCODE='EN'"))
                  .toString(),
              QStringLiteral("Room No"));
    // The ETIKETLER list is the Turkish names' and stays as it was.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ETIKETLER FROM FORMLAR WHERE FORMADI='FOdaSec'")).toString(),
              QStringLiteral("lblOda=Eski;lblAd=Ad;"));

    // The next showing of the form takes the translation from the store.
    RoomDialog again;
    again.show();
    EXPECT_EQ(again.lblOda->text(), QStringLiteral("Room No"));

    // With the entry switched off the label is renamed instead.
    SetParam(QStringLiteral("Language"), QStringLiteral("Etikete DblClick Ile Translation Gir"), QStringLiteral("0"));
    user.answerText(QStringLiteral("Room"));
    doubleClick(again.lblOda);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ETIKETLER FROM FORMLAR WHERE FORMADI='FOdaSec'")).toString(),
              QStringLiteral("lblAd=Ad;lblOda=Room;"));
}

TEST_F(FormMLTest, CtrlAltLOpensTheEditorOnTheFormsRows)
{
    useLanguage(QStringLiteral("EN"));
    RoomDialog dialog;
    dialog.setObjectName(QStringLiteral("FonBuroX"));
    dialog.show();

    // With no opener set, the key only shows an info message.
    QTest::keyClick(&dialog, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(user.texts(MessageKind::Info),
              QStringList{QStringLiteral("The translation editor is not available in this version.")});

    QString filter;
    // The opener adds a row under the same form name the filter holds, so the retranslation after
    // it returns finds "Room number".
    setTranslationEditorOpener([&](QWidget& form, const QString& given, bool georgian) {
        EXPECT_EQ(&form, &dialog);
        EXPECT_FALSE(georgian);
        filter = given;
        addFormRow(QStringLiteral("FONBUROR"), QStringLiteral("lblOda"), QStringLiteral("Oda No"),
                   QStringLiteral("EN"), QStringLiteral("Room number"));
    });
    QTest::keyClick(&dialog, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(filter, QStringLiteral("LANGSENTID IN (SELECT LANGSENTID FROM LANGSENT WHERE (FORMNAME='FONBUROR')) "
                                     "AND LANGCODE='EN'"));
    // The form is translated again once the editor closes.
    EXPECT_EQ(dialog.lblOda->text(), QStringLiteral("Room number"));

    // Another modifier as well: nothing.
    filter.clear();
    // An extra Shift modifier must not call the opener.
    QTest::keyClick(&dialog, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(filter.isEmpty());
}

TEST_F(FormMLTest, DoubleClickOnAMessageLetsTheTranslatorCorrectIt)
{
    SwitchLanguage(nullptr, QStringLiteral("EN"));
    const QString shown = Translated(QStringLiteral("Kart yazma işlemi tamamlandı"));
    ASSERT_EQ(shown, QStringLiteral("Card written successfully"));
    TFConfirmMsgForm form(shown, false);
    form.show();

    user.answerText(QStringLiteral("The card is ready"));
    // The prompt shows the Turkish source text, not the English text shown on the label.
    QTest::mouseDClick(form.LblMsg, Qt::LeftButton);
    EXPECT_EQ(form.LblMsg->text(), QStringLiteral("The card is ready"));
    EXPECT_EQ(user.texts(MessageKind::Question),
              QStringList{QStringLiteral("Please Enter EN Translation :: Kart yazma işlemi tamamlandı")});
    // After the correction the LANG parameter reads "0".
    EXPECT_EQ(GetParam(QStringLiteral("LANG"), QStringLiteral("Textlerin Tercumesini Onaylat"), QString()),
              QStringLiteral("0"));
    EXPECT_EQ(Translated(QStringLiteral("Kart yazma işlemi tamamlandı")), QStringLiteral("The card is ready"));

    // In Turkish the message stays as it is.
    SwitchLanguage(nullptr, QStringLiteral("TR"));
    TFConfirmMsgForm turkish(QStringLiteral("Kayıt silindi"), false);
    turkish.show();
    QTest::mouseDClick(turkish.LblMsg, Qt::LeftButton);
    EXPECT_EQ(turkish.LblMsg->text(), QStringLiteral("Kayıt silindi"));
    // Still 1: only the English prompt above was asked, and the Turkish double-click asked
    // nothing.
    EXPECT_EQ(user.texts(MessageKind::Question).size(), 1);
}

} // namespace
} // namespace kb::test
