/*
 * Drives the report designer window through real mouse, key, drag and drop events over the
 * fixture's three-order master/detail design, then checks the host's design, the saved file and
 * the undo history. Each test builds the host in the constructor, calls open() to show a designer
 * focused on its canvas, finds objects on the canvas with centreOf and sends keys with key(),
 * which always goes to the widget holding focus at that moment. Positions snap to a grid of 4
 * units, and the worked numbers in the expectations follow from that. Message and file questions
 * are answered ahead of time through the fixture's user.
 */
#include "BandedUiFixture.h"

#include "banded/DefaultDesign.h"
#include "banded/Fr3File.h"
#include "bandedui/DataTree.h"
#include "bandedui/DesignCanvas.h"
#include "bandedui/DesignEditing.h"
#include "bandedui/PropertyPanel.h"
#include "bandedui/ReportPreview.h"
#include "bandedui/ReportDesigner.h"
#include "bandedui/VariablesPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace kb::test {
namespace {

using namespace banded;

class DesignerTest : public BandedUiTest {
protected:
    // Three orders give amounts 10, 20 and 30, so the footer total is 60.
    DesignerTest()
    {
        addOrders(3);
        useMasterDetail(host);
        host.fileName = file(QStringLiteral("Siparis.FR3"));
    }

    // The window has to be active and the canvas focused, since key() sends to the focus widget; a
    // second call replaces the earlier designer.
    ReportDesigner& open()
    {
        designer = std::make_unique<ReportDesigner>(host);
        designer->show();
        QApplication::setActiveWindow(designer.get());
        designer->canvas->setFocus();
        return *designer;
    }
    // The canvas point at the middle of a named object.
    QPoint centreOf(const QString& name)
    {
        // Walks pages, bands and objects in order and asks the canvas for the rectangle at that
        // page/band/object index triple; the first object with the name wins. With no match the
        // test is marked failed and (0,0) is returned, so the click that follows lands on no
        // object.
        DesignEditor& editor = designer->editor();
        const ReportDesign& design = editor.design();
        for (int p = 0; p < design.pages.size(); ++p)
            for (int b = 0; b < design.pages[p].bands.size(); ++b)
                for (int o = 0; o < design.pages[p].bands[b].objects.size(); ++o)
                    if (design.pages[p].bands[b].objects[o].name == name)
                        return designer->canvas->objectRect({p, b, o}).center().toPoint();
        ADD_FAILURE() << "no object " << name.toStdString();
        return {};
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The text comes from keyText, so the letter keys of Ctrl shortcuts carry no text, and
        // keys typed into panel fields arrive as the characters they stand for.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(k), keyText(k, modifiers), modifiers);
    }

