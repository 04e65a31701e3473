// The menu designer: the tree it shows, what may be edited, and the save
// into TDMENU with its questions.
#include "MenusFixture.h"

#include "data/ParameterStore.h"
#include "menus/FormMenu.h"
#include "menus/TFMenuDesigner.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kb::test {
namespace {

using menus::TFMenuDesigner;

// The exact confirm texts, asked in this order: the save question first, then the deletion
// question, which is asked only when rows were removed.
const QString kSaveQuestion = QStringLiteral("Yaptığınız Değişiklikler Kaydedilecek ; Emin misiniz ?");
const QString kDeleteQuestion = QStringLiteral("Kaldırılan menüler kalıcı olarak silinecektir. Devam edilsin mi ?");

// Fixture form FMain whose design-time bar has &Araçlar with the named item Ayarlar, a named top
// item Yardım and a hidden item Gizli. TDMENU rows 10 Raporlar, 11 Günlük (under 10, with a
// command) and 12 Kasa (under 11) are built on top of it.
class MenuDesignerTest : public MenusTest {
protected:
    MenuDesignerTest()
    {
        form.setObjectName(QStringLiteral("FMain"));
        new QVBoxLayout(&form);
        menu = &menus::ensureFormMenuBar(form);
        QMenu* tools = menu->addMenu(QStringLiteral("&Araçlar"));
        tools->setObjectName(QStringLiteral("mnuAraclar"));
        tools->addAction(QStringLiteral("Ayarlar"))->setObjectName(QStringLiteral("AAyarlar"));
        menu->addAction(QStringLiteral("Yardım"))->setObjectName(QStringLiteral("AYardim"));
        menu->addAction(QStringLiteral("Gizli"))->setVisible(false);

        addMenuRow(10, QStringLiteral("FMain"), QStringLiteral("Raporlar"), std::nullopt);
        addMenuRow(11, QStringLiteral("FMain"), QStringLiteral("Günlük"), 10, QStringLiteral("RaporHazirla('G.RPR');"));
        addMenuRow(12, QStringLiteral("FMain"), QStringLiteral("Kasa"), 11);
        menus::BuildFormMenu(form);
    }

    // Walks the tree one caption per level, starting at the top level and taking the first match
    // at each level. Returns null as soon as a level has no match.
    QTreeWidgetItem* item(const QStringList& captions) const
    {
        QTreeWidgetItem* found = nullptr;
        for (const QString& caption : captions) {
            // With no item found yet, the search is over the top-level items; after that it is
            // over the children of the last match.
            const int count = found ? found->childCount() : designer->TreeList->topLevelItemCount();
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* candidate = found ? found->child(i) : designer->TreeList->topLevelItem(i);
                if (candidate->text(TFMenuDesigner::CaptionColumn) == caption)
                    next = candidate;
            }
            if (!next)
                return nullptr;
            found = next;
        }
        return found;
    }

    void select(QTreeWidgetItem* target)
    {
        ASSERT_NE(target, nullptr);
        designer->TreeList->setCurrentItem(target);
    }

    // "Caption<parent caption>TUR:KOMUT" of every row, by caption.
    QString rows(const QString& condition = QStringLiteral("1=1"))
    {
        QStringList lines;
        // PARENT is the caption of the row whose MENUID is this row's USTMENU. It is empty when no
        // such row exists, as for a row whose parent was deleted.
        const QString sql = QStringLiteral("SELECT CAPTION, USTMENU, TUR, KOMUT, (SELECT p.CAPTION FROM TDMENU p WHERE "
                                           "p.MENUID = TDMENU.USTMENU) AS PARENT FROM TDMENU WHERE ") + condition
                            + QStringLiteral(" ORDER BY CAPTION");
        auto cursor = sdm().DB.execute(sql).cursor;
        while (cursor && cursor->next())
            lines.append(QStringLiteral("%1<%2>%3:%4").arg(cursor->value(0).toString(), cursor->value(4).toString(),
                                                         cursor->value(2).toString(), cursor->value(3).toString()));
        return lines.join(QLatin1Char('|'));
    }

