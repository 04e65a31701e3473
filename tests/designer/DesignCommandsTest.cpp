// The surface's commands: selecting by click, Shift+click and band, align and
// size, lock, delete, the clipboard, tab order and the field list's drops.
#include "DesignFixture.h"

#include "designer/DesignSession.h"
#include "designer/DesignSurface.h"
#include "designer/TFFieldList.h"
#include "designer/TFObjectInspector.h"
#include "designer/TFToolForm.h"
#include "designer/ControlDescription.h"
#include "designer/DesignDataSources.h"
#include "db/FieldType.h"

#include "data/dataset/widgets/FieldBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace kb::test {
namespace {

using designer::DesignSession;
using designer::DesignSurface;

// Each test starts from the designed form with two made text edits: a at (20,100) sized 100x20 and
// b at (40,140) sized 60x30, named cxDBTextEdit1 and cxDBTextEdit2 in creation order. own is the
// form's own control returned by designedIn, saved as edtADI.
class DesignCommandsTest : public DesignTest {
protected:
    void SetUp() override
    {
        form = openKisi();
        session = design(*form);
        // ASSERT in SetUp stops the test before a null session is used.
        ASSERT_NE(session, nullptr);
        area = &surface(*session);
        a = area->createControl(QStringLiteral("TcxDBTextEdit"), QRect(20, 100, 100, 20));
        b = area->createControl(QStringLiteral("TcxDBTextEdit"), QRect(40, 140, 60, 30));
        own = designedIn(*form);
    }

    QString fieldOf(QWidget* control)
    {
        // Empty when the control has no FieldBinding child, that is, when it is bound to no field.
        auto* binding = control->findChild<data::FieldBinding*>();
        return binding ? binding->fieldName() : QString();
    }

    std::unique_ptr<forms::TFStdDev> form;
    DesignSession* session = nullptr;
    DesignSurface* area = nullptr;
    QWidget* a = nullptr;
    QWidget* b = nullptr;
    QWidget* own = nullptr;
};

TEST_F(DesignCommandsTest, ClicksShiftClicksAndTheBandSelect)
{
    // (30,105) lies inside a, which spans x 20 to 120 and y 100 to 120; (50,150) lies inside b.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(30, 105));
    EXPECT_EQ(area->selection(), QList<QWidget*>{a});
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 150));
    EXPECT_EQ(area->selection(), (QList<QWidget*>{a, b}));
    // Shift+click on a selected control takes it out of the selection again.
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 105));
    EXPECT_EQ(area->selection(), QList<QWidget*>{b});
    // A band from empty ground takes what it touches.
    drag(*area, QPoint(5, 5), QPoint(45, 120));
    EXPECT_EQ(area->selection(), (QList<QWidget*>{own, a}));
    // A click on empty ground clears.
    QTest::mouseClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(400, 400));
    EXPECT_TRUE(area->selection().isEmpty());
    // Arrows select the nearest control that way, Tab walks them.
    area->select(a);
    // b lies below a, so Down moves the selection to it.
    QTest::keyClick(area, Qt::Key_Down);
    EXPECT_EQ(area->selection(), QList<QWidget*>{b});
}

TEST_F(DesignCommandsTest, AlignAndSizeFollowTheFirstSelectedAndSpareLockedControls)
{
    area->select({a, b, own});
    // a was selected first, so its x of 20 is the one the others take.
    area->align(DesignSurface::Align::Lefts);
    EXPECT_EQ(b->x(), 20);
    EXPECT_EQ(own->x(), 20);
    // b's height of 30 is the largest of the three, so a and own grow to it.
    area->resizeSelection(DesignSurface::Size::HeightToLargest);
    EXPECT_EQ(a->height(), 30);
    EXPECT_EQ(own->height(), 30);

    area->select(b);
    // Once b is locked, none of the key presses, the drag or the delete below may move, resize or
    // remove it.
    area->toggleLock();
    EXPECT_TRUE(DesignSurface::isLocked(*b));
    const QRect locked = b->geometry();
    QTest::keyClick(area, Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_Right, Qt::ShiftModifier);
    drag(*area, QPoint(50, 150), QPoint(150, 250));
    area->deleteSelection();
    EXPECT_EQ(b->geometry(), locked);
    EXPECT_TRUE(b->isVisible());

    area->select(a);
    a->move(21, 99);
    // 21 goes up to 24 and 99 down to 96, so a coordinate is not always moved to the grid line
    // below it.
    area->alignToGrid();
    EXPECT_EQ(a->pos(), QPoint(24, 96));
}

