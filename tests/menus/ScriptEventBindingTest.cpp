// Script routines on the events of a form's controls, driven by real key
// and mouse input; and the SCRIPTEVENTS lines that cannot be bound.
#include "MenusFixture.h"

#include "designer/TZenvaroDesigner.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace kb::test {
namespace {

using designer::TZenvaroDesigner;

// Builds a form named FOlay with six controls in a vertical layout. The form is shown and made
// active, so real focus changes, key clicks and mouse clicks reach the controls and fire the bound
// script events.
class ScriptEventBindingTest : public MenusTest {
protected:
    ScriptEventBindingTest()
    {
        form.setObjectName(QStringLiteral("FOlay"));
        auto* layout = new QVBoxLayout(&form);
        // The focus test expects Tab to go from the button round to edtAd and then to edtSoyad, in
        // line with this order of controls.
        for (QWidget* control : std::initializer_list<QWidget*>{first, second, label, rooms, nights, button})
            layout->addWidget(control);
        first->setObjectName(QStringLiteral("edtAd"));
        second->setObjectName(QStringLiteral("edtSoyad"));
        label->setObjectName(QStringLiteral("lblBaslik"));
        rooms->setObjectName(QStringLiteral("cmbOda"));
        rooms->addItems({QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")});
        nights->setObjectName(QStringLiteral("spnGece"));
        button->setObjectName(QStringLiteral("btnTamam"));
        form.show();
        // Keyboard input and focus events need an active window, so the fixture waits until the
        // form really is active.
        QApplication::setActiveWindow(&form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QWidget form;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    QLabel* label = new QLabel(QStringLiteral("Başlık"));
    QComboBox* rooms = new QComboBox;
    QSpinBox* nights = new QSpinBox;
    QPushButton* button = new QPushButton(QStringLiteral("Tamam"));
    // Members are built in declaration order, so the designer gets the form after the controls
    // exist but before the constructor body names them.
    TZenvaroDesigner* designer = new TZenvaroDesigner(form);
};

// Every test routine calls Log, so user.texts() shows which control raised which event, as "name
// word".
const QString kLog = QStringLiteral(R"(procedure Log(Sender: TObject; const What: string);
begin
  ShowMessage(Sender.Name + ' ' + What);
end;
)");

TEST_F(ScriptEventBindingTest, FocusEventsRunAsTheFocusMoves)
{
    // The second argument holds the SCRIPTEVENTS lines, one "component,event,routine" per line.
    designer->LoadScript(kLog + QStringLiteral(R"(procedure Giris(Sender: TObject); begin Log(Sender, 'enter'); end;
procedure Cikis(Sender: TObject); begin Log(Sender, 'exit'); end;)"),
                         QStringLiteral("edtAd,OnEnter,Giris\nedtAd,OnExit,Cikis\nedtSoyad,OnEnter,Giris"));
    // edtAd already had the focus before the script was loaded, so moving to the button records
    // only its OnExit.
    button->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(user.texts(), QStringList(QStringLiteral("edtAd exit"))) << "the form's first control had the focus";
    user.clear();
    // Tab from the last control wraps round to the first edit, which fires Giris through edtAd's
    // OnEnter.
    QTest::keyClick(button, Qt::Key_Tab);
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_EQ(user.texts(), (QStringList{QStringLiteral("edtAd enter"), QStringLiteral("edtAd exit"),
                                         QStringLiteral("edtSoyad enter")}));
}

TEST_F(ScriptEventBindingTest, KeyDownGetsTheKeyByReferenceAndCanSwallowIt)
{
    // Key is passed by reference. Setting it to 0 swallows Return, Ctrl+F2 logs only with ssCtrl
    // set, plain F2 logs nothing, and Down is rewritten to Up.
    designer->LoadScript(kLog + QStringLiteral(R"(procedure Tus(Sender: TObject; var Key: Word; Shift: TShiftState);
begin
  if Key = VK_RETURN then begin Log(Sender, 'enter'); Key := 0; end;
  if (Key = VK_F2) and (ssCtrl in Shift) then Log(Sender, 'ctrl-f2');
  if Key = VK_DOWN then Key := VK_UP;
end;)"),
                         QStringLiteral("spnGece,OnKeyDown,Tus"));
    nights->setValue(5);
    nights->setFocus();
    QTest::keyClick(nights, Qt::Key_Return);
    QTest::keyClick(nights, Qt::Key_F2, Qt::ControlModifier);
    QTest::keyClick(nights, Qt::Key_F2);
    QTest::keyClick(nights, Qt::Key_Down);
    // The value starts at 5, and the rewritten Up makes it 6. If Down had gone through, the value
    // would be 4, and a swallowed Return changes nothing.
    EXPECT_EQ(nights->value(), 6) << "Down was turned into Up";
    EXPECT_EQ(user.texts(), (QStringList{QStringLiteral("spnGece enter"), QStringLiteral("spnGece ctrl-f2")}));
}

TEST_F(ScriptEventBindingTest, KeyPressCanChangeOrSwallowTheCharacter)
{
    // Setting Key to #0 drops the character and everything else is upper-cased, so "axb1" types
    // 'A', nothing, 'B' and '1', giving "AB1".
    designer->LoadScript(QStringLiteral(R"(procedure Harf(Sender: TObject; var Key: Char);
begin
  if Key = 'x' then Key := #0 else Key := UpperCase(Key);
end;)"),
                         QStringLiteral("edtAd,OnKeyPress,Harf"));
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("axb1"));
    EXPECT_EQ(first->text(), QStringLiteral("AB1"));
    EXPECT_TRUE(user.texts().isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ScriptEventBindingTest, ClicksDoubleClicksChangesAndCloseUps)
{
    designer->LoadScript(kLog + QStringLiteral(R"(procedure Tik(Sender: TObject); begin Log(Sender, 'click'); end;
procedure CiftTik(Sender: TObject); begin Log(Sender, 'dblclick'); end;
procedure Degisti(Sender: TObject); begin Log(Sender, 'change'); end;
procedure Kapandi(Sender: TObject); begin Log(Sender, 'closeup ' + cmbOda.Text); end;)"),
                         QStringLiteral("lblBaslik,OnClick,Tik\nlblBaslik,OnDblClick,CiftTik\n"
                                        "spnGece,OnChange,Degisti\ncmbOda,OnCloseUp,Kapandi"));
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("lblBaslik click")));
    user.clear();
    QTest::mouseDClick(label, Qt::LeftButton);
    // The check uses contains, so click messages that the double click may also raise do not fail
    // it.
    EXPECT_TRUE(user.texts().contains(QStringLiteral("lblBaslik dblclick"))) << user.texts().join(QLatin1Char('\n')).toStdString();
    user.clear();
    nights->setFocus();
    // One Up step changes the value once, so exactly one change message is expected.
    QTest::keyClick(nights, Qt::Key_Up);
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("spnGece change")));
    user.clear();
    rooms->showPopup();
    // Down moves the popup's current row from 101 to 102, and Return picks it and closes the
    // popup.
    QTest::keyClick(rooms->view(), Qt::Key_Down);
    QTest::keyClick(rooms->view(), Qt::Key_Return);
    // The close-up message can arrive after the key events return, so the loop polls for up to
    // about one second.
    for (int wait = 0; wait < 100 && user.texts().isEmpty(); ++wait)
        QTest::qWait(10);
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("cmbOda closeup 102")));
}