    QWidget form;
    QMenuBar* menu = nullptr;
    // Each test makes the designer itself, so its constructor sees the menu as built in setup, and
    // some tests make it a second time.
    std::unique_ptr<TFMenuDesigner> designer = nullptr;
};

TEST_F(MenuDesignerTest, TheTreeShowsVisibleItemsWithTheirCommandsAndLeavesNamedLeavesOut)
{
    designer = std::make_unique<TFMenuDesigner>(QStringLiteral("FMain"), *menu);
    ASSERT_NE(item({QStringLiteral("&Araçlar")}), nullptr);
    // Ayarlar is a named leaf and is left out, so &Araçlar shows without children. Yardım is named
    // and Gizli is hidden, so neither appears.
    EXPECT_EQ(item({QStringLiteral("&Araçlar")})->childCount(), 0) << "its named sub-item has no sub-items";
    EXPECT_EQ(item({QStringLiteral("Yardım")}), nullptr);
    EXPECT_EQ(item({QStringLiteral("Gizli")}), nullptr);
    QTreeWidgetItem* daily = item({QStringLiteral("Raporlar"), QStringLiteral("Günlük")});
    ASSERT_NE(daily, nullptr);
    // The tag column holds the row's MENUID. Design-time items show 0 there, as the drop test's
    // items show.
    EXPECT_EQ(daily->text(TFMenuDesigner::TagColumn), QStringLiteral("11"));
    EXPECT_EQ(daily->text(TFMenuDesigner::CommandColumn), QStringLiteral("RaporHazirla('G.RPR');"));
    EXPECT_NE(item({QStringLiteral("Raporlar"), QStringLiteral("Günlük"), QStringLiteral("Kasa")}), nullptr);

    EXPECT_TRUE(daily->flags() & Qt::ItemIsEditable);
    // Captions from TDMENU rows can be edited, but design-time items cannot.
    EXPECT_FALSE(item({QStringLiteral("&Araçlar")})->flags() & Qt::ItemIsEditable);
}

TEST_F(MenuDesignerTest, DesignTimeItemsCanNeitherBeDeletedNorGetACommand)
{
    designer = std::make_unique<TFMenuDesigner>(QStringLiteral("FMain"), *menu);
    // With no current item, only a top-level menu can be added.
    designer->updateActions();
    EXPECT_FALSE(designer->AYeniAltMenu->isEnabled());
    EXPECT_TRUE(designer->AYeniMenu->isEnabled());

    select(item({QStringLiteral("&Araçlar")}));
    EXPECT_TRUE(designer->AYeniAltMenu->isEnabled());
    EXPECT_FALSE(designer->ASil->isEnabled());
    EXPECT_FALSE(designer->AKaynakKod->isEnabled());
    // Deleting a design-time item is refused even when called directly, not only through the
    // disabled action.
    designer->deleteNode();
    EXPECT_NE(item({QStringLiteral("&Araçlar")}), nullptr);

    select(item({QStringLiteral("Raporlar")}));
    EXPECT_TRUE(designer->ASil->isEnabled());
    EXPECT_TRUE(designer->AKaynakKod->isEnabled());
}

TEST_F(MenuDesignerTest, NodesAreNotDroppedOntoItemsWithTagZero)
{
    // The columns are caption, object name and tag. The tag decides whether a drop is allowed: "0"
    // refuses it, while null, meaning no target item, is accepted.
    QTreeWidgetItem designTime({QStringLiteral("&Araçlar"), QStringLiteral("mnuAraclar"), QStringLiteral("0")});
    QTreeWidgetItem fromRow({QStringLiteral("Raporlar"), QString(), QStringLiteral("10")});
    EXPECT_FALSE(menus::MenuTree::mayDropOnto(&designTime));
    EXPECT_TRUE(menus::MenuTree::mayDropOnto(&fromRow));
    EXPECT_TRUE(menus::MenuTree::mayDropOnto(nullptr));
}

