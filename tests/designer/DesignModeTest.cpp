// Design mode reached from a standard form's action: its gates, a session of
// keys and mouse saved and found again when the form opens anew, the close
// question and the single design mode.
#include "DesignFixture.h"

#include "designer/DesignSession.h"
#include "designer/DesignSurface.h"
#include "designer/EventLines.h"
#include "designer/TFDebugForm.h"
#include "designer/TFObjectInspector.h"
#include "designer/TFToolForm.h"

#include "data/ParameterStore.h"
#include "reports/TFSimple.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace kb::test {
namespace {

using designer::DesignSession;
using designer::DesignSurface;

// DesignTest's setup is all these tests need: three guests, level 7 and the program hooks.
class DesignModeTest : public DesignTest {};

TEST_F(DesignModeTest, TheGatesRefuseWithTheirMessagesAndAskTheSystemPasswordBelowLevelSeven)
{
    // Worked rows: a parameter of "0" gives the error whatever the flag says, and a flag of "0"
    // gives the info message. At level 3 the system password is asked, so a wrong answer refuses
    // and "GIZLI" starts the session. Level 7 is never asked.
    const struct {
        const char* parameter;     // "Tasarim" / "Form Tasarimi Aktif"
        const char* designFlag;    // FORMLAR.TASARIMAKTIF
        int level;
        std::optional<QString> password;  // typed when asked; the stored one is "GIZLI"
        bool starts;
        MessageKind kind;
        const char* message;
    } cases[] = {
        {"0", "1", 7, std::nullopt, false, MessageKind::Error, "Konfigürasyon Tablosunda Form Tasarimi Aktif Değil"},
        {"1", "0", 7, std::nullopt, false, MessageKind::Info, "Bu Form İçin Tasarim Aktif Değil !"},
        {"1", "1", 3, QStringLiteral("YANLIS"), false, MessageKind::Plain, nullptr},
        {"1", "1", 3, QStringLiteral("GIZLI"), true, MessageKind::Plain, nullptr},
        {"1", "1", 7, std::nullopt, true, MessageKind::Plain, nullptr},
    };
    // The system password is stored once. Every level-3 row compares its typed answer against it.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("GIZLI"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + c.designFlag + std::to_string(c.level));
        // FORMLAR is emptied and the FKisi row redefined in each pass, so TASARIMAKTIF always
        // comes from the current row.
        exec(QStringLiteral("DELETE FROM FORMLAR"));
        defineForm(QStringLiteral("FKisi"), QStringLiteral("CAPTION, TASARIMAKTIF"),
                   QStringLiteral("'Kişiler', ") + QString::fromLatin1(c.designFlag));
        SetParam(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QString::fromLatin1(c.parameter));
        sdm().UserLevel = c.level;
        // Clearing the user's messages and answers before queueing keeps each row from seeing the
        // previous row's texts.
        user.clear();
        if (c.password)
            user.answerText(*c.password);
        auto form = openKisi();
        EXPECT_EQ(design(*form) != nullptr, c.starts);
        if (c.message)
            EXPECT_EQ(user.texts(c.kind), QStringList{QString::fromUtf8(c.message)});
        // Zero unanswered questions shows that each queued password was actually asked for.
        // Level-7 rows queue none, so they must not be asked.
        EXPECT_EQ(user.unansweredQuestions(), 0);
        // The next row has to start without design mode, or the single-session rule would
        // interfere.
        delete DesignSession::active();
    }
}