TEST_F(ScriptEventBindingTest, LinesThatCannotBeBoundAreReportedOnceAndTheRestWorks)
{
    // Holds four lines that fail in different ways, an empty line, and one valid line last. The
    // expected report shows the empty line is neither reported nor stops the lines after it from
    // binding.
    designer->LoadScript(kLog + QStringLiteral("procedure Tik(Sender: TObject); begin Log(Sender, 'click'); end;"),
                         QStringLiteral("edtYok,OnClick,Tik\n"
                                        "btnTamam,OnUcus,Tik\n"
                                        "btnTamam,OnClick,Yok\n"
                                        "btnTamam;OnClick\n"
                                        "\n"
                                        "btnTamam,OnClick,Tik\n"));
    // All failures come in one warning, headed by the form name. Each failure gives its line
    // number counted from 1, the text of the line and its reason.
    EXPECT_EQ(user.texts(MessageKind::Warning),
              QStringList(QStringLiteral(
                  "Script events of form 'FOlay' that were not bound:\n"
                  "Line 1: 'edtYok,OnClick,Tik': the form has no component 'edtYok'\n"
                  "Line 2: 'btnTamam,OnUcus,Tik': btnTamam has no event 'OnUcus'\n"
                  "Line 3: 'btnTamam,OnClick,Yok': the script has no routine 'Yok'\n"
                  "Line 4: 'btnTamam;OnClick' needs a component, an event and a routine, separated by commas")));
    user.clear();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(user.texts(), QStringList(QStringLiteral("btnTamam click")));
}

} // namespace
} // namespace kb::test
