/*
 * Checks the message helpers (errors, questions, status panels, balloons and the SQL monitor hook)
 * against a scripted user interface that records every text, answer and window state. The fixture
 * installs a translator that prefixes "[en] ", so an expected text shows whether a message went
 * through translation. The TFSDM instance supplies the switches the helpers read: TranslationOn,
 * LanguageCode, UserLevel, HintTimer and DB. Members are built in declaration order, so the scoped
 * hook exists only after the scripted interface it routes to, and it goes away before it.
 */
#include "session/Messages.h"
#include "core/ScriptedUserInterface.h"
#include "session/TFSDM.h"

#include <gtest/gtest.h>

using namespace kb;

namespace {

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The prefix makes a translated text differ visibly from the one passed in, with no real
        // translation behind it.
        setTranslator([](const QString& text) { return QStringLiteral("[en] ") + text; });
    }
    // An empty function replaces the stub, so the prefix does not carry into other tests.
    void TearDown() override { setTranslator({}); }

    TFSDM sdm{{}};
    ScriptedUserInterface prompts;
    // It must come after prompts because it takes a reference to it; reversing the two would bind
    // the hook to an unbuilt object.
    ScopedUserInterface scoped{prompts};
};

TEST_F(MessagesTest, BeforeLoginNothingIsTranslated)
{
    // With the default language "tr" and translation off, every text reaches the interface exactly
    // as passed.
    EXPECT_EQ(sdm.LanguageCode, QStringLiteral("tr"));
    EXPECT_FALSE(sdm.TranslationOn);
    ShowError(QStringLiteral("Hata"));
    ShowWarning(QStringLiteral("Uyarı"));
    ShowInfo(QStringLiteral("Bilgi"));
    // The scripted interface keeps the texts in call order, one per message, whatever its kind.
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("Hata"), QStringLiteral("Uyarı"), QStringLiteral("Bilgi")}));
}

TEST_F(MessagesTest, TranslationOnTranslatesAllButTheYesNoCancelQuestion)
{
    sdm.TranslationOn = true;
    ShowError(QStringLiteral("Hata"));
    // Answers are queued before the call that asks, since the scripted interface replies from what
    // was queued.
    prompts.answerConfirm(true);
    EXPECT_TRUE(Confirm(QStringLiteral("Emin misiniz ?")));
    prompts.answerYesNoCancel(YesNoCancel::No);
    EXPECT_FALSE(AskYesNoCancel(QStringLiteral("Kaydet ?")));
    // The error and the Confirm question carry the prefix; the yes/no/cancel question is the one
    // kind left untranslated.
    EXPECT_EQ(prompts.texts(), (QStringList{QStringLiteral("[en] Hata"), QStringLiteral("[en] Emin misiniz ?"),
                                            QStringLiteral("Kaydet ?")}));
}

TEST_F(MessagesTest, AskYesNoCancelIsTrueOnlyForYes)
{
    // Each answer is paired with the expected result: only Yes gives true, and Cancel reads the
    // same as No.
    const struct {
        YesNoCancel answer;
        bool result;
    } cases[] = {{YesNoCancel::Yes, true}, {YesNoCancel::No, false}, {YesNoCancel::Cancel, false}};
    for (const auto& c : cases) {
        prompts.answerYesNoCancel(c.answer);
        EXPECT_EQ(AskYesNoCancel(QStringLiteral("?")), c.result);
    }
}

TEST_F(MessagesTest, StatusPanelZeroIsBlankedWhileTranslationIsOn)
{
    // Before translation is on, panel 0 shows the statement text as given.
    SetStatusText(QStringLiteral("SELECT 1"), 0);
    SetStatusText(QStringLiteral("kullanıcı"), 1);
    EXPECT_EQ(prompts.statusText(0), QStringLiteral("SELECT 1"));
    sdm.TranslationOn = true;
    SetStatusText(QStringLiteral("SELECT 2"), 0);
    SetStatusText(QStringLiteral("user"), 1);
    // Once translation is on, panel 0 gets an empty string while panel 1 still shows its text.
    EXPECT_EQ(prompts.statusText(0), QString());
    EXPECT_EQ(prompts.statusText(1), QStringLiteral("user"));
}