    TFFastReport3 host;
    std::unique_ptr<ReportDesigner> designer;
};

TEST_F(DesignerTest, ArrowKeysMoveAndResizeOnTheGridAndTheSavedDesignKeepsWhatItDoesNotKnow)
{
    // A site's design with parts this engine does not read.
    QByteArray xml = WriteDesign(host.fr);
    // Puts a chart element the loader does not read in front of Memo4 and a Hint attribute on
    // Memo4; both must survive a load and a save untouched.
    xml.replace("<TfrxMemoView Name=\"Memo4\"", "<TfrxChartView Name=\"Chart1\" Left=\"300\" SeriesData=\"x\"/><TfrxMemoView Name=\"Memo4\" Hint=\"ipucu\"");
    QFile out(host.fileName);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    out.close();
    host.loadFromFile(host.fileName);
    // Loading the file with unread parts has to leave at least one warning.
    ASSERT_FALSE(host.warnings.isEmpty());

    ReportDesigner& window = open();
    QTest::mouseClick(window.canvas, Qt::LeftButton, Qt::NoModifier, centreOf(QStringLiteral("Memo4")));
    ASSERT_EQ(window.properties->NameLabel->text(), QStringLiteral("Memo4"));
    // Each arrow press is checked against the rect it must give. Plain arrows move by one grid
    // step of 4 (left 0→4→8, top 0→4), Ctrl+Left moves by 1 (8→7), Shift+Right widens by 4
    // (200→204) and Shift+Up makes it shorter by 4 (16→12).
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QRectF rect;
    } steps[] = {{Qt::Key_Right, Qt::NoModifier, {4, 0, 200, 16}},     {Qt::Key_Right, Qt::NoModifier, {8, 0, 200, 16}},
                 {Qt::Key_Down, Qt::NoModifier, {8, 4, 200, 16}},      {Qt::Key_Left, Qt::ControlModifier, {7, 4, 200, 16}},
                 {Qt::Key_Right, Qt::ShiftModifier, {7, 4, 204, 16}},  {Qt::Key_Up, Qt::ShiftModifier, {7, 4, 204, 12}}};
    for (const auto& step : steps) {
        key(step.key, step.modifiers);
        EXPECT_EQ(host.fr.findObject(QStringLiteral("Memo4"))->rect, step.rect) << step.key;
    }
    // The property panel follows the moves, showing the last left of 7.
    EXPECT_EQ(window.properties->LeftBox->value(), 7);
    // The trailing "*" in the title marks unsaved changes.
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("Siparis.FR3 *")));

    // Tab goes on to the next object, Shift+Tab back; F4 and F2 go to the properties and back.
    key(Qt::Key_Tab);
    // Tab goes from Memo4 to Tutar, the next object in MasterData1.
    EXPECT_EQ(window.properties->NameLabel->text(), QStringLiteral("Tutar"));
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window.properties->NameLabel->text(), QStringLiteral("Memo4"));
    // F4 puts focus in the text field of the property panel, so later keys would go there until
    // F2.
    key(Qt::Key_F4);
    EXPECT_EQ(QApplication::focusWidget(), window.properties->TextEdit);
    key(Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), window.canvas);

    // Ctrl+S writes to host.fileName and the "*" goes away.
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.windowTitle().endsWith(QStringLiteral("*")));
    // Loading the written file again shows that the last rect, not the first, was saved.
    const LoadedDesign saved = LoadDesignFile(host.fileName);
    ReportDesign design = saved.design;
    EXPECT_EQ(design.findObject(QStringLiteral("Memo4"))->rect, QRectF(7, 4, 204, 12));
    QFile file(host.fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The raw text must hold the chart element as it was read and Memo4's Hint, next to the new
    // Left value.
    EXPECT_TRUE(text.contains(QStringLiteral("<TfrxChartView Name=\"Chart1\" Left=\"300\" SeriesData=\"x\"/>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Hint=\"ipucu\""))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Left=\"7\""))) << text.toStdString();
    shot(window, QStringLiteral("designer"));
}

