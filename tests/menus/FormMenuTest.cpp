// Menu items from TDMENU on a form's menu bar: levels, matching by caption,
// tags, the rebuild, and rows that are never shown.
#include "MenusFixture.h"

#include "menus/FormMenu.h"
#include "menus/MenuItems.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace kb::test {
namespace {

using menus::BuildFormMenu;
using menus::itemName;
using menus::itemTag;

// Each test fills TDMENU through addMenuRow, calls BuildFormMenu and reads the result back with
// menuOutline. As the expected strings show, menuOutline writes each item's caption with its
// children in brackets and separates siblings with commas.
class FormMenuTest : public MenusTest {
protected:
    // The bar is a member, so it starts empty in every test unless the test adds design-time items
    // to it first.
    QMenuBar menu;
};

TEST_F(FormMenuTest, RowsBecomeUnnamedItemsTaggedWithTheirIdsAtAnyDepth)
{
    // The arguments are the row's id, form name, caption and parent id, where std::nullopt means
    // no parent, plus an optional command.
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("Raporlar"), std::nullopt);
    addMenuRow(2, QStringLiteral("FMain"), QStringLiteral("Günlük"), 1);
    addMenuRow(3, QStringLiteral("FMain"), QStringLiteral("Kasa"), 2);
    addMenuRow(4, QStringLiteral("FMain"), QStringLiteral("Odalar"), 0, QStringLiteral("FCSR('ODALAR',0);"));
    addMenuRow(5, QStringLiteral("FMain"), QStringLiteral("Ay Sonu"), 1);
    addMenuRow(6, QStringLiteral("FMain"), QStringLiteral("Döviz"), 3);
    // This row belongs to FOther, so it must not appear on FMain's bar.
    addMenuRow(7, QStringLiteral("FOther"), QStringLiteral("Başka Form"), std::nullopt);

    BuildFormMenu(QStringLiteral("FMain"), menu);

    // USTMENU NULL (Raporlar) and 0 (Odalar) are both top-level items.
    EXPECT_EQ(menuOutline(menu), QStringLiteral("Raporlar[Günlük[Kasa[Döviz]],Ay Sonu],Odalar"));
    // These are the captions on the path from the top item down to the deepest one, so depth 1 is
    // Raporlar and depth 4 is Döviz.
    const QStringList deepest = {QStringLiteral("Raporlar"), QStringLiteral("Günlük"), QStringLiteral("Kasa"),
                                 QStringLiteral("Döviz")};
    for (int depth = 1; depth <= deepest.size(); ++depth) {
        // itemAt is given the first depth captions of the path, so each loop pass reaches one
        // level deeper.
        QAction* item = itemAt(menu, deepest.mid(0, depth));
        ASSERT_NE(item, nullptr) << depth;
        // The tag is the row's MENUID, not its place in the list. Döviz at depth 4 must carry 6
        // because its row id is 6.
        EXPECT_EQ(itemTag(*item), QList<int>({1, 2, 3, 6}).at(depth - 1));
        // Items built from rows carry no object name. Taken-over design-time items keep theirs, as
        // a later test shows.
        EXPECT_TRUE(itemName(*item).isEmpty());
    }
}

TEST_F(FormMenuTest, TwoRowsWithOneCaptionMakeOneItemWithTheLaterIdAndBothChildren)
{
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("Raporlar"), std::nullopt);
    // This caption differs from row 1 only by case and the ampersand, so both rows make one item.
    // The later row's caption and id 2 win.
    addMenuRow(2, QStringLiteral("FMain"), QStringLiteral("&raporlar"), std::nullopt);
    addMenuRow(3, QStringLiteral("FMain"), QStringLiteral("Birinci"), 1);
    addMenuRow(4, QStringLiteral("FMain"), QStringLiteral("İkinci"), 2);

    BuildFormMenu(QStringLiteral("FMain"), menu);

    // Birinci hangs under row 1 and İkinci under row 2, yet both end up as children of the single
    // merged item.
    EXPECT_EQ(menuOutline(menu), QStringLiteral("&raporlar[Birinci,İkinci]"));
    EXPECT_EQ(itemTag(*menu.actions().first()), 2);
}