TEST_F(MenuDesignerTest, OkSavesEveryNodeFromTheTopDownAndDeletesOnlyTheRemovedRows)
{
    designer = std::make_unique<TFMenuDesigner>(QStringLiteral("FMain"), *menu);
    // The command editor is replaced so that no dialog opens. It returns the old command with an
    // FCSR call appended.
    designer->editCommand = [](const QString& old) { return std::optional<QString>(old + QStringLiteral("FCSR('ODALAR',0);")); };

    select(item({QStringLiteral("&Araçlar")}));
    designer->addSubMenu();
    QTreeWidgetItem* added = designer->TreeList->currentItem();
    added->setText(TFMenuDesigner::CaptionColumn, QStringLiteral("Odalar"));
    designer->editNodeCommand();
    // The new item Odalar is still current, so O'Oda is added under it. Its apostrophe checks that
    // captions are quoted when saved.
    designer->addSubMenu();
    designer->TreeList->currentItem()->setText(TFMenuDesigner::CaptionColumn, QStringLiteral("O'Oda"));

    select(item({QStringLiteral("Raporlar"), QStringLiteral("Günlük")}));
    // Deleting Günlük records only id 11. Its child Kasa is not deleted and keeps USTMENU 11, as
    // the saved rows show.
    designer->deleteNode();
    EXPECT_EQ(designer->deletedIds(), QList<int>({11}));

    // Two answers are queued, one for each question asked by accept.
    user.answerConfirm(true);
    user.answerConfirm(true);
    designer->show();
    designer->accept();
    EXPECT_EQ(designer->result(), QDialog::Accepted);
    EXPECT_EQ(user.texts(), QStringList({kSaveQuestion, kDeleteQuestion}));

    // The design-time &Araçlar is saved as a row too, and Odalar's saved parent is that row.
    // Kasa's parent caption is empty because row 11 is gone.
    EXPECT_EQ(rows(), QStringLiteral("&Araçlar<>1:|Kasa<>0:|O'Oda<Odalar>0:|Odalar<&Araçlar>0:FCSR('ODALAR',0);|Raporlar<>1:"))
        << "Kasa keeps its deleted parent's id and is no longer reachable";

    menus::BuildFormMenu(form);
    // In the rebuilt menu, the new items follow the design-time Ayarlar, and Raporlar has nothing
    // under it now that Günlük is deleted.
    EXPECT_EQ(menuOutline(*menu), QStringLiteral("&Araçlar[Ayarlar,Odalar[O'Oda]],Yardım,Gizli,Raporlar"));
}

TEST_F(MenuDesignerTest, RefusalsAndCancelSaveNothing)
{
    const QString before = rows();
    designer = std::make_unique<TFMenuDesigner>(QStringLiteral("FMain"), *menu);
    designer->addMenu();
    select(item({QStringLiteral("Raporlar")}));
    designer->deleteNode();
    designer->show();

    // Saving is accepted but the deletion is refused. Nothing at all is written, not even the new
    // menu, and the designer stays open.
    user.answerConfirm(true);
    user.answerConfirm(false);
    designer->accept();
    EXPECT_TRUE(designer->isVisible()) << "refusing the deletion keeps the designer open";
    EXPECT_EQ(rows(), before);

    // Refusing the save question closes the designer without writing.
    user.answerConfirm(false);
    designer->accept();
    EXPECT_FALSE(designer->isVisible());
    EXPECT_EQ(rows(), before);

    designer = std::make_unique<TFMenuDesigner>(QStringLiteral("FMain"), *menu);
    designer->addMenu();
    designer->show();
    designer->reject();
    EXPECT_EQ(rows(), before);
}

TEST_F(MenuDesignerTest, AFailedSaveIsShownAndKeepsTheDesignerOpen)
{
    designer = std::make_unique<TFMenuDesigner>(QStringLiteral("FMain"), *menu);
    designer->addMenu();
    designer->show();
    // With TDMENU dropped, the save fails. No row is removed, so only the save question is asked.
    exec(QStringLiteral("DROP TABLE TDMENU"));
    user.answerConfirm(true);
    designer->accept();
    EXPECT_TRUE(designer->isVisible());
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);
}

