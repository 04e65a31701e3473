// The login and the translation together: a user who logs in with another
// language sees the main window and the program's messages in it.
#include "I18nFixture.h"

#include "i18n/Language.h"
#include "session/Messages.h"
#include "users/LoginService.h"
#include "users/TFLogin.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace kb::test {
namespace {

class LoginLanguageTest : public I18nTest {
protected:
    LoginLanguageTest()
    {
        mainWindow.setObjectName(QStringLiteral("FMain"));
        mainWindow.setWindowTitle(QStringLiteral("Kart Basma"));
        auto* layout = new QVBoxLayout(&mainWindow);
        lblOda = new QLabel(QStringLiteral("Oda No"), &mainWindow);
        lblOda->setObjectName(QStringLiteral("lblOda"));
        layout->addWidget(lblOda);
        btnKartYaz = new QPushButton(QStringLiteral("Kart Yaz"), &mainWindow);
        btnKartYaz->setObjectName(QStringLiteral("btnKartYaz"));
        layout->addWidget(btnKartYaz);

        addFormRow(QStringLiteral("FMAIN"), QStringLiteral("FMain"), QStringLiteral("Kart Basma"), QStringLiteral("EN"),
                   QStringLiteral("Key Cards"));
        addFormRow(QStringLiteral("FMAIN"), QStringLiteral("lblOda"), QStringLiteral("Oda No"), QStringLiteral("EN"),
                   QStringLiteral("Room No"));
        // The card button's English row is the delivered one.

        exec(QStringLiteral("DELETE FROM [USER]"));
        exec(QStringLiteral("INSERT INTO [USER] (KODU,ADI,SIFRESI,YETKISI,YGRUBU) VALUES (N'AYSE',N'Ayşe',N'12',5,0)"));
        users::setMainWindowTranslator([this](const QString& code) { SwitchLanguage(&mainWindow, code); });
        InstallTranslation();
    }
    ~LoginLanguageTest() override { users::setMainWindowTranslator({}); }

    void logIn(const QString& language)
    {
        users::LoginService login;
        login.start();
        ASSERT_TRUE(login.login(QStringLiteral("AYSE"), QStringLiteral("12"), language).loggedIn());
        login.finish(QStringLiteral("12"));
    }

    QWidget mainWindow;
    QLabel* lblOda;
    QPushButton* btnKartYaz;
};

TEST_F(LoginLanguageTest, AnEnglishLoginTranslatesTheMainWindowAndTheMessages)
{
    logIn(QStringLiteral("EN"));

    EXPECT_TRUE(sdm().TranslationOn);
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Key Cards"));
    EXPECT_EQ(lblOda->text(), QStringLiteral("Room No"));
    EXPECT_EQ(btnKartYaz->text(), QStringLiteral("Write Card"));
    // A message the delivered sentence store translates.
    EXPECT_EQ(Translated(QStringLiteral("Kart Yazma İşlemi Tamamlandı")), QStringLiteral("Card written successfully"));
}

TEST_F(LoginLanguageTest, ATurkishLoginLeavesTheWindowAsDesigned)
{
    logIn(QStringLiteral("TR"));

    EXPECT_FALSE(sdm().TranslationOn);
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Kart Basma"));
    EXPECT_EQ(lblOda->text(), QStringLiteral("Oda No"));
    EXPECT_EQ(Translated(QStringLiteral("Kart Yazma İşlemi Tamamlandı")), QStringLiteral("Kart Yazma İşlemi Tamamlandı"));
}

// The login chooses the language itself: shown while another language is
// active it keeps its captions, and its labels still take a translation by
// double-click, as every multi-language form's do.
TEST_F(LoginLanguageTest, TheLoginKeepsItsCaptionsAndItsLabelsTakeATranslation)
{
    useLanguage(QStringLiteral("EN"));
    users::TFLogin dialog;
    const QString caption = dialog.lblKodu->text();
    // The delivered row of the label, changed so that it differs from the caption.
    setupExec(QStringLiteral("UPDATE LANGSENTD SET TRANSLATION='Stored Translation' WHERE LANGCODE='EN' AND LANGSENTID="
                             "(SELECT LANGSENTID FROM LANGSENT WHERE FORMNAME='FLOGIN' AND COMPNAME='lblKodu')"));
    ASSERT_EQ(setupCount(QStringLiteral("LANGSENTD"), QStringLiteral("TRANSLATION='Stored Translation'")), 1);
    dialog.show();
    EXPECT_EQ(dialog.lblKodu->text(), caption);

    user.answerText(QStringLiteral("Operator Code"));
    QTest::mouseDClick(dialog.lblKodu, Qt::LeftButton);
    EXPECT_EQ(dialog.lblKodu->text(), QStringLiteral("Operator Code"));
    dialog.reject();
}

} // namespace
} // namespace kb::test
