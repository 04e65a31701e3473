// The script window as a debugger, driven by its keys: run, steps, breakpoints
// (one set while a loop runs), run to cursor, return, reset, watches and
// locals, closing while paused, a form's script paused in the form's own
// event; the error's place, the routine menu and the questions.
#include "MenusFixture.h"

#include "designer/ScriptCodeEditor.h"
#include "designer/ScriptFindBar.h"
#include "designer/TFDebugForm.h"
#include "designer/TZenvaroDesigner.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace kb::test {
namespace {

using designer::TFDebugForm;

// Shows the window active, so that its keys reach it, and plays one action
// at each pause of a script (the test waits inside the pause otherwise).
class DebugSession {
public:
    // The pause handler queues the next action with a zero-delay timer. It therefore runs after
    // the pause has started waiting, not inside the signal.
    explicit DebugSession(TFDebugForm& window) : window_(window)
    {
        QObject::connect(&window, &TFDebugForm::debugPaused, &window, [this](int line) {
            lines.append(line);
            // Nothing left to do: the run ends instead of waiting for ever.
            std::function<void()> next = actions_.isEmpty()
                                             ? std::function<void()>([this] { key(Qt::Key_F2, Qt::ControlModifier); })
                                             : actions_.takeFirst();
            // With no actions left, the handler sends Ctrl+F2, which ends the run so the test can
            // go on.
            QTimer::singleShot(0, &window_, next);
        });
    }

    // Each pause takes the first remaining action, in the order given.
    void atPauses(QList<std::function<void()>> actions) { actions_ = std::move(actions); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the editor, where the window's shortcuts take effect.
        QTest::keyClick(window_.Editor, Qt::Key(key), modifiers);
    }
    // The value a watch shows now.
    QString watch(const QString& expression) const
    {
        const QList<QTreeWidgetItem*> found = window_.Watches->findItems(expression, Qt::MatchExactly);
        // Column 1 of a watch holds its value. A missing watch gives a marker text that no
        // expectation matches.
        return found.isEmpty() ? QStringLiteral("(no watch)") : found.first()->text(1);
    }
    QString locals() const
    {
        QStringList items;
        // Lists the locals as "name=value" pairs, in the order the tree shows them.
        for (int i = 0; i < window_.Locals->topLevelItemCount(); ++i)
            items.append(window_.Locals->topLevelItem(i)->text(0) + QLatin1Char('=') + window_.Locals->topLevelItem(i)->text(1));
        return items.join(QStringLiteral(", "));
    }

