// Scripts reaching the controls of a form by object name, with Delphi's
// property names.
#include "ScriptTestSupport.h"

#include "script/QObjectAdapter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using kb::script::ObjectRef;
using kb::script::QObjectAdapter;
using kb::script::Script;
using kb::script::ScriptError;
using kb::script::ScriptHost;
using kb::script::Value;

namespace {

// Function-local statics create the single QApplication on the first call and keep it for the
// whole test binary. argc and argv are static because QApplication keeps referring to them for its
// lifetime, and argv ends with a null pointer as C conventions expect.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "script_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// The form holds a panel with a line edit, label, check box and combo box, and the button sits
// directly on the form. Every widget is a Qt child of form, so the raw pointers below do not own
// anything.
class QObjectAdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Scripts reach edtOdano as Form.edtOdano even though it is a child of Panel3, so name
        // lookup searches below the direct children. The panel's own name is never used by a
        // script here.
        form.setObjectName(QStringLiteral("FMain"));
        auto* panel = new QWidget(&form);
        panel->setObjectName(QStringLiteral("Panel3"));
        edit = new QLineEdit(panel);
        edit->setObjectName(QStringLiteral("edtOdano"));
        label = new QLabel(panel);
        label->setObjectName(QStringLiteral("lblBaslik"));
        check = new QCheckBox(panel);
        check->setObjectName(QStringLiteral("cbRez"));
        combo = new QComboBox(panel);
        combo->setObjectName(QStringLiteral("cmbTur"));
        // Two items make ItemIndex 1 valid, and reading Text at that index gives the second item.
        combo->addItems({QStringLiteral("Giriş"), QStringLiteral("Çıkış")});
        button = new QPushButton(&form);
        button->setObjectName(QStringLiteral("btnCancel"));
        // The host is shared with every Script that compile builds, so registering Form once here
        // serves all scripts of a test.
        host->setObject(QStringLiteral("Form"), QObjectAdapter::wrap(&form));
    }

    // Each call compiles a fresh Script against the same host, with fixed Turkish formats rather
    // than the machine's locale.
    Script compile(const QString& source) { return Script(source, host, script_test::turkishOptions()); }

    // Before any widget.
    QApplication& app = application();
    // Members are initialised in declaration order, so the QApplication above exists before this
    // widget is constructed. When form is destroyed, it deletes all the child widgets.
    QWidget form;
    QLineEdit* edit = nullptr;
    QLabel* label = nullptr;
    QCheckBox* check = nullptr;
    QComboBox* combo = nullptr;
    QPushButton* button = nullptr;
    std::shared_ptr<ScriptHost> host = std::make_shared<ScriptHost>();
};

// Each script name maps to a differently named Qt property. Text and Caption map to text, Caption
// on the form maps to windowTitle, ItemIndex to currentIndex and Hint to toolTip. Width and Left
// go through geometry. The mapping therefore depends on the class as well as the name.
TEST_F(QObjectAdapterTest, DelphiPropertiesSetQtProperties)
{
    Script script = compile(QStringLiteral(
        "Form.edtOdano.Text := '101';\n"
        "Form.lblBaslik.Caption := 'Oda';\n"
        "Form.Caption := 'Kart Bas';\n"
        "Form.cbRez.Checked := True;\n"
        "Form.cmbTur.ItemIndex := 1;\n"
        "Form.btnCancel.Enabled := False;\n"
        "Form.edtOdano.Hint := 'Oda numarası';\n"
        "Form.lblBaslik.Width := 120;\n"
        "Form.lblBaslik.Left := 8;"));
    script.run();
    EXPECT_EQ(edit->text(), QStringLiteral("101"));
    EXPECT_EQ(label->text(), QStringLiteral("Oda"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kart Bas"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Oda numarası"));
    EXPECT_EQ(label->geometry().width(), 120);
    EXPECT_EQ(label->geometry().x(), 8);
}

// Member names match without regard to case (EDTODANO, text). Clear and clear call slots without
// parentheses; the combo box's clear removes every item, so its count becomes 0.
TEST_F(QObjectAdapterTest, PropertiesAreReadAndSlotsCalled)
{
    edit->setText(QStringLiteral("205"));
    combo->setCurrentIndex(1);
    Script script = compile(QStringLiteral(
        "var R: string;\nbegin\n"
        "  R := Form.EDTODANO.text + '/' + Form.cmbTur.Text + '/' + IntToStr(Form.cmbTur.ItemIndex) + '/' + "
        "Form.edtOdano.Name;\n"
        "  Form.edtOdano.Clear;\n"
        "  Form.cmbTur.clear;\nend."));
    script.run();
    // R is built as the line edit's text, "/", the combo box's current item text, "/1/", then the
    // objectName.
    EXPECT_EQ(script.globalValue(QStringLiteral("R")), Value(u"205/Çıkış/1/edtOdano"));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_EQ(combo->count(), 0);
}