TEST_F(FormMenuTest, RowsUnderADeletedParentAreNeverShown)
{
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("Dosya"), std::nullopt);
    // Row 2 names parent 99, which no row has. Neither it nor its child row 3 is placed, so only
    // Dosya remains.
    addMenuRow(2, QStringLiteral("FMain"), QStringLiteral("Sahipsiz"), 99);
    addMenuRow(3, QStringLiteral("FMain"), QStringLiteral("Sahipsizin Altı"), 2);

    BuildFormMenu(QStringLiteral("FMain"), menu);

    EXPECT_EQ(menuOutline(menu), QStringLiteral("Dosya"));
}

TEST_F(FormMenuTest, DesignTimeItemsSurviveRebuildsAndARowWithTheirCaptionTakesThemOver)
{
    // This design-time menu has its own object name and its own trigger handler, and it exists
    // before any rows are read.
    QMenu* tools = menu.addMenu(QStringLiteral("&Araçlar"));
    tools->setObjectName(QStringLiteral("mnuAraclar"));
    QAction* settings = tools->addAction(QStringLiteral("Ayarlar"));
    settings->setObjectName(QStringLiteral("AAyarlar"));
    int ownClicks = 0;
    QObject::connect(tools->menuAction(), &QAction::triggered, [&] { ++ownClicks; });
    menu.addAction(QStringLiteral("Yardım"))->setObjectName(QStringLiteral("AYardim"));

    // "ARAÇLAR" matches "&Araçlar" once case and the ampersand are ignored. Row 1 therefore takes
    // over the tools menu instead of making a new one.
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("ARAÇLAR"), std::nullopt);
    addMenuRow(2, QStringLiteral("FMain"), QStringLiteral("Yedekle"), 1);
    addMenuRow(3, QStringLiteral("FMain"), QStringLiteral("Yeni"), std::nullopt);

    BuildFormMenu(QStringLiteral("FMain"), menu);
    // The taken-over menu shows the row's caption and keeps Ayarlar before the row child Yedekle.
    // Yardım, which matches no row, keeps its place, and the new top-level row Yeni comes last.
    const QString built = QStringLiteral("ARAÇLAR[Ayarlar,Yedekle],Yardım,Yeni");
    EXPECT_EQ(menuOutline(menu), built);
    // The taken-over item gets the row id as its tag but keeps its design-time object name.
    EXPECT_EQ(itemTag(*tools->menuAction()), 1);
    EXPECT_EQ(itemName(*tools->menuAction()), QStringLiteral("mnuAraclar"));

    // Building a second time from the same rows must give the same outline, with no duplicated
    // items.
    BuildFormMenu(QStringLiteral("FMain"), menu);
    EXPECT_EQ(menuOutline(menu), built) << "a rebuild replaces its own items instead of adding them again";

    // After rows 2 and 3 are removed, the rebuild drops Yedekle and Yeni. The design-time items
    // stay, and Ayarlar stays parented to the tools menu.
    exec(QStringLiteral("DELETE FROM TDMENU WHERE MENUID IN (2, 3)"));
    BuildFormMenu(QStringLiteral("FMain"), menu);
    EXPECT_EQ(menuOutline(menu), QStringLiteral("ARAÇLAR[Ayarlar],Yardım"));
    EXPECT_EQ(settings->parent(), tools);

    // The handler connected above counts clicks on the tools menu action. It must stay at zero
    // once the menu belongs to row 1.
    tools->menuAction()->trigger();
    EXPECT_EQ(ownClicks, 0) << "the taken-over item runs its row's command instead of its own handler";
}

