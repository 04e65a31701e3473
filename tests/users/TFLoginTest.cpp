// The login window under the offscreen platform: keys, buttons, its look.
#include "UsersFixture.h"

#include "users/LoginService.h"
#include "users/TFLogin.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kb::test {
namespace {

using users::TFLogin;

// Replaces the program's terminator with a counter so a confirmed cancel does not end the test
// run, then shows the dialog and activates it so focus and key clicks behave as in a real window.
class TFLoginTest : public UsersTest {
protected:
    TFLoginTest()
    {
        users::setApplicationTerminator([this] { ++terminations; });
        addUser(QStringLiteral("AYSE"), QStringLiteral("GIZLI"));
        dialog.show();
        QApplication::setActiveWindow(&dialog);
    }
    // Clears the terminator so no later test calls a lambda that captures this destroyed fixture.
    ~TFLoginTest() override { users::setApplicationTerminator({}); }

    TFLogin dialog;
    int terminations = 0;
};

TEST_F(TFLoginTest, EnterInTheCodeFieldMovesToThePasswordAndTypingIsUpperCase)
{
    ASSERT_EQ(dialog.focusWidget(), dialog.EUserKodu);
    // Lower-case typing shows as upper case.
    QTest::keyClicks(dialog.EUserKodu, QStringLiteral("ayse"));
    EXPECT_EQ(dialog.EUserKodu->text(), QStringLiteral("AYSE"));
    QTest::keyClick(dialog.EUserKodu, Qt::Key_Return);
    EXPECT_EQ(dialog.focusWidget(), dialog.ESifre);
    // Enter in the code field only moves the focus; it does not log in.
    EXPECT_FALSE(sdm().LoggedIn);
    // Editing keys stop at the dialog; characters and Backspace do not.
    QTest::keyClicks(dialog.ESifre, QStringLiteral("gizlix"));
    // The dialog swallows Left, so the cursor stays at the end and Backspace removes the final X,
    // leaving "GIZLIX" as "GIZLI".
    QTest::keyClick(dialog.ESifre, Qt::Key_Left);
    QTest::keyClick(dialog.ESifre, Qt::Key_Backspace);
    EXPECT_EQ(dialog.ESifre->text(), QStringLiteral("GIZLI"));
}

TEST_F(TFLoginTest, TheWholeLoginIsTypedCodeEnterPasswordEnter)
{
    QTest::keyClicks(dialog.EUserKodu, QStringLiteral("ayse"));
    QTest::keyClick(dialog.EUserKodu, Qt::Key_Return);
    ASSERT_EQ(dialog.focusWidget(), dialog.ESifre);
    QTest::keyClicks(dialog.ESifre, QStringLiteral("gizli"));
    QTest::keyClick(dialog.ESifre, Qt::Key_Return);
    EXPECT_TRUE(sdm().LoggedIn);
    // A successful login hides the dialog without calling the terminator.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(terminations, 0);
}

TEST_F(TFLoginTest, AWrongPasswordKeepsTheDialogOpenOnThePassword)
{
    dialog.EUserKodu->setText(QStringLiteral("AYSE"));
    dialog.ESifre->setText(QStringLiteral("YANLIS"));
    // A wrong password keeps the dialog open, puts the focus back on the password with its text
    // selected so retyping replaces it, and shows one error.
    QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.focusWidget(), dialog.ESifre);
    EXPECT_EQ(dialog.ESifre->selectedText(), QStringLiteral("YANLIS"));
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);
    EXPECT_EQ(terminations, 0);

    // A retry with the right password accepts the dialog and sets the session's user code.
    dialog.ESifre->setText(QStringLiteral("GIZLI"));
    QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(sdm().UserCode, QStringLiteral("AYSE"));
    EXPECT_EQ(terminations, 0);
}

TEST_F(TFLoginTest, CancelEndsTheProgramOnlyWhenConfirmed)
{
    // Cancel asks first: a refusal keeps the dialog, and a confirmation hides it and calls the
    // terminator exactly once.
    user.answerConfirm(false);
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(terminations, 0);
    user.answerConfirm(true);
    QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(terminations, 1);
}

TEST_F(TFLoginTest, LeavingTheCodeFieldChoosesTheUsersLanguage)
{
    // Leaving the code field with Return looks up the user's DIL column and selects it both in the
    // combo and in the session's language.
    exec(QStringLiteral("UPDATE [USER] SET DIL=N'EN' WHERE KODU=N'AYSE'"));
    dialog.EUserKodu->setText(QStringLiteral("AYSE"));
    QTest::keyClick(dialog.EUserKodu, Qt::Key_Return);
    EXPECT_EQ(dialog.DBLLang->currentData().toString(), QStringLiteral("EN"));
    EXPECT_EQ(sdm().LanguageCode, QStringLiteral("EN"));
}

TEST_F(TFLoginTest, EveryControlLiesInsideTheWindow)
{
    dialog.EUserKodu->setText(QStringLiteral("AYSE"));
    dialog.ESifre->setText(QStringLiteral("GIZLI"));
    // Only visible controls are checked; each must lie wholly inside the dialog's rectangle.
    for (QWidget* control : std::initializer_list<QWidget*>{dialog.EUserKodu, dialog.ESifre, dialog.DBLLang, dialog.BtnOk,
                                                            dialog.btnCancel}) {
        if (control->isVisible()) {
            EXPECT_TRUE(dialog.rect().contains(control->geometry())) << control->objectName().toStdString();
        }
    }
}

TEST_F(TFLoginTest, ADialogBeingDestroyedRunsNoneOfItsSlots)
{
    // A second dialog, so the test controls when it is destroyed while its code field has the
    // focus.
    auto other = std::make_unique<TFLogin>();
    other->show();
    QApplication::setActiveWindow(other.get());
    other->EUserKodu->setFocus();
    QTest::keyClicks(other->EUserKodu, QStringLiteral("ayse"));
    ASSERT_EQ(QApplication::focusWidget(), other->EUserKodu);
    recordStatements();
    // The code field loses the focus while the dialog's children go.
    other.reset();
    // Losing focus during destruction must not run the language lookup, so no recorded statement
    // mentions DIL.
    EXPECT_TRUE(statements().filter(QStringLiteral("DIL")).isEmpty()) << statements().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace kb::test