TEST_F(DesignerTest, AMouseDragMovesOnTheGridAndUndoTakesItBack)
{
    ReportDesigner& window = open();
    const QPoint start = centreOf(QStringLiteral("Tutar"));
    // A drag of 23 units right and 1 down snaps to whole grid steps: 23/4 = 5.75 rounds to 6
    // steps, so left goes 500→524, and 1/4 rounds to 0, so top stays 0. The move at 10 in between
    // must not leave its own position behind.
    QTest::mousePress(window.canvas, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(window.canvas, start + QPoint(10, 0));
    QTest::mouseMove(window.canvas, start + QPoint(23, 1));
    QTest::mouseRelease(window.canvas, Qt::LeftButton, Qt::NoModifier, start + QPoint(23, 1));
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Tutar"))->rect, QRectF(524, 0, 100, 16));

    // The handle at the lower right corner resizes.
    const QPoint corner = window.canvas->objectRect(window.editor().selection()).bottomRight().toPoint();
    // Pressing on the lower right corner of the selection resizes: width 100−21 = 79 snaps to 80,
    // height 16+7 = 23 snaps to 24, and left and top stay where the drag put them.
    QTest::mousePress(window.canvas, Qt::LeftButton, Qt::NoModifier, corner);
    QTest::mouseMove(window.canvas, corner + QPoint(-21, 7));
    QTest::mouseRelease(window.canvas, Qt::LeftButton, Qt::NoModifier, corner + QPoint(-21, 7));
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Tutar"))->rect, QRectF(524, 0, 80, 24));

    // A click without moving changes nothing and leaves nothing to undo.
    QTest::mouseClick(window.canvas, Qt::LeftButton, Qt::NoModifier, centreOf(QStringLiteral("Memo4")));
    // The click on Memo4 added no step, so the first undo takes back the resize and the second the
    // move.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Tutar"))->rect, QRectF(524, 0, 100, 16));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Tutar"))->rect, QRectF(500, 0, 100, 16));
    // Only two steps existed, so a third Ctrl+Z has nothing to undo and changes nothing.
    EXPECT_FALSE(window.editor().canUndo());
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Tutar"))->rect, QRectF(500, 0, 100, 16));
}

TEST_F(DesignerTest, AFieldDroppedOnABandBecomesAMemoBoundToIt)
{
    ReportDesigner& window = open();
    // The data tree lists each field once under its dataset: MUSTERI under frDB and URUN once.
    QList<QTreeWidgetItem*> found = window.dataTree->findItems(QStringLiteral("MUSTERI"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first()->parent()->text(0), QStringLiteral("frDB"));
    ASSERT_EQ(window.dataTree->findItems(QStringLiteral("URUN"), Qt::MatchExactly | Qt::MatchRecursive).size(), 1);

    // Band index 1 is MasterData1, as the page header comes first in the design.
    const int master = 1;
    const QPointF at = window.canvas->bandRect(master).topLeft() + QPointF(302, 3);
    // Sends a drag enter and then a drop with the tree's own mime data for the item, as a real
    // drag would, and reports whether the canvas took the drop.
    const auto drop = [&](QTreeWidgetItem* item, QPointF point) {
        std::unique_ptr<QMimeData> data(window.dataTree->mimeData({item}));
        QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.canvas, &enter);
        QDropEvent event(point, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.canvas, &event);
        return event.isAccepted();
    };
    // The drop point 302,3 inside the band snaps to 304,4: 302/4 = 75.5 rounds up to 76 steps and
    // 3/4 = 0.75 rounds to 1 step.
    ASSERT_TRUE(drop(found.first(), at));
    const Band* band = host.fr.findBand(QStringLiteral("MasterData1"));
    ASSERT_EQ(band->objects.size(), 3);
    const ReportObject& added = band->objects.last();
    EXPECT_EQ(added.text, QStringLiteral("[frDB.\"MUSTERI\"]"));
    EXPECT_EQ(added.rect.topLeft(), QPointF(304, 4));
    EXPECT_EQ(window.properties->NameLabel->text(), added.name);
    // findObject must find the new memo under its new name and return the very object stored in
    // the band.
    EXPECT_EQ(host.fr.findObject(added.name), &band->objects.last());

    // Off the bands nothing is made.
    EXPECT_FALSE(drop(found.first(), QPointF(5, 5)));
    // Six objects came from the fixture and one from the good drop, so 7 means the drop off the
    // bands made nothing.
    EXPECT_EQ(host.fr.objectCount(), 7);

    // The new memo prints the field.
    const QList<Page> pages = host.preparePages();
    bool printed = false;
    for (const PageItem& item : pages.first().items)
        printed = printed || item.text == QStringLiteral("Müşteri2");
    EXPECT_TRUE(printed);
}

TEST_F(DesignerTest, ThePropertyPanelChangesTheSelectionAsOneStepEach)
{
    ReportDesigner& window = open();
    QTest::mouseClick(window.canvas, Qt::LeftButton, Qt::NoModifier, centreOf(QStringLiteral("Toplam")));
    PropertyPanel& panel = *window.properties;
    panel.TextEdit->setFocus();
    panel.TextEdit->selectAll();
    // Typing after selectAll replaces the whole text of the Toplam memo.
    QTest::keyClicks(panel.TextEdit, QStringLiteral("Genel: [SUM(<frDB.\"TUTAR\">,MasterData1)]"));
    key(Qt::Key_Tab);  // leaving the text applies it
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Toplam"))->text, QStringLiteral("Genel: [SUM(<frDB.\"TUTAR\">,MasterData1)]"));

    panel.FormatKind->setFocus();
    // Down in the format kind box moves to the next kind, which is Numeric.
    key(Qt::Key_Down);
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Toplam"))->display.kind, DisplayFormat::Kind::Numeric);
    panel.FormatText->setFocus();
    QTest::keyClicks(panel.FormatText, QStringLiteral("%2.2f"));
    // Return applies the format text without leaving the field.
    key(Qt::Key_Return);
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Toplam"))->display.format, QStringLiteral("%2.2f"));
    panel.HAlign->setFocus();
    key(Qt::Key_End);
    // End picks the last horizontal alignment, which has to include justify.
    EXPECT_TRUE(host.fr.findObject(QStringLiteral("Toplam"))->alignment & Qt::AlignJustify);
    panel.FrameBottom->setFocus();
    // Space ticks the bottom frame check box, so the bottom side is the only one set.
    key(Qt::Key_Space);
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Toplam"))->frame.sides, int(FrameBottom));

    // A band: its dataset and its group condition.
    QTest::mouseClick(window.canvas, Qt::LeftButton, Qt::NoModifier, window.canvas->bandRect(2).bottomRight().toPoint() - QPoint(5, 3));
    // The click lands near the lower right corner of band 2, DetailData1, away from its only memo,
    // so the band itself is selected.
    ASSERT_EQ(panel.NameLabel->text(), QStringLiteral("DetailData1"));
    panel.BandDataSet->setFocus();
    key(Qt::Key_Down);
    EXPECT_EQ(host.fr.findBand(QStringLiteral("DetailData1"))->dataSet, QStringLiteral("frDB3"));
    panel.BandCondition->setFocus();
    QTest::keyClicks(panel.BandCondition, QStringLiteral("frDB.\"GRUP\""));
    key(Qt::Key_Return);
    EXPECT_EQ(host.fr.findBand(QStringLiteral("DetailData1"))->condition, QStringLiteral("frDB.\"GRUP\""));

    // Each change is a step back.
    for (int i = 0; i < 7; ++i)
        window.editor().undo();
    // Seven changes were made (text, format kind, format text, alignment, frame, dataset,
    // condition), so seven undos bring back the first state, and canUndo being false shows each
    // change was exactly one step.
    EXPECT_EQ(host.fr.findObject(QStringLiteral("Toplam"))->text, QStringLiteral("Toplam: [SUM(<frDB.\"TUTAR\">,MasterData1)]"));
    EXPECT_EQ(host.fr.findBand(QStringLiteral("DetailData1"))->dataSet, QStringLiteral("frDB2"));
    EXPECT_FALSE(window.editor().canUndo());
}

TEST_F(DesignerTest, MemosLinesAndVariablesAreAddedAndClosingAsksToSave)
{
    host.fr = DefaultDesign();
    ReportDesigner& window = open();
    // Returns a copy of the master band's object list, read again at each call so it shows the
    // state after each key.
    const auto master = [this] { return host.fr.findBand(QStringLiteral("MasterData1"))->objects; };
    // Ctrl+M adds a memo to the master band, so it goes from one object to two and the new memo is
    // selected.
    key(Qt::Key_M, Qt::ControlModifier);
    ASSERT_EQ(master().size(), 2);
    EXPECT_EQ(master().last().name, QStringLiteral("Memo6"));
    EXPECT_EQ(master().last().kind, ObjectKind::Memo);
    shot(window, QStringLiteral("designer-default-design"));
    // Line1 lands in MasterData1 because the memo just made is the selection.
    key(Qt::Key_L, Qt::ControlModifier);  // into the band of the selection
    ASSERT_EQ(master().size(), 3);
    EXPECT_EQ(master().last().kind, ObjectKind::Line);
    EXPECT_EQ(master().last().name, QStringLiteral("Line1"));
    // Delete removes the selected line and leaves the memo.
    key(Qt::Key_Delete);
    EXPECT_EQ(master().size(), 2);

    // The new variable is the first row: its name goes in column 0 and its value, with quotes, in
    // column 1, while variableText gives the value without them.
    window.variables->addVariable();
    QTableWidget* table = window.variables->Table;
    table->item(0, 0)->setText(QStringLiteral("SQLD"));
    table->item(0, 1)->setText(QStringLiteral("'SELECT * FROM SATIR'"));
    EXPECT_EQ(host.fr.variableText(QStringLiteral("SQLD")), QStringLiteral("SELECT * FROM SATIR"));

    // Closing with unsaved changes asks a question: Cancel keeps the window open, and Yes saves to
    // host.fileName before it closes.
    user.answerYesNoCancel(YesNoCancel::Cancel);
    key(Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    user.answerYesNoCancel(YesNoCancel::Yes);
    window.reject();
    EXPECT_FALSE(window.isVisible());
    const LoadedDesign saved = LoadDesignFile(host.fileName);
    EXPECT_EQ(saved.design.variableText(QStringLiteral("SQLD")), QStringLiteral("SELECT * FROM SATIR"));
    ReportDesign design = saved.design;
    EXPECT_EQ(design.findBand(QStringLiteral("MasterData1"))->objects.size(), 2);
    // One question for each of the two close attempts.
    EXPECT_EQ(user.texts(MessageKind::Question).size(), 2);
}

TEST_F(DesignerTest, ThePreviewButtonShowsTheDesignAsItIsNow)
{
    ReportDesigner& window = open();
    QTest::mouseClick(window.canvas, Qt::LeftButton, Qt::NoModifier, centreOf(QStringLiteral("Toplam")));
    // The text still being typed is what the preview shows.
    window.properties->TextEdit->setFocus();
    // The text is still in the field with focus, not applied by leaving it, and the preview has to
    // show it all the same.
    window.properties->TextEdit->setPlainText(QStringLiteral("Genel toplam: [SUM(<frDB.\"TUTAR\">,MasterData1)]"));
    QStringList seen;
    QTimer poll;
    // The preview is modal, so only this timer can read it and close it. It skips previews still
    // preparing, collects the texts of the last page, then closes the preview with Escape.
    QObject::connect(&poll, &QTimer::timeout, [&seen] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<ReportPreview*>(top);
            if (!preview || !preview->isVisible() || !preview->isModal() || preview->preparing())
                continue;
            for (const PageItem& item : preview->pages().last().items)
                seen << item.text;
            QTest::keyClick(preview, Qt::Key_Escape);
        }
    });
    poll.start(10);
    // F5 returns once the modal preview is closed, so by then the timer has filled seen.
    key(Qt::Key_F5);
    // Amounts 10, 20 and 30 give 60.
    EXPECT_TRUE(seen.contains(QStringLiteral("Genel toplam: 60"))) << seen.join('|').toStdString();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DesignerTest, ADesignOfTenThousandObjectsIsEditedAndUndone)
{
    // The master band's six memos per row make way for 10000 memos laid out 14 units apart in rows
    // of 50.
    Band& master = *host.fr.findBand(QStringLiteral("MasterData1"));
    master.objects.clear();
    for (int i = 1; i <= 10000; ++i)
        master.objects << memo(QStringLiteral("Memo%1").arg(i), QString::number(i), (i % 50) * 14, 12);
    ReportDesigner& window = open();
    // grab makes the canvas paint all 10000 objects once.
    window.canvas->grab();
    key(Qt::Key_M, Qt::ControlModifier);
    // The new memo is named one past the highest existing number.
    EXPECT_EQ(host.fr.findBand(QStringLiteral("MasterData1"))->objects.last().name, QStringLiteral("Memo10001"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.fr.findBand(QStringLiteral("MasterData1"))->objects.size(), 10000);
    // The title, Urun, Toplam and Sayfa stay outside the cleared band, so 10000 + 4 = 10004.
    EXPECT_EQ(host.fr.objectCount(), 10004);
}

TEST_F(DesignerTest, ADamagedDesignIsRefusedOnLoadAndTheOpenOneStays)
{
    ReportDesigner& window = open();
    QFile damaged(file(QStringLiteral("Bozuk.FR3")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The XML stops in the middle of a tag, so it cannot be read.
    damaged.write("<TfrxReport><TfrxReportPage Name=\"P\"><TfrxMasterData");
    damaged.close();
    user.answerFile(damaged.fileName());
    key(Qt::Key_O, Qt::ControlModifier);
    // The refusal is one error message; the open design and its file name are kept.
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);
    EXPECT_TRUE(host.fr.findObject(QStringLiteral("Memo4")));
    EXPECT_EQ(host.fileName, file(QStringLiteral("Siparis.FR3")));

    // A readable default design is opened with the same Ctrl+O.
    SaveDesignFile(DefaultDesign(), file(QStringLiteral("Yeni.FR3")));
    user.answerFile(file(QStringLiteral("Yeni.FR3")));
    key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(host.fr.findObject(QStringLiteral("Unvan1")));
    // A loaded design starts with no undo history and shows its one page as one tab.
    EXPECT_FALSE(window.editor().canUndo());
    EXPECT_EQ(window.PageTabs->count(), 1);
}

} // namespace
} // namespace kb::test