// Each case must throw before it has any effect. Posted deferred deletions are then flushed, so if
// deleteLater had been queued, the QPointers would be null. The last checks confirm the name and
// the style sheet are unchanged.
TEST_F(QObjectAdapterTest, OnlyTheMembersScriptsUseAreOffered)
{
    QPointer<QWidget> formAlive(&form);
    QPointer<QPushButton> buttonAlive(button);
    struct Case {
        const char* source;
        const char* error;
    };
    // Columns point at the rejected member. "Form." is 5 characters, so its member starts at
    // column 6. "Form.btnCancel." is 15 characters, giving 16, and "Form.edtOdano." is 14, giving
    // 15.
    const Case cases[] = {
        {"Form.deleteLater", "Line 1, column 6: QWidget has no member 'deleteLater'"},
        {"Form.btnCancel.deleteLater", "Line 1, column 16: QPushButton has no member 'deleteLater'"},
        {"Form.btnCancel.setDisabled(True)", "Line 1, column 16: QPushButton has no method 'setDisabled'"},
        {"Form.styleSheet := 'x'", "Line 1, column 6: QWidget has no property 'styleSheet'"},
        {"Form.edtOdano.Name := 'edtBaska'", "Line 1, column 15: Property 'Name' of QLineEdit is read-only"},
    };
    for (const Case& c : cases) {
        try {
            compile(QString::fromUtf8(c.source)).run();
            // ADD_FAILURE records the failure but lets the loop go on to the remaining cases.
            ADD_FAILURE() << c.source << " ran";
        } catch (const ScriptError& error) {
            EXPECT_EQ(error.text(), QString::fromUtf8(c.error));
        }
    }
    // Outside an event loop, deleteLater only takes effect when DeferredDelete events are
    // dispatched, and this call dispatches them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(formAlive.isNull());
    EXPECT_FALSE(buttonAlive.isNull());
    EXPECT_EQ(edit->objectName(), QStringLiteral("edtOdano"));
    EXPECT_TRUE(form.styleSheet().isEmpty());
}

// An adapter that C++ wraps around the button compares equal to the one the script reaches through
// Form.btnCancel, because both refer to the same widget. Wrapping the line edit gives an unequal
// value.
TEST_F(QObjectAdapterTest, SameControlIsEqualThroughAnyPath)
{
    Script script = compile(QStringLiteral("function IsCancel(Sender: Variant): Boolean;\n"
                                           "begin Result := Sender = Form.btnCancel; end;"));
    EXPECT_EQ(script.call(QStringLiteral("IsCancel"), {Value(ObjectRef(QObjectAdapter::wrap(button)))}), Value(true));
    EXPECT_EQ(script.call(QStringLiteral("IsCancel"), {Value(ObjectRef(QObjectAdapter::wrap(edit)))}), Value(false));
}

TEST_F(QObjectAdapterTest, BadUseGivesClearErrors)
{
    // Returns the text of the ScriptError, or an empty string when the script runs through. An
    // expected error that never comes therefore shows up as a mismatch against an empty text.
    auto errorOf = [&](const QString& source) {
        try {
            compile(source).run();
        } catch (const ScriptError& error) {
            return error.text();
        }
        return QString();
    };
    // An unknown child name is reported at column 6, the member after "Form.", and the message
    // names the form's class, QWidget.
    EXPECT_EQ(errorOf(QStringLiteral("Form.edtYok.Text := 'x'")), QStringLiteral("Line 1, column 6: QWidget has no member 'edtYok'"));
    // A string is refused for a Boolean property rather than converted. Column 12 follows the 11
    // characters of "Form.cbRez.".
    EXPECT_EQ(errorOf(QStringLiteral("Form.cbRez.Checked := 'evet'")),
              QStringLiteral("Line 1, column 12: Property 'Checked' of QCheckBox cannot take a value of type String"));
    // Count can be read but not assigned. Column 13 follows the 12 characters of "Form.cmbTur.".
    EXPECT_EQ(errorOf(QStringLiteral("Form.cmbTur.Count := 3")),
              QStringLiteral("Line 1, column 13: Property 'Count' of QComboBox is read-only"));
}

// Saved keeps an object reference across separate calls. After the widget is deleted, that
// reference must detect that the widget is gone and raise an error naming it by objectName. The
// column counts to Text after "procedure Use; begin Saved.", which is 27 characters.
TEST_F(QObjectAdapterTest, ControlDeletedMeanwhileIsAnErrorNotACrash)
{
    Script script = compile(QStringLiteral("var Saved: Variant;\n"
                                           "procedure Keep; begin Saved := Form.edtOdano; end;\n"
                                           "procedure Use; begin Saved.Text := 'x'; end;"));
    // Globals persist between calls on the same Script, which is what lets Use see what Keep
    // stored.
    script.call(QStringLiteral("Keep"));
    // Qt removes a destroyed child from its parent, so form's destructor does not delete edit a
    // second time. The fixture pointer is left dangling and is not used again.
    delete edit;
    try {
        script.call(QStringLiteral("Use"));
        ADD_FAILURE() << "a deleted control was used";
    } catch (const ScriptError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Line 3, column 28 in Use: The object 'edtOdano' no longer exists"));
    }
}

} // namespace