TEST_F(FormMenuTest, AFormWithoutRowsKeepsItsMenu)
{
    // FMain has no rows of its own here. The only row belongs to FOther, so the design-time item
    // must be left alone.
    menu.addAction(QStringLiteral("Tasarım"));
    addMenuRow(1, QStringLiteral("FOther"), QStringLiteral("Başka"), std::nullopt);

    BuildFormMenu(QStringLiteral("FMain"), menu);
    EXPECT_EQ(menuOutline(menu), QStringLiteral("Tasarım"));

    QWidget form;
    form.setObjectName(QStringLiteral("FMain"));
    // This overload finds the form's rows by the widget's object name. With none, formMenuBar must
    // still return null afterwards.
    BuildFormMenu(form);
    EXPECT_EQ(menus::formMenuBar(form), nullptr) << "no menu bar is made for a form without rows";
}

TEST_F(FormMenuTest, AFormWithoutMenuBarGetsOne)
{
    QWidget form;
    form.setObjectName(QStringLiteral("FKisi"));
    // The form has a layout, and the bar made for it must be installed as that layout's menu bar.
    new QVBoxLayout(&form);
    addMenuRow(1, QStringLiteral("FKisi"), QStringLiteral("Komut"), std::nullopt);

    BuildFormMenu(form);

    QMenuBar* made = menus::formMenuBar(form);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(menuOutline(*made), QStringLiteral("Komut"));
    EXPECT_EQ(form.layout()->menuBar(), made);
}

TEST_F(FormMenuTest, FormNamesReachTheQueryQuoted)
{
    // The form name holds a single quote, and the build must still find exactly this form's two
    // rows.
    addMenuRow(1, QStringLiteral("F'Tırnak"), QStringLiteral("Görünür"), std::nullopt);
    addMenuRow(2, QStringLiteral("F'Tırnak"), QStringLiteral("Alt"), 1);
    addMenuRow(3, QStringLiteral("FMain"), QStringLiteral("Başka Formun"), std::nullopt);

    BuildFormMenu(QStringLiteral("F'Tırnak"), menu);
    EXPECT_EQ(menuOutline(menu), QStringLiteral("Görünür[Alt]"));

    QMenuBar injected;
    // A name shaped like an SQL condition must match no rows. The bar stays empty, and
    // user.texts() stays empty too, so no error from a broken query reaches the user.
    BuildFormMenu(QStringLiteral("x' OR '1'='1"), injected);
    EXPECT_EQ(menuOutline(injected), QString());
    EXPECT_TRUE(user.texts().isEmpty()) << user.texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FormMenuTest, RowsThatNameEachOtherAsParentsEndInsteadOfNestingForever)
{
    // Databases made before the key constraint can hold one id twice.
    exec(QStringLiteral("DROP TABLE TDMENU"));
    // The table is recreated without a key on MENUID so that the same id can be inserted twice.
    exec(QStringLiteral("CREATE TABLE TDMENU ([MENUID] [int] NOT NULL , [FORMADI] [nvarchar] (50) NULL , "
                        "[CAPTION] [nvarchar] (200) NULL , [USTMENU] [int] NULL , [TUR] [nvarchar] (15) NULL , "
                        "[KOMUT] [nvarchar] (200) NULL )"));
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("A"), std::nullopt);
    addMenuRow(2, QStringLiteral("FMain"), QStringLiteral("B"), 1);
    // This second row with id 1 names row 2 as its parent, while row 2 names id 1, which closes a
    // loop. The expected outline shows A on top and "A Yine" once under B, so the walk stops after
    // one turn.
    addMenuRow(1, QStringLiteral("FMain"), QStringLiteral("A Yine"), 2);

    BuildFormMenu(QStringLiteral("FMain"), menu);

    EXPECT_EQ(menuOutline(menu), QStringLiteral("A[B[A Yine]]"));
}

} // namespace
} // namespace kb::test