TEST_F(DesignCommandsTest, DeletingRecordsTheMadeControlsRowsAndOnlyHidesTheFormsOwn)
{
    area->select({a, own});
    QTest::keyClick(area, Qt::Key_Delete);
    // Removal is deferred; sending the posted DeferredDelete events finishes it before the lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("cxDBTextEdit1")), nullptr);
    EXPECT_TRUE(own->isHidden());
    // Only the made control's name is recorded; the form's own control is only hidden and is not
    // listed.
    EXPECT_EQ(session->deletedNames(), QStringList{QStringLiteral("cxDBTextEdit1")});

    // A stored FORMDETAY row for the deleted control, as a saved design would have; save must
    // remove it, while edtADI's row stays with GORUNUR 0.
    exec(QStringLiteral("INSERT INTO FORMDETAY (FORMDETAYID, FORMADI, OBJEADI, CLASSNAME) VALUES (900, 'FKisi', 'cxDBTextEdit1', 'TcxDBTextEdit')"));
    ASSERT_TRUE(session->save());
    EXPECT_FALSE(detail(QStringLiteral("cxDBTextEdit1"), QStringLiteral("OBJEADI")).isValid());
    EXPECT_EQ(detail(QStringLiteral("edtADI"), QStringLiteral("GORUNUR")).toInt(), 0);
}

TEST_F(DesignCommandsTest, CutAndPasteMakeNewlyNamedBoundCopies)
{
    area->select(a);
    ASSERT_TRUE(session->inspector().setValue(QStringLiteral("DataSource"), QStringLiteral("dsDBG")));
    ASSERT_TRUE(session->inspector().setValue(QStringLiteral("DataField"), QStringLiteral("ODANO")));
    QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    // Numbers 1 and 2 are held by a and b, so the copy becomes cxDBTextEdit3, placed 8 pixels
    // right and down from a and bound to the same field.
    auto* copy = form->findChild<QLineEdit*>(QStringLiteral("cxDBTextEdit3"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->geometry(), a->geometry().translated(8, 8));
    EXPECT_EQ(fieldOf(copy), QStringLiteral("ODANO"));
    EXPECT_EQ(area->selection(), QList<QWidget*>{copy});

    area->select(b);
    QTest::keyClick(area, Qt::Key_X, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cut removes b and frees its name, and the next paste takes cxDBTextEdit2 again.
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("cxDBTextEdit2")), nullptr);
    QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
    EXPECT_NE(form->findChild<QWidget*>(QStringLiteral("cxDBTextEdit2")), nullptr) << "the freed name is taken again";
}

TEST_F(DesignCommandsTest, TabOrderIsSavedAsEachControlsPlaceAmongItsSiblings)
{
    area->select(a);
    // The given order b, a, own must come back as rising SIRALAMA values, with b lowest.
    area->setTabOrder({b, a, own});
    ASSERT_TRUE(session->save());
    const int ownPlace = detail(QStringLiteral("edtADI"), QStringLiteral("SIRALAMA")).toInt();
    EXPECT_LT(detail(QStringLiteral("cxDBTextEdit2"), QStringLiteral("SIRALAMA")).toInt(),
              detail(QStringLiteral("cxDBTextEdit1"), QStringLiteral("SIRALAMA")).toInt());
    EXPECT_LT(detail(QStringLiteral("cxDBTextEdit1"), QStringLiteral("SIRALAMA")).toInt(), ownPlace);
}