TEST_F(MessagesTest, BalloonCountsMinusOneFromTheMainWindowAndHidesOnTheTimer)
{
    // The main window's size is needed because -1, -1 places the balloon relative to that window.
    prompts.setMainWindow(QSize(1024, 768));
    // The sixth argument is in seconds: 5 here starts HintTimer at 5000 ms, and 2 in the next call
    // restarts it at 2000 ms.
    ShowBalloon(-1, -1, QStringLiteral("Mesaj"), QStringLiteral("Yeni mesajınız var"), QStringLiteral("Bilgi"), 5, 300);
    EXPECT_EQ(prompts.lastBalloon().x, 804);
    EXPECT_EQ(prompts.lastBalloon().y, 668);
    EXPECT_TRUE(prompts.balloonVisible());
    EXPECT_TRUE(sdm.HintTimer.isActive());
    EXPECT_EQ(sdm.HintTimer.interval(), 5000);

    ShowBalloon(10, 20, QString(), QStringLiteral("x"), QString(), 2, 0);
    // Explicit coordinates are used as given, with no main-window offset.
    EXPECT_EQ(prompts.lastBalloon().x, 10);
    EXPECT_EQ(prompts.lastBalloon().y, 20);
    EXPECT_EQ(sdm.HintTimer.interval(), 2000);

    // Calling the timer's slot directly stands in for its timeout, so the test need not wait; the
    // balloon is hidden and the timer stopped.
    sdm.HintTimerTimer();
    EXPECT_FALSE(prompts.balloonVisible());
    EXPECT_FALSE(sdm.HintTimer.isActive());
}

// A balloon counted from the main window waits for it: the login's message
// balloon comes before the station is shown.
TEST_F(MessagesTest, ABalloonBeforeTheMainWindowWaitsForIt)
{
    ShowBalloon(-1, -1, QStringLiteral("Mesaj Sistemi"), QStringLiteral("2 Adet"), QString(), 10, 200);
    // With no main window the balloon is held back, and ShowPendingBalloon still has nothing to
    // place it against.
    EXPECT_FALSE(prompts.balloonVisible());
    ShowPendingBalloon();
    EXPECT_FALSE(prompts.balloonVisible());

    prompts.setMainWindow(QSize(1024, 768));
    // Once the window exists, the held balloon appears with its caption, the window-based position
    // and a 10 s timer.
    ShowPendingBalloon();
    EXPECT_TRUE(prompts.balloonVisible());
    EXPECT_EQ(prompts.lastBalloon().caption, QStringLiteral("Mesaj Sistemi"));
    EXPECT_EQ(prompts.lastBalloon().x, 804);
    EXPECT_EQ(prompts.lastBalloon().y, 668);
    EXPECT_EQ(sdm.HintTimer.interval(), 10000);

    // Shown once only.
    sdm.HintTimerTimer();
    // After the timeout has hidden it, the pending balloon is not shown a second time.
    ShowPendingBalloon();
    EXPECT_FALSE(prompts.balloonVisible());
}

TEST_F(MessagesTest, SqlMonitorShowsStatementsOnlyAboveLevelFive)
{
    // The second argument decides where statements go: with it on they reach the SQL monitor, with
    // it off (below) status panel 0.
    prompts.setMainWindow(QSize(800, 600), true);
    // Level 5 logs nothing; the same hook at level 6 adds one line.
    sdm.UserLevel = 5;
    sdm.DB.onWillExecute(sdm.DB, QStringLiteral("SELECT 1"));
    EXPECT_TRUE(prompts.sqlMonitorLines().isEmpty());
    sdm.UserLevel = 6;
    sdm.DB.onWillExecute(sdm.DB, QStringLiteral("SELECT 2"));
    ASSERT_EQ(prompts.sqlMonitorLines().size(), 1);
    EXPECT_TRUE(prompts.sqlMonitorLines().first().endsWith(QStringLiteral(" */ SELECT 2\r")));

    prompts.setMainWindow(QSize(800, 600), false);
    sdm.DB.onWillExecute(sdm.DB, QStringLiteral("SELECT 3"));
    // Without the monitor, the statement appears at the end of status panel 0 after " : ".
    EXPECT_TRUE(prompts.statusText(0).endsWith(QStringLiteral(" : SELECT 3")));
}

} // namespace