TEST_F(DesignModeTest, ASimpleDialogsHiddenActionGoesThroughTheSameGates)
{
    TFSimple dialog;
    dialog.setObjectName(QStringLiteral("FNot"));
    dialog.show();
    // The hidden action is looked up by object name, and its shortcut has to be Ctrl+Alt+D.
    QAction* action = dialog.findChild<QAction*>(QStringLiteral("ADesign"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+D")));

    SetParam(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("0"));
    action->trigger();
    EXPECT_EQ(DesignSession::active(), nullptr);
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList{QStringLiteral("Konfigürasyon Tablosunda Form Tasarimi Aktif Değil")});

    SetParam(QStringLiteral("Tasarim"), QStringLiteral("Form Tasarimi Aktif"), QStringLiteral("1"));
    action->trigger();
    ASSERT_NE(DesignSession::active(), nullptr);
    // For this dialog the surface is placed over dialog.content, not over a record panel.
    EXPECT_EQ(surface(*DesignSession::active()).parentWidget(), dialog.content);
}

TEST_F(DesignModeTest, KeysAndMouseDesignTheFormAndTheSavedDesignIsFoundWhenItOpensAgain)
{
    {
        auto form = openKisi();
        DesignSession* session = design(*form);
        ASSERT_NE(session, nullptr);
        DesignSurface& area = surface(*session);
        EXPECT_EQ(area.parentWidget(), &form->recordPanel());
        EXPECT_TRUE(form->recordPanel().isVisible()) << "the record page is shown for design";

        // A text edit from the palette, placed by a click.
        auto* button = session->toolForm().findChild<QToolButton*>(QStringLiteral("btnTcxDBTextEdit"));
        ASSERT_NE(button, nullptr);
        // Choosing the palette button and then clicking the surface places one control at the
        // click. Its name, cxDBTextEdit1, is the class name without the leading T plus 1.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(&area, Qt::LeftButton, Qt::NoModifier, QPoint(20, 60));
        auto* made = form->findChild<QLineEdit*>(QStringLiteral("cxDBTextEdit1"));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(area.selection(), QList<QWidget*>{made});
        EXPECT_TRUE(button->isChecked() == false) << "one control per choice";

        // Ctrl+arrows move it, Shift+arrows size it.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&area, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(&area, Qt::Key_Down, Qt::ShiftModifier);
        // The control was placed at x 20, and three Ctrl+Right presses move it one pixel each, to
        // x 23.
        EXPECT_EQ(made->geometry(), QRect(23, 60, 121, 22));
        // Bound through the inspector.
        ASSERT_TRUE(session->inspector().setValue(QStringLiteral("DataSource"), QStringLiteral("dsDBG")));
        // ODANO is bound here so the reopened form can be checked to show that field's value.
        ASSERT_TRUE(session->inspector().setValue(QStringLiteral("DataField"), QStringLiteral("ODANO")));

        // The form's own editor is dragged away; its click selects it and it does not start editing.
        QLineEdit* own = designedIn(*form);
        // edtADI sits at (10,10) and the drag moves by (40,30), so it ends at (50,40).
        drag(area, QPoint(20, 20), QPoint(60, 50));
        EXPECT_EQ(own->geometry(), QRect(50, 40, 150, 22));
        EXPECT_FALSE(own->hasFocus());
        // The click is taken by the designer: the editor gets no focus and the data set stays in
        // Browse.
        EXPECT_EQ(form->listDataSet().state(), data::DataSetState::Browse);

        // Esc belongs to the surface: the form stays open.
        QTest::keyClick(&area, Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());

        // A failed save would leave error texts, and they are printed joined if this expectation
        // fails.
        session->toolForm().ASave->trigger();
        EXPECT_TRUE(user.texts(MessageKind::Error).isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(detail(QStringLiteral("cxDBTextEdit1"), QStringLiteral("CLASSNAME")).toString(), QStringLiteral("TcxDBTextEdit"));
        EXPECT_EQ(detail(QStringLiteral("cxDBTextEdit1"), QStringLiteral("PARENT")).toString(), QStringLiteral("PStdR"));
        EXPECT_EQ(detail(QStringLiteral("cxDBTextEdit1"), QStringLiteral("TABLOADI")).toString(), QStringLiteral("dsDBG"));
        EXPECT_EQ(detail(QStringLiteral("cxDBTextEdit1"), QStringLiteral("ALANTIPI")).toString(), QStringLiteral("TStringField"));
        // SOL holds the dragged editor's new left edge, 50.
        EXPECT_EQ(detail(QStringLiteral("edtADI"), QStringLiteral("SOL")).toInt(), 50);
        EXPECT_EQ(scalar(QStringLiteral("SELECT WSTATE FROM FORMLAR WHERE FORMADI='FKisi'")).toInt(), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT WIDTH FROM FORMLAR WHERE FORMADI='FKisi'")).toInt(), form->width());

        // Saved: closing asks nothing and ends design mode.
        session->toolForm().close();
        // Closing the tool window ends the session through a deferred delete, so posted
        // DeferredDelete events must be processed before active() turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(DesignSession::active(), nullptr);
        EXPECT_EQ(user.unansweredQuestions(), 0);
        form->close();
    }
    auto again = openKisi();
    auto* made = again->findChild<QLineEdit*>(QStringLiteral("cxDBTextEdit1"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parentWidget(), &again->recordPanel());
    EXPECT_EQ(made->geometry(), QRect(23, 60, 121, 22));
    // The rebuilt control is bound again: its text equals ODANO in the current record.
    EXPECT_EQ(made->text(), again->listDataSet().fieldByName(QStringLiteral("ODANO")).asString());
    // The form's own editor was only moved: it keeps its own binding.
    EXPECT_EQ(designedIn(*again)->geometry(), QRect(50, 40, 150, 22));
    EXPECT_EQ(designedIn(*again)->text(), again->listDataSet().fieldByName(QStringLiteral("ADI")).asString());
}

TEST_F(DesignModeTest, ClosingTheToolWindowWithChangesAsksWhetherToSave)
{
    const struct {
        YesNoCancel answer;
        bool stillDesigning;
        int rows;
    } cases[] = {{YesNoCancel::Cancel, true, 0}, {YesNoCancel::No, false, 0}, {YesNoCancel::Yes, false, 1}};
    for (const auto& c : cases) {
        // FORMDETAY is emptied so the row count reflects only the current answer.
        exec(QStringLiteral("DELETE FROM FORMDETAY"));
        auto form = openKisi();
        DesignSession* session = design(*form);
        ASSERT_NE(session, nullptr);
        surface(*session).select(designedIn(*form));
        // One Ctrl+Down on the selected editor is enough for the session to have changes, so
        // closing asks the question.
        QTest::keyClick(&surface(*session), Qt::Key_Down, Qt::ControlModifier);
        user.clear();
        user.answerYesNoCancel(c.answer);
        session->toolForm().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(user.texts(MessageKind::Question), QStringList{QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz ?")});
        EXPECT_EQ(DesignSession::active() != nullptr, c.stillDesigning);
        EXPECT_EQ(count(QStringLiteral("FORMDETAY")), c.rows);
        delete DesignSession::active();
    }
}

TEST_F(DesignModeTest, OnlyOneFormIsInDesignModeAndTheScriptWindowsTextIsSavedAndBecomesTheScript)
{
    auto first = openKisi(QStringLiteral("FKisi"));
    auto second = openKisi(QStringLiteral("FKisi2"));
    DesignSession* session = design(*first);
    ASSERT_NE(session, nullptr);
    session->scriptWindow().setScriptText(QStringLiteral("procedure onFormBeforeClose;\nbegin\nend;\n"));
    // The first form has an unsaved script: its question comes first; yes saves it.
    user.answerYesNoCancel(YesNoCancel::Yes);
    DesignSession* next = design(*second);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(&DesignSession::active()->form(), second.get());
    // The first form no longer has a surface, so starting the second session ended the first.
    EXPECT_EQ(first->findChild<DesignSurface*>(), nullptr);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FSCRIPT FROM FORMLAR WHERE FORMADI='FKisi'")).toString(),
              QStringLiteral("procedure onFormBeforeClose;\nbegin\nend;\n"));
}

TEST_F(DesignModeTest, AnEventChosenInTheInspectorIsSavedAndRunsOnceDesignModeEnds)
{
    auto form = openKisi();
    DesignSession* session = design(*form);
    ASSERT_NE(session, nullptr);
    session->scriptWindow().setScriptText(QStringLiteral("procedure Tikla(Sender: Variant);\nbegin\n  ShowMessage('tık');\nend;\n"));
    QWidget* button = surface(*session).createControl(QStringLiteral("TBitBtn"), QRect(10, 60, 75, 25));
    // OnClick must be among the properties the inspector shows for a TBitBtn.
    ASSERT_TRUE(session->inspector().propertyNames().contains(QStringLiteral("OnClick")));
    ASSERT_TRUE(session->inspector().setValue(QStringLiteral("OnClick"), QStringLiteral("Tikla")));
    // Renaming the button takes its binding along.
    ASSERT_TRUE(session->inspector().setValue(QStringLiteral("Name"), QStringLiteral("btnTikla")));
    // Renaming to a name another control already has, edtADI, is refused.
    EXPECT_FALSE(session->inspector().setValue(QStringLiteral("Name"), QStringLiteral("edtADI")));
    ASSERT_TRUE(session->save());
    // SCRIPTEVENTS stores one "component,event,routine" entry, carrying the new name btnTikla.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SCRIPTEVENTS FROM FORMLAR WHERE FORMADI='FKisi'")).toString(),
              QStringLiteral("btnTikla,OnClick,Tikla"));
    EXPECT_EQ(detail(QStringLiteral("btnTikla"), QStringLiteral("CLASSNAME")).toString(), QStringLiteral("TBitBtn"));

    // While designed, a click selects; afterwards it runs the routine.
    QTest::mouseClick(&surface(*session), Qt::LeftButton, Qt::NoModifier, QPoint(20, 70));
    user.clear();
    session->toolForm().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(DesignSession::active(), nullptr);
    // The widget from createControl is still in use after design mode ends. The test relies on it
    // surviving the session's deletion.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("tık")});
}

TEST(EventLinesTest, BindingsAreSetReplacedRemovedAndFollowRenames)
{
    const QString lines = QStringLiteral("tDBG,BeforePost,Kontrol\r\nbtnTamam,OnClick,Tamam\r\n");
    // Lookups ignore case in both the component and event names.
    EXPECT_EQ(designer::BoundRoutine(lines, QStringLiteral("BTNTAMAM"), QStringLiteral("onclick")), QStringLiteral("Tamam"));
    // Replacing a binding keeps the other lines, and the result has no trailing "\r\n".
    EXPECT_EQ(designer::WithEventBinding(lines, QStringLiteral("btnTamam"), QStringLiteral("OnClick"), QStringLiteral("Onayla")),
              QStringLiteral("tDBG,BeforePost,Kontrol\r\nbtnTamam,OnClick,Onayla"));
    // An empty routine name removes the binding's line.
    EXPECT_EQ(designer::WithEventBinding(lines, QStringLiteral("btnTamam"), QStringLiteral("OnClick"), QString()),
              QStringLiteral("tDBG,BeforePost,Kontrol"));
    EXPECT_EQ(designer::WithComponentRenamed(lines, QStringLiteral("btnTamam"), QStringLiteral("btnOk")),
              QStringLiteral("tDBG,BeforePost,Kontrol\r\nbtnOk,OnClick,Tamam"));
    // Names come from procedure and function headers, even indented ones, and commented "//
    // procedure C;" is skipped. "a" is expected to be dropped as a repeat of "A" that differs only
    // in case.
    EXPECT_EQ(designer::ScriptRoutineNames(QStringLiteral("procedure A;\nbegin end;\n  FUNCTION B(X: Integer): Integer;\n"
                                                          "// procedure C;\nprocedure a;")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

} // namespace
} // namespace kb::test