    QList<int> lines;

private:
    TFDebugForm& window_;
    QList<std::function<void()>> actions_;
};

void showActive(QWidget& window)
{
    window.show();
    // Keys reach the window's shortcuts only while it is the active window.
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

void typeWatch(TFDebugForm& window, const QString& expression)
{
    window.WatchInput->clear();
    QTest::keyClicks(window.WatchInput, expression);
    // Return in the watch input adds the typed expression as a watch.
    QTest::keyClick(window.WatchInput, Qt::Key_Return);
}

class DebugFormTest : public MenusTest {
protected:
    // The window is active before any test sends keys.
    DebugFormTest() { showActive(window); }

    int cursorLine() const { return window.Editor->textCursor().blockNumber() + 1; }
    int cursorColumn() const { return window.Editor->textCursor().positionInBlock() + 1; }

    TFDebugForm window;
    // Declared after window, so the session is built on a window that already exists.
    DebugSession session{window};
};

const QString kAddScript = QStringLiteral(R"(var Total: Integer;
procedure Add(n: Integer);
var Doubled: Integer;
begin
  Doubled := n * 2;
  Total := Total + Doubled;
end;
begin
  Total := 0;
  Add(5);
  Writeln('Total ', Total);
end.)");

TEST_F(DebugFormTest, TraceIntoAndStepOverWalkARoutineWithItsWatchesAndLocals)
{
    window.setScriptText(kAddScript);
    typeWatch(window, QStringLiteral("Doubled"));
    typeWatch(window, QStringLiteral("Total + 1"));
    QStringList seen;
    const auto note = [&] { seen.append(session.watch(QStringLiteral("Doubled")) + QLatin1Char('|') + session.watch(QStringLiteral("Total + 1"))); };
    QString localsInAdd;
    session.atPauses({
        [&] { session.key(Qt::Key_F7); },
        [&] { session.key(Qt::Key_F7); },
        [&] { session.key(Qt::Key_F7); },
        [&] {
            note();
            localsInAdd = session.locals();
            session.key(Qt::Key_F8);
        },
        [&] {
            note();
            session.key(Qt::Key_F8);
        },
        [&] {
            note();
            session.key(Qt::Key_F9);
        },
    });
    session.key(Qt::Key_F7);
    EXPECT_EQ(session.lines, (QList<int>{8, 9, 10, 5, 6, 11}));
    EXPECT_EQ(localsInAdd, QStringLiteral("n=5, Doubled=0"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0|1"), QStringLiteral("10|1"), QStringLiteral("Unknown identifier 'Doubled'|11")}))
        << "outside Add its local is unknown";
    EXPECT_EQ(window.Console->toPlainText(), QStringLiteral("Total 10\nScript finished"));
    // Once the run ends, no line is marked as current.
    EXPECT_EQ(window.Editor->currentLine(), 0);
    EXPECT_TRUE(window.ARun->isEnabled());
}

TEST_F(DebugFormTest, ABreakpointInALoopStopsEveryRound)
{
    window.setScriptText(QStringLiteral("var i, s: Integer;\nbegin\n  s := 0;\n  for i := 1 to 3 do\n    s := s + i;\nend."));
    window.Editor->goToLine(5);
    // F5 toggles a breakpoint on the cursor's line, here 5.
    session.key(Qt::Key_F5);
    EXPECT_EQ(window.Editor->breakpoints(), QSet<int>{5});
    typeWatch(window, QStringLiteral("s"));
    QStringList sums;
    const auto onward = [&] {
        sums.append(session.watch(QStringLiteral("s")));
        session.key(Qt::Key_F9);
    };
    session.atPauses({onward, onward, onward});
    session.key(Qt::Key_F9);
    EXPECT_EQ(session.lines, (QList<int>{5, 5, 5}));
    EXPECT_EQ(sums, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_EQ(window.Console->toPlainText(), QStringLiteral("Script finished"));
}

TEST_F(DebugFormTest, AClickInTheGutterTogglesTheBreakpointOfItsLine)
{
    window.setScriptText(QStringLiteral("begin\n  ShowMessage('bir');\n  ShowMessage('iki');\nend."));
    QWidget* gutter = window.Editor->findChild<QWidget*>(QStringLiteral("Gutter"));
    ASSERT_NE(gutter, nullptr);
    const QRect third = window.Editor->cursorRect(QTextCursor(window.Editor->document()->findBlockByNumber(2)));
    const QPoint onThird(gutter->width() / 2, third.center().y());
    QTest::mouseClick(gutter, Qt::LeftButton, {}, onThird);
    EXPECT_EQ(window.Editor->breakpoints(), QSet<int>{3});
    session.atPauses({[&] { session.key(Qt::Key_F9); }});
    session.key(Qt::Key_F9);
    EXPECT_EQ(session.lines, QList<int>{3});
    EXPECT_EQ(window.Console->toPlainText(), QStringLiteral("bir\niki\nScript finished"))
        << "ShowMessage writes into the console too";
    // Each ShowMessage also reaches the user as a message, in order.
    EXPECT_EQ(user.texts(), (QStringList{QStringLiteral("bir"), QStringLiteral("iki")}));
    QTest::mouseClick(gutter, Qt::LeftButton, {}, onThird);
    EXPECT_TRUE(window.Editor->breakpoints().isEmpty());
}

TEST_F(DebugFormTest, ABreakpointSetWhileALoopRunsStopsItThereAndResetEndsIt)
{
    window.setScriptText(QStringLiteral("var i: Integer;\nbegin\n  while True do\n  begin\n    i := i + 1;\n  end;\nend."));
    // Placed while the loop runs: the window answers its keys meanwhile.
    QTimer::singleShot(0, &window, [&] {
        // Runs while the endless loop is active, so the window handles keys between statements.
        EXPECT_TRUE(window.running());
        EXPECT_FALSE(window.paused());
        window.Editor->goToLine(5);
        session.key(Qt::Key_F5);
    });
    QString counted;
    session.atPauses({[&] {
        EXPECT_TRUE(window.AReset->isEnabled());
        EXPECT_FALSE(window.APause->isEnabled());
        typeWatch(window, QStringLiteral("i > 0"));
        counted = session.watch(QStringLiteral("i > 0"));
        // Ctrl+F2 resets the run while it is paused.
        session.key(Qt::Key_F2, Qt::ControlModifier);
    }});
    session.key(Qt::Key_F9);
    EXPECT_EQ(session.lines, QList<int>{5});
    EXPECT_EQ(counted, QStringLiteral("True"));
    EXPECT_EQ(window.Console->toPlainText(), QStringLiteral("Line 5, column 5: Script stopped by the user"));
    EXPECT_FALSE(window.running());
    EXPECT_FALSE(window.AReset->isEnabled());
    EXPECT_EQ(window.Editor->currentLine(), 0);
}

TEST_F(DebugFormTest, PauseStopsARunningLoopWhereItIs)
{
    window.setScriptText(QStringLiteral("var i: Integer;\nbegin\n  repeat\n    i := i + 1;\n  until i < 0;\nend."));
    // Triggered while the loop runs, so the pause lands on either of the loop's lines.
    QTimer::singleShot(0, &window, [&] { window.APause->trigger(); });
    session.atPauses({[&] { session.key(Qt::Key_F2, Qt::ControlModifier); }});
    session.key(Qt::Key_F9);
    ASSERT_EQ(session.lines.size(), 1);
    EXPECT_TRUE(session.lines.first() == 3 || session.lines.first() == 4) << session.lines.first();
}

const QString kReturnScript = QStringLiteral(R"(var Total: Integer;
procedure Add(n: Integer);
begin
  Total := Total + n;
  Total := Total * 2;
end;
begin
  Total := 1;
  Add(2);
  Total := Total + 100;
end.)");

TEST_F(DebugFormTest, RunToCursorThenReturnStopInTheCaller)
{
    window.setScriptText(kReturnScript);
    typeWatch(window, QStringLiteral("Total"));
    QStringList totals;
    session.atPauses({
        [&] {
            totals.append(session.watch(QStringLiteral("Total")));
            session.key(Qt::Key_F8, Qt::ShiftModifier);
        },
        [&] {
            totals.append(session.watch(QStringLiteral("Total")));
            session.key(Qt::Key_F9);
        },
    });
    window.Editor->goToLine(5);
    session.key(Qt::Key_F4);
    EXPECT_EQ(session.lines, (QList<int>{5, 10}));
    EXPECT_EQ(totals, (QStringList{QStringLiteral("3"), QStringLiteral("6")}));
}

TEST_F(DebugFormTest, ClosingWhilePausedAsksAndEndsTheRunCleanly)
{
    window.setScriptText(kAddScript);
    bool stillPaused = false;
    session.atPauses({[&] {
        // No on the first close keeps the session. Yes on the second ends the run, and then the
        // window closes.
        user.answerConfirm(false);
        window.close();
        stillPaused = window.paused() && window.isVisible();
        user.answerConfirm(true);
        window.close();
    }});
    session.key(Qt::Key_F7);
    EXPECT_TRUE(stillPaused) << "No keeps the session";
    EXPECT_EQ(user.texts(), QStringList(2, QStringLiteral("Script debug session in progress. Terminate?")));
    EXPECT_TRUE(window.Console->toPlainText().endsWith(QStringLiteral("Script stopped by the user")));
    EXPECT_FALSE(window.running());
    // The window hides only after the run has unwound, hence the retrying check.
    QTRY_VERIFY(!window.isVisible());
}

TEST_F(DebugFormTest, OkWhilePausedEndsTheRunAndKeepsTheEditedText)
{
    window.setScriptText(kAddScript);
    session.atPauses({[&] {
        user.answerConfirm(true);
        window.Editor->appendPlainText(QStringLiteral("// düzeltildi"));
        // Ok during a pause asks the same question. Yes ends the run and accepts the dialog with
        // the edited text.
        window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }});
    session.key(Qt::Key_F7);
    QTRY_VERIFY(!window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.scriptText().endsWith(QStringLiteral("// düzeltildi")));
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("Script debug session in progress. Terminate?")));
}

TEST_F(DebugFormTest, RunningACommandUsesTheMenuFunctions)
{
    window.setScriptText(QStringLiteral("FCSR('ODALAR', 0);"));
    EXPECT_TRUE(window.runScript());
    // The hook records the menu function's name and arguments.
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
    // Column 11 in "  i := i +* 2;" is the "*", column 15 in "  ShowMessage(Yok);" is "Yok", and
    // column 11 in "  i := 10 div i;" is "div".
    const Case cases[] = {
        {"var i: Integer;\nbegin\n  i := 1;\n  i := i +* 2;\nend.", 4, 11},
        {"begin\n  ShowMessage(Yok);\nend.", 2, 15},
        {"var i: Integer;\nbegin\n  i := 0;\n  i := 10 div i;\nend.", 4, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        window.setScriptText(QString::fromUtf8(c.script));
        window.Editor->goToLine(1);
        session.key(Qt::Key_F9);
        EXPECT_TRUE(window.Console->toPlainText().startsWith(QStringLiteral("Line %1, column %2").arg(c.line).arg(c.column)))
            << window.Console->toPlainText().toStdString();
        EXPECT_EQ(cursorLine(), c.line);
        EXPECT_EQ(cursorColumn(), c.column);
        // The position label shows "line: column" for the error's place.
        EXPECT_EQ(window.Position->text(), QStringLiteral("%1: %2").arg(c.line).arg(c.column));
    }
    // No breakpoints are set, so no run paused.
    EXPECT_TRUE(session.lines.isEmpty());
}

TEST_F(DebugFormTest, FindAndReplaceWorkOnTheEditor)
{
    window.setScriptText(QStringLiteral("begin\n  ShowMessage('a');\n  ShowMessage('b');\nend."));
    window.Editor->goToLine(1);
    // Ctrl+R opens the find bar with its replace field.
    session.key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(window.FindBar->isVisible());
    // The lower-case search still finds "ShowMessage", so the search ignores case.
    QTest::keyClicks(window.FindBar->FindText, QStringLiteral("showmessage"));
    QTest::keyClick(window.FindBar->FindText, Qt::Key_Return);
    EXPECT_EQ(cursorLine(), 2);
    QTest::keyClicks(window.FindBar->ReplaceText, QStringLiteral("Writeln"));
    QTest::keyClick(window.FindBar->ReplaceText, Qt::Key_Return);
    EXPECT_EQ(cursorLine(), 3) << "replaced, then on to the next";
    // Replace all reports the one occurrence left.
    EXPECT_EQ(window.FindBar->replaceAll(), 1);
    EXPECT_EQ(window.scriptText(), QStringLiteral("begin\n  Writeln('a');\n  Writeln('b');\nend."));
    QTest::keyClick(window.FindBar->FindText, Qt::Key_Escape);
    EXPECT_FALSE(window.FindBar->isVisible());
    EXPECT_TRUE(window.isVisible()) << "Escape belongs to the find text";
}

TEST_F(DebugFormTest, TheRoutineMenuInsertsEmptyMomentRoutinesAndNewAsksFirst)
{
    window.insertRoutine(QStringLiteral("onRecordBeforePost"));
    EXPECT_EQ(window.scriptText(), QStringLiteral("procedure onRecordBeforePost;\nbegin\n\nend;\n"));
    EXPECT_TRUE(window.runScript()) << "the inserted routine compiles";
    // The code explorer is filled later, hence the retrying comparison.
    QTRY_COMPARE(window.CodeExplorer->count(), 1);
    EXPECT_EQ(window.CodeExplorer->item(0)->text(), QStringLiteral("onRecordBeforePost"));

    user.answerConfirm(false);
    // Refused: the inserted routine stays in the script.
    window.newScript();
    EXPECT_FALSE(window.scriptText().isEmpty());
    user.answerConfirm(true);
    window.newScript();
    EXPECT_TRUE(window.scriptText().isEmpty());
    EXPECT_EQ(user.texts(), QStringList(2, QStringLiteral("Discard current script and create a new blank script?")));
}

// A form's script debugged where it runs: the button's click pauses at the
// breakpoint, the form stays up (and will not close), the step shows the change.
class FormScriptDebugTest : public MenusTest {
protected:
    FormScriptDebugTest()
    {
        form.setObjectName(QStringLiteral("FNot"));
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(edit);
        layout->addWidget(button);
        edit->setObjectName(QStringLiteral("edtNot"));
        button->setObjectName(QStringLiteral("btnYaz"));
        // The second argument binds btnYaz's OnClick to the routine Yaz, as
        // "component,event,routine".
        designer->LoadScript(QStringLiteral("procedure Yaz(Sender: TObject);\nvar Note: string;\nbegin\n"
                                            "  Note := 'oda ' + IntToStr(101);\n  edtNot.Text := Note;\nend;"),
                             QStringLiteral("btnYaz,OnClick,Yaz"));
        form.show();
    }

    QWidget form;
    QLineEdit* edit = new QLineEdit;
    QPushButton* button = new QPushButton(QStringLiteral("Yaz"));
    designer::TZenvaroDesigner* designer = new designer::TZenvaroDesigner(form);
};

TEST_F(FormScriptDebugTest, TheClickPausesInTheFormsEventAndTheFormStaysUp)
{
    // Built on the form's designer, F9 loads the script into the form instead of running it, and
    // the button's click runs the routine.
    TFDebugForm window(*designer);
    showActive(window);
    DebugSession session(window);
    window.Editor->goToLine(4);
    session.key(Qt::Key_F5);
    typeWatch(window, QStringLiteral("Note"));
    session.key(Qt::Key_F9);
    EXPECT_EQ(window.Console->toPlainText(), QStringLiteral("Script loaded: its routines run on the form's events"));
    QStringList notes;
    bool formStayed = false;
    QString locals;
    session.atPauses({
        [&] {
            notes.append(session.watch(QStringLiteral("Note")));
            locals = session.locals();
            // The close is refused while the form's script is paused.
            form.close();
            formStayed = form.isVisible() && !form.grab().isNull();
            session.key(Qt::Key_F8);
        },
        [&] {
            notes.append(session.watch(QStringLiteral("Note")));
            session.key(Qt::Key_F9);
        },
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(session.lines, (QList<int>{4, 5}));
    EXPECT_EQ(notes, (QStringList{QStringLiteral("''"), QStringLiteral("'oda 101'")}));
    EXPECT_EQ(locals, QStringLiteral("Sender=(QPushButton), Note=''"));
    EXPECT_TRUE(formStayed) << "the form cannot close under its paused script";
    EXPECT_EQ(edit->text(), QStringLiteral("oda 101"));
    EXPECT_FALSE(window.running());
}

TEST_F(FormScriptDebugTest, AScriptThatDoesNotCompileKeepsTheFormsScriptOut)
{
    TFDebugForm window(*designer);
    showActive(window);
    DebugSession session(window);
    window.setScriptText(QStringLiteral("procedure Yaz(Sender: TObject);\nbegin\n  edtNot.Text := ;\nend;"));
    session.key(Qt::Key_F9);
    // Column 18 is the ";" that directly follows ":=". The message also names the routine Yaz.
    EXPECT_TRUE(window.Console->toPlainText().startsWith(QStringLiteral("Line 3, column 18 in Yaz: ")))
        << window.Console->toPlainText().toStdString();
    EXPECT_EQ(window.Editor->textCursor().blockNumber() + 1, 3);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(edit->text().isEmpty()) << "no script runs the click";
    // After the failed compile, the designer holds no script and the click runs nothing.
    EXPECT_FALSE(designer->hasScript());
}

// Pictures of the debugger paused for a person to look at: written only when
// the environment variable KB_DEBUG_SCREENSHOTS names a folder.
class DebugScreenshotTest : public FormScriptDebugTest {
protected:
    void SetUp() override
    {
        folder_ = qEnvironmentVariable("KB_DEBUG_SCREENSHOTS");
        // Unlike the translation screenshots, the folder is not created here; save fails if it is
        // missing.
        if (folder_.isEmpty())
            GTEST_SKIP() << "KB_DEBUG_SCREENSHOTS is not set";
    }

    void save(QWidget& window, const char* name) const
    {
        // A failed save, such as into a missing folder, fails the test.
        EXPECT_TRUE(window.grab().save(QDir(folder_).filePath(QLatin1String(name))));
    }

private:
    QString folder_;
};

TEST_F(DebugScreenshotTest, TheDebuggerPausedOnABreakpointWithWatches)
{
    TFDebugForm window;
    window.resize(1100, 700);
    showActive(window);
    DebugSession session(window);
    window.setScriptText(QStringLiteral(R"(var Total: Integer;
    Rooms: TStringList;

function Nights(Room: string; Count: Integer): string;
var Text: string;
begin
  Text := Format('%s: %d gece', [Room, Count]);
  Result := Text;
end;

procedure onFormBeforeShow;
var i: Integer;
begin
  Rooms := TStringList.Create;
  for i := 1 to 5 do
  begin
    Total := Total + i * 2;
    Rooms.Add(Nights(IntToStr(100 + i), i));
    Writeln(Rooms[i - 1]);
  end;
end;

begin
  onFormBeforeShow;
end.)"));
    window.Editor->goToLine(18);
    session.key(Qt::Key_F5);
    for (const char* watch : {"Total", "i", "Rooms.Count", "Total > 10", "Nights"})
        typeWatch(window, QLatin1String(watch));
    // The third round, with some output in the console.
    const auto onward = [&] { session.key(Qt::Key_F9); };
    // The picture is taken on the third pause, with i at 3, then Ctrl+F2 ends the run.
    session.atPauses({onward, onward, [&] {
                          save(window, "debugger-paused-on-breakpoint.png");
                          session.key(Qt::Key_F2, Qt::ControlModifier);
                      }});
    session.key(Qt::Key_F9);
    EXPECT_EQ(session.lines, (QList<int>{18, 18, 18}));
}

TEST_F(DebugScreenshotTest, AFormsScriptPausedInTheClick)
{
    TFDebugForm window(*designer);
    window.resize(1000, 600);
    showActive(window);
    DebugSession session(window);
    window.Editor->goToLine(5);
    session.key(Qt::Key_F5);
    typeWatch(window, QStringLiteral("Note"));
    typeWatch(window, QStringLiteral("edtNot.Text"));
    session.key(Qt::Key_F9);
    session.atPauses({[&] {
        save(window, "debugger-form-event.png");
        session.key(Qt::Key_F9);
    }});
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(session.lines, QList<int>{5});
}

} // namespace
} // namespace kb::test
