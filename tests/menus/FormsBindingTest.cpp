// The standard data form with the menus and form scripts installed: its
// database menu at show, FCSR opening a form by name, and its script's moments.
#include "FormsFixture.h"

#include "menus/FormsBinding.h"
#include "menus/MenuCommands.h"
#include "menus/MenuItems.h"

#include "data/TDDSet.h"
#include "forms/TFStdDev.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>

namespace kb::test {
namespace {

// Fixture that swaps in the menu and form-script hooks for each test and puts back whatever hooks
// were installed before, so other tests keep their own.
class FormsBindingTest : public FormsTest {
protected:
    // The members are read from the hook accessors before the body runs, so they hold the hooks as
    // they were before InstallMenuAndScriptHooks replaces them.
    FormsBindingTest()
        : savedMenu_(forms::formMenuHook()), savedFactory_(forms::formScriptFactory()),
          savedScriptHooks_(menus::menuScriptHooks())
    {
        menus::InstallMenuAndScriptHooks();
        fillGuests(3);
    }

    // The hooks are restored before the form windows are released, and the windows go through
    // deleteLater, so they are freed only when deferred deletions are next processed.
    ~FormsBindingTest() override
    {
        forms::formMenuHook() = savedMenu_;
        forms::formScriptFactory() = savedFactory_;
        menus::menuScriptHooks() = savedScriptHooks_;
        // Only top-level TFStdDev windows are released here; this includes forms a menu command
        // opened, such as FODA, which the test does not own.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<forms::TFStdDev*>(window))
                window->deleteLater();
    }

    // Returns the first visible top-level widget with that object name, or null. A window that
    // exists but is hidden counts as not open.
    static QWidget* openWindow(const QString& name)
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == name && window->isVisible())
                return window;
        return nullptr;
    }

private:
    forms::FormMenuHook savedMenu_;
    forms::FormScriptFactory savedFactory_;
    menus::MenuScriptHooks savedScriptHooks_;
};

TEST_F(FormsBindingTest, TheFormsMenuItemOpensTheFormItsCommandNames)
{
    defineForm(QStringLiteral("FODA"), QStringLiteral("CAPTION, ETABLENAME"), QStringLiteral("'Odalar', 'KISILER'"));
    // The row belongs to form FKisi, and its command opens FODA through FCSR. The doubled quotes
    // inside the SQL literal become single quotes in the stored script.
    exec(QStringLiteral("INSERT INTO TDMENU (MENUID, FORMADI, CAPTION, USTMENU, TUR, KOMUT) VALUES "
                        "(1, 'FKisi', 'Odalar', NULL, '1', 'FCSR(''FODA'',0);')"));
    auto form = openForm(QStringLiteral("FKisi"), QStringLiteral("KISILER"));
    QAction* item = menus::findByCaption(form->StdMenu->actions(), QStringLiteral("Odalar"));
    ASSERT_NE(item, nullptr);
    // The action's tag carries the row's MENUID, which is 1 here.
    EXPECT_EQ(menus::itemTag(*item), 1);

    // Triggering the action runs the row's script. The test then expects FODA to be shown and no
    // error message to have been raised.
    item->trigger();
    EXPECT_NE(openWindow(QStringLiteral("FODA")), nullptr);
    EXPECT_TRUE(user.texts(MessageKind::Error).isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormsBindingTest, TheFormsScriptRunsAtItsMomentsAndOnItsEvents)
{
    // FSCRIPT holds the form's script. SCRIPTEVENTS holds "tDBG,BeforePost,Check", and the test
    // expects Check to run when the list dataset posts.
    defineForm(QStringLiteral("FKisi"), QStringLiteral("FSCRIPT, SCRIPTEVENTS"),
               QStringLiteral("'procedure onFormAfterShow; begin Self.Caption := ''Betikli''; end;\n"
                              "procedure Check(DataSet: Variant); begin inherited; ShowMessage(''script''); end;', "
                              "'tDBG,BeforePost,Check'"));
    auto form = openForm(QStringLiteral("FKisi"), QStringLiteral("KISILER"));
    // By the time openForm returns, onFormAfterShow has already set the caption.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Betikli"));

    data::TDDSet& list = form->listDataSet();
    list.first();
    list.edit();
    list.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("DEĞİŞTİ"));
    // The post fires Check, which shows "script" once. The count below shows the record is still
    // written after the script has run.
    list.post();
    EXPECT_EQ(user.texts(MessageKind::Plain), QStringList(QStringLiteral("script")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KISILER WHERE ADI = 'DEĞİŞTİ'")).toInt(), 1);
}

} // namespace
} // namespace kb::test
