// The script window: run, the error's place, Stop during a run, the routine
// menu and the questions.
#include "MenusFixture.h"

#include "designer/TFDebugForm.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

namespace kb::test {
namespace {

using designer::TFDebugForm;

class DebugFormTest : public MenusTest {
protected:
    int cursorLine() const { return window.Editor->textCursor().blockNumber() + 1; }
    int cursorColumn() const { return window.Editor->textCursor().positionInBlock() + 1; }

    TFDebugForm window;
};

TEST_F(DebugFormTest, RunningACommandUsesTheMenuFunctions)
{
    window.setScriptText(QStringLiteral("FCSR('ODALAR', 0);"));
    EXPECT_TRUE(window.runScript());
    EXPECT_EQ(hookCalls, QStringList(QStringLiteral("FCSR ODALAR 0")));
    EXPECT_EQ(window.Console->toPlainText(), QStringLiteral("Script finished"));
}

TEST_F(DebugFormTest, AnErrorIsShownAndTheCursorPlacedOnIt)
{
    struct Case {
        const char* script;
        int line;
        int column;
    };
    const Case cases[] = {
        {"var i: Integer;\nbegin\n  i := 1;\n  i := i +* 2;\nend.", 4, 11},
        {"begin\n  ShowMessage(Yok);\nend.", 2, 15},
        {"var i: Integer;\nbegin\n  i := 0;\n  i := 10 div i;\nend.", 4, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        window.setScriptText(QString::fromUtf8(c.script));
        EXPECT_FALSE(window.runScript());
        EXPECT_TRUE(window.Console->toPlainText().startsWith(QStringLiteral("Line %1, column %2").arg(c.line).arg(c.column)))
            << window.Console->toPlainText().toStdString();
        EXPECT_EQ(cursorLine(), c.line);
        EXPECT_EQ(cursorColumn(), c.column);
        EXPECT_EQ(window.Position->text(), QStringLiteral("%1: %2").arg(c.line).arg(c.column));
    }
}

TEST_F(DebugFormTest, StopEndsALoopWhileTheWindowKeepsAnswering)
{
    window.setScriptText(QStringLiteral("begin\n  while True do ;\nend."));
    QTimer::singleShot(0, &window, [this] {
        EXPECT_TRUE(window.running());
        EXPECT_FALSE(window.ARun->isEnabled());
        window.AStop->trigger();
    });
    EXPECT_FALSE(window.runScript());
    EXPECT_EQ(window.Console->toPlainText(), QStringLiteral("Line 2, column 3: Script stopped by the user"));
    EXPECT_TRUE(window.ARun->isEnabled());
    EXPECT_FALSE(window.AStop->isEnabled());
}

TEST_F(DebugFormTest, ClosingDuringARunAsksAndStopsInsteadOfClosing)
{
    window.show();
    window.setScriptText(QStringLiteral("begin\n  while True do ;\nend."));
    user.answerConfirm(true);
    QTimer::singleShot(0, &window, [this] { window.close(); });
    EXPECT_FALSE(window.runScript());
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("Script debug session in progress. Terminate?")));
    EXPECT_TRUE(window.Console->toPlainText().endsWith(QStringLiteral("Script stopped by the user")));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DebugFormTest, TheRoutineMenuInsertsEmptyMomentRoutinesAndNewAsksFirst)
{
    window.insertRoutine(QStringLiteral("onRecordBeforePost"));
    EXPECT_EQ(window.scriptText(), QStringLiteral("procedure onRecordBeforePost;\nbegin\n\nend;\n"));
    EXPECT_TRUE(window.runScript()) << "the inserted routine compiles";

    user.answerConfirm(false);
    window.newScript();
    EXPECT_FALSE(window.scriptText().isEmpty());
    user.answerConfirm(true);
    window.newScript();
    EXPECT_TRUE(window.scriptText().isEmpty());
    EXPECT_EQ(user.texts(), QStringList(2, QStringLiteral("Discard current script and create a new blank script?")));
}

} // namespace
} // namespace kb::test