TEST_F(MenuDesignerTest, ASaveFailingMidwayChangesNothingAndARetryWritesEachRowOnce)
{
    // The database refuses one of the new rows, after others were written.
    ASSERT_TRUE(onFile(QStringLiteral("CREATE TRIGGER RED BEFORE INSERT ON TDMENU WHEN NEW.CAPTION = 'BOZUK' "
                                      "BEGIN SELECT RAISE(ABORT, 'BOZUK refused'); END")));
    const QString before = rows();
    designer = std::make_unique<TFMenuDesigner>(QStringLiteral("FMain"), *menu);
    select(item({QStringLiteral("&Araçlar")}));
    designer->addSubMenu();
    designer->TreeList->currentItem()->setText(TFMenuDesigner::CaptionColumn, QStringLiteral("Odalar"));
    select(item({QStringLiteral("&Araçlar")}));
    designer->addSubMenu();
    designer->TreeList->currentItem()->setText(TFMenuDesigner::CaptionColumn, QStringLiteral("BOZUK"));
    select(item({QStringLiteral("Raporlar"), QStringLiteral("Günlük")}));
    designer->deleteNode();
    designer->show();

    user.answerConfirm(true);
    user.answerConfirm(true);
    designer->accept();
    EXPECT_TRUE(designer->isVisible());
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    EXPECT_TRUE(user.texts(MessageKind::Error).at(0).contains(QStringLiteral("BOZUK refused")));
    // The unchanged rows show that the Odalar insert and the deletion of row 11 were undone along
    // with the refused insert.
    EXPECT_EQ(rows(), before);

    // The retry runs on the same designer after the trigger is dropped. Odalar appears once, so
    // rows from the failed attempt are not written again.
    ASSERT_TRUE(onFile(QStringLiteral("DROP TRIGGER RED")));
    user.answerConfirm(true);
    user.answerConfirm(true);
    designer->accept();
    EXPECT_EQ(designer->result(), QDialog::Accepted);
    EXPECT_EQ(rows(), QStringLiteral("&Araçlar<>1:|BOZUK<&Araçlar>0:|Kasa<>0:|Odalar<&Araçlar>0:|Raporlar<>1:"));
}

TEST_F(MenuDesignerTest, MenuOlusturBuildsDesignsAndBuildsAgain)
{
    // At level 7 the designer opens without asking for the system password.
    sdm().UserLevel = 7;
    exec(QStringLiteral("DELETE FROM TDMENU"));
    QWidget bare;
    bare.setObjectName(QStringLiteral("FBos"));
    new QVBoxLayout(&bare);
    // The zero-time timer fires once the designer's modal loop is running. It adds an item and
    // accepts, and the queued confirm answers the save question.
    QTimer::singleShot(0, [] {
        auto* opened = qobject_cast<TFMenuDesigner*>(QApplication::activeModalWidget());
        ASSERT_NE(opened, nullptr);
        opened->addMenu();
        opened->TreeList->currentItem()->setText(TFMenuDesigner::CaptionColumn, QStringLiteral("Yeni Komut"));
        opened->accept();
    });
    user.answerConfirm(true);
    menus::MenuOlustur(bare);
    // After the designer is accepted, MenuOlustur builds a menu bar on the form from the saved
    // row.
    QMenuBar* made = menus::formMenuBar(bare);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(menuOutline(*made), QStringLiteral("Yeni Komut"));
}

// Menu commands may run any SQL: below level 7 the designer needs the system password.
TEST_F(MenuDesignerTest, MenuOlusturBelowLevelSevenNeedsTheSystemPassword)
{
    sdm().UserLevel = 2;
    // The stored system password is set, and a different text is given as the answer, so access is
    // denied.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("GIZLI"));
    QWidget bare;
    bare.setObjectName(QStringLiteral("FBos"));
    new QVBoxLayout(&bare);
    user.answerText(QStringLiteral("YANLIS"));
    // Should the designer open after all, it is closed so that the test ends.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* opened = QApplication::activeModalWidget())
            opened->close();
    });
    closer.start(0);
    menus::MenuOlustur(bare);
    // Without a menu bar on the form, the designer is shown not to have opened and saved, and the
    // only message is the refusal.
    EXPECT_EQ(menus::formMenuBar(bare), nullptr) << "the designer must not have opened";
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")});
}

} // namespace
} // namespace kb::test