TEST_F(DesignCommandsTest, FieldsDroppedFromTheFieldListBecomeEditorsForTheirTypesNumberedInTurn)
{
    designer::TFFieldList& list = session->fieldList();
    // Without captions a drop makes only the editor, placed at the drop point.
    list.chkCaptions->setChecked(false);
    dropField(*area, QStringLiteral("dsDBG"), QStringLiteral("ODANO"), QPoint(10, 200));
    dropField(*area, QStringLiteral("dsDBG"), QStringLiteral("ADI"), QPoint(10, 230));
    // a and b hold numbers 1 and 2, so the two drops make cxDBTextEdit3 and cxDBTextEdit4.
    auto* third = form->findChild<QLineEdit*>(QStringLiteral("cxDBTextEdit3"));
    auto* fourth = form->findChild<QLineEdit*>(QStringLiteral("cxDBTextEdit4"));
    ASSERT_NE(third, nullptr);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(third->pos(), QPoint(10, 200));
    EXPECT_EQ(fieldOf(fourth), QStringLiteral("ADI"));
    EXPECT_TRUE(session->changedControls().contains(fourth));

    const struct {
        const char* field;
        const char* control;
    } types[] = {{"TUTAR", "cxDBCurrencyEdit1"}, {"TARIH", "cxDBDateEdit1"}, {"MUSTERIOTOID", "cxDBSpinEdit1"}};
    for (const auto& t : types) {
        dropField(*area, QStringLiteral("dsDBG"), QString::fromLatin1(t.field), QPoint(300, 10));
        QWidget* made = form->findChild<QWidget*>(QString::fromLatin1(t.control));
        ASSERT_NE(made, nullptr) << t.control;
        EXPECT_EQ(fieldOf(made), QString::fromLatin1(t.field));
    }

    // With captions, a label goes before the editor.
    list.chkCaptions->setChecked(true);
    dropField(*area, QStringLiteral("dsDBG"), QStringLiteral("ODANO"), QPoint(10, 300));
    auto* label = form->findChild<QLabel*>(QStringLiteral("cxLabel1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("ODANO :"));
    // The label cxLabel1 takes the drop point and the editor sits to its right at x 100; it is
    // cxDBTextEdit5 because 3 and 4 are taken.
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("cxDBTextEdit5"))->pos(), QPoint(100, 300));

    // With Ctrl, "Kontrol Özellikleri" chooses the control and the caption.
    onNextModal([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kontrol Özellikleri"));
        dialog.findChild<QComboBox*>(QStringLiteral("cbClass"))->setCurrentText(QStringLiteral("TcxDBMemo"));
        dialog.findChild<QCheckBox*>(QStringLiteral("chkCaption"))->setChecked(false);
        dialog.accept();
    });
    dropField(*area, QStringLiteral("dsDBG"), QStringLiteral("ADI"), QPoint(10, 350), Qt::ControlModifier);
    auto* memo = form->findChild<QPlainTextEdit*>(QStringLiteral("cxDBMemo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(fieldOf(memo), QStringLiteral("ADI"));
    // With the caption turned off, no second label is made.
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("cxLabel2")), nullptr);
}

TEST_F(DesignCommandsTest, EveryClassThePaletteAndTheFieldListMakeIsReplayedAsItself)
{
    QStringList classes;
    // Every class name on any palette page, then each non-empty editor class for the field types
    // from String through DateTime.
    for (const auto& page : designer::TFToolForm::palettePages())
        classes << page.second;
    for (int type = int(db::FieldType::String); type <= int(db::FieldType::DateTime); ++type)
        if (const QString editor = designer::FieldEditorClass(type); !editor.isEmpty())
            classes << editor;
    for (const QString& className : std::as_const(classes)) {
        SCOPED_TRACE(className.toStdString());
        EXPECT_TRUE(designer::IsCreatableClass(className));
        // Each made control must describe itself with the class it was made as, so a saved row
        // replays as the same class.
        QWidget* made = area->createControl(className, QRect(200, 200, 50, 20));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(designer::DescribeControl(*made).row.className, className);
    }
}

} // namespace
} // namespace kb::test
