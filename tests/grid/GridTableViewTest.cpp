/*
 * Drives GridTableView as a user would, through header clicks, keys, menus, the filter row editor,
 * the group-by box and the custom filter dialog, over the 14-record GRIDTEST dataset. Without a
 * GridServerLink the view only reports filter and sort as SQL text through filterChanged and
 * sortChanged. With a link it reopens the dataset with that text and returns to its previous
 * filter or sort when the server refuses. Further tests cover selection and focus following the
 * dataset, in-place editing, column widths, grouping with footers, localized texts and restoring a
 * layout.
 */
#include "GridTestTable.h"

#include "core/IniFile.h"
#include "data/dataset/DataSource.h"
#include "grid/GridCustomFilterDialog.h"
#include "grid/GridFilterSql.h"
#include "grid/GridGroupByBox.h"
#include "grid/GridHeader.h"
#include "grid/GridLocalizer.h"
#include "grid/GridRowsView.h"
#include "grid/GridServerLink.h"
#include "grid/GridTableView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;
using namespace kb::grid;

namespace {

class GridTableViewTest : public kb::test::GridTableTest {
protected:
    // The view is shown and laid out before each test, so header sections and rows sit where the
    // mouse clicks aim.
    GridTableViewTest()
    {
        source.setDataSet(guests.get());
        view.setObjectName(QStringLiteral("DBG"));
        view.resize(900, 400);
        view.setDataSource(&source);
        view.show();
        QApplication::processEvents();
    }

    GridHeader& header() { return view.header(); }
    // Header sections use the model's column numbers, so this index serves both.
    int logical(const char* field) { return view.model().columnOf(QString::fromLatin1(field)); }
    QPoint captionPoint(const char* field)
    {
        const int at = logical(field);
        // 10 pixels into the section and 6 from the top, where the caption is.
        return {header().sectionViewportPosition(at) + 10, 6};
    }
    QPoint filterCellPoint(const char* field)
    {
        const int at = logical(field);
        // 6 pixels above the header's bottom edge, inside the filter row cell.
        return {header().sectionViewportPosition(at) + 10, header().height() - 6};
    }
    QList<int> shownIds()
    {
        QList<int> ids;
        // Reads the dataset's own record order, which a server-side sort or filter changes.
        for (int row = 0; row < guests->recordCount(); ++row)
            ids.append(guests->valueAt(row, guests->fieldByName(QStringLiteral("ID"))).toInt());
        return ids;
    }
    // The in-place editor of a cell, when one is open.
    QLineEdit* cellEditor()
    {
        // Hidden editors can stay among the viewport's children, so only a visible one counts as
        // open.
        for (QLineEdit* editor : view.rows().viewport()->findChildren<QLineEdit*>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }
    QLineEdit* filterEditor() { return header().viewport()->findChild<QLineEdit*>(QStringLiteral("FilterRowEditor")); }
    QAction* action(QMenu& menu, const QString& text)
    {
        // Exact text match; returns null when the menu has no such entry.
        for (QAction* candidate : menu.actions()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    data::DataSource source;
    GridTableView view;
};

TEST_F(GridTableViewTest, MakesAColumnPerVisibleFieldWithItsLabel)
{
    QStringList names;
    for (const GridColumn& column : view.columns())
        names.append(column.fieldName);
    // Every field gives a column in field order, the ACENTA column included.
    EXPECT_EQ(names, (QStringList{"ID", "ADI", "ODANO", "TUTAR", "FIYAT", "ORAN", "AKTIF", "GIRIS", "SAAT", "ACENTAID", "ACENTA"}));
    EXPECT_EQ(view.model().headerData(logical("ODANO"), Qt::Horizontal).toString(), QStringLiteral("Oda No"));
    EXPECT_EQ(view.model().rowCount(), 14);
    EXPECT_EQ(view.rows().objectName(), QStringLiteral("Rows"));
}

TEST_F(GridTableViewTest, TypingInTheFilterRowHandsOnAConditionWithoutFilteringInMemory)
{
    QSignalSpy changed(&view, &GridTableView::filterChanged);
    // A click on the filter cell opens the filter row editor over that column.
    QTest::mouseClick(header().viewport(), Qt::LeftButton, Qt::NoModifier, filterCellPoint("ADI"));
    QLineEdit* editor = filterEditor();
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClicks(editor, QStringLiteral("AHM"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    // The value becomes a LIKE prefix condition, handed on once when Return commits it.
    EXPECT_EQ(changed.last().first().toString(), QStringLiteral(" (ADI  LIKE  'AHM%')"));
    EXPECT_EQ(view.filterRowText(QStringLiteral("ADI")), QStringLiteral("AHM"));
    // Without a server link the rows stay as they were; nothing is filtered in memory.
    EXPECT_EQ(view.model().rowCount(), 14);

    // Tab takes the typing on to the next column's cell.
    QTest::keyClick(editor, Qt::Key_Tab);
    QTest::keyClicks(editor, QStringLiteral("7"));
    // Down closes the editor and commits the ODANO cell. The two conditions are joined by AND, and
    // the description uses the field labels.
    QTest::keyClick(editor, Qt::Key_Down);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(view.filterSql(), QStringLiteral(" (ADI  LIKE  'AHM%') AND  (ODANO = '7')"));
    EXPECT_EQ(view.filterDescription(), QStringLiteral("Adı like 'AHM' and Oda No = 7"));
    EXPECT_EQ(changed.count(), 2);

    // A value that is no number filters nothing and is kept for correction.
    view.setFilterRowText(QStringLiteral("ODANO"), QStringLiteral("yedi"));
    EXPECT_EQ(view.filterSql(), QStringLiteral(" (ADI  LIKE  'AHM%')"));
    EXPECT_EQ(view.filterRowText(QStringLiteral("ODANO")), QStringLiteral("yedi"));
}

TEST_F(GridTableViewTest, CtrlFPutsTheFocusInTheFilterRowAndEscTakesTheTypingThenTheRowBack)
{
    // Row 2, column ODANO gets the focus, so Ctrl+F opens the filter cell of that column.
    view.rows().setCurrentIndex(view.model().index(2, logical("ODANO")));
    view.rows().setFocus();
    QTest::keyClick(&view.rows(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit* editor = filterEditor();
    ASSERT_TRUE(editor->isVisible());
    // The editor sits 1 pixel inside the ODANO section.
    EXPECT_EQ(editor->geometry().left(), header().sectionViewportPosition(logical("ODANO")) + 1);
    QTest::keyClicks(editor, QStringLiteral("9"));
    // The first Esc takes the typing back, the second leaves the row.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QString());
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Nothing was committed, so no filter is left behind.
    EXPECT_EQ(view.filterSql(), QString());
}

TEST_F(GridTableViewTest, WithTheServerLinkTheListIsReadAgainFiltered)
{
    // The limit 1000 applies only while no filter is set.
    GridServerLink link(view, *guests, QStringLiteral("1000"));
    view.setFilterRowText(QStringLiteral("ADI"), QStringLiteral("ahm"));
    // The list is read again holding only IDs 1 and 2, and the model follows.
    EXPECT_EQ(shownIds(), (QList<int>{1, 2}));
    EXPECT_EQ(view.model().rowCount(), 2);
    // eTop is emptied while a filter applies and put back once it is cleared.
    EXPECT_EQ(guests->eTop, QString());
    view.setFilterRowText(QStringLiteral("ADI"), QString());
    EXPECT_EQ(view.model().rowCount(), 14);
    EXPECT_EQ(guests->eTop, QStringLiteral("1000"));
}

// A filter or order the server refuses leaves the list as it was, and the view
// shows the filter and order of that list again rather than the refused one.
TEST_F(GridTableViewTest, ARefusedFilterOrSortIsTakenBackInTheView)
{
    GridServerLink link(view, *guests, QStringLiteral("1000"));
    view.setFilterRowText(QStringLiteral("ADI"), QStringLiteral("ahm"));
    ASSERT_EQ(shownIds(), (QList<int>{1, 2}));
    const QString acceptedSql = view.filterSql();

    data::Connection& connection = *guests->connection();
    // The previous hook is captured by value and called for statements that pass, so the fixture's
    // own hook keeps running.
    const auto previousHook = connection.onWillExecute;
    connection.onWillExecute = [previousHook](data::Connection& c, const QString& sql) {
        // Refuses the zzz filter and any ORDER BY ODANO; all other SQL passes.
        if (sql.contains(QLatin1String("zzz")) || sql.contains(QLatin1String("ORDER BY ODANO")))
            throw std::runtime_error("refused by the server");
        if (previousHook)
            previousHook(c, sql);
    };
    view.setFilterRowText(QStringLiteral("ADI"), QStringLiteral("zzz"));
    // The filter row shows the accepted text again, and the list keeps its records.
    EXPECT_EQ(view.filterRowText(QStringLiteral("ADI")), QStringLiteral("ahm"));
    EXPECT_EQ(view.filterSql(), acceptedSql);
    EXPECT_EQ(shownIds(), (QList<int>{1, 2}));
    // Each refusal reports one error message to the user.
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);

    view.clickColumnHeader(QStringLiteral("ODANO"), SortClick::Plain);
    // The refused sort leaves no sort in the view.
    EXPECT_TRUE(view.sortOrder().empty());
    EXPECT_EQ(view.orderSql(), QString());
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 2);

    // The same change, once the server takes it, is handed on again.
    connection.onWillExecute = previousHook;
    view.clickColumnHeader(QStringLiteral("ODANO"), SortClick::Plain);
    EXPECT_EQ(view.orderSql(), QStringLiteral("ODANO"));
}

TEST_F(GridTableViewTest, HeaderClicksSortOnTheServer)
{
    // ID is the list's own order, which the view's sort replaces and later gives back.
    guests->eOrder = QStringLiteral("ID");
    GridServerLink link(view, *guests, QString());
    QSignalSpy sorted(&view, &GridTableView::sortChanged);
    QTest::mouseClick(header().viewport(), Qt::LeftButton, Qt::NoModifier, captionPoint("ODANO"));
    EXPECT_EQ(view.orderSql(), QStringLiteral("ODANO"));
    QTest::mouseClick(header().viewport(), Qt::LeftButton, Qt::NoModifier, captionPoint("ODANO"));
    EXPECT_EQ(view.orderSql(), QStringLiteral("ODANO DESC"));
    // Descending ODANO puts ID 14 first.
    EXPECT_EQ(shownIds().first(), 14);
    // Shift adds a column to the sort; Ctrl below removes one.
    QTest::mouseClick(header().viewport(), Qt::LeftButton, Qt::ShiftModifier, captionPoint("ADI"));
    EXPECT_EQ(view.orderSql(), QStringLiteral("ODANO DESC,ADI"));
    QTest::mouseClick(header().viewport(), Qt::LeftButton, Qt::ControlModifier, captionPoint("ODANO"));
    EXPECT_EQ(view.orderSql(), QStringLiteral("ADI"));
    // Each of the four clicks emits sortChanged once.
    EXPECT_EQ(sorted.count(), 4);

    // A lookup column sorts in the header only; no sort at all gives the list its own order back.
    view.clickColumnHeader(QStringLiteral("ACENTA"), SortClick::Plain);
    EXPECT_EQ(view.orderSql(), QString());
    EXPECT_EQ(guests->eOrder, QStringLiteral("ID"));
    EXPECT_EQ(shownIds().first(), 1);
    // The ACENTA entry stays in the view's sort order although no SQL is made from it.
    EXPECT_EQ(view.sortOrder().size(), 1u);
}

// A view made after the localizer file was read speaks its language; keys
// the file lacks keep the built-in text.
TEST_F(GridTableViewTest, ANewViewTakesTheLocalizedTexts)
{
    QTemporaryDir folder;
    IniFile file(folder.filePath(QStringLiteral("Turkce.ini")));
    // The section is named by the locale number given to LocalizeGridTexts.
    file.setValue(QStringLiteral("1055"), QStringLiteral("all"), QStringLiteral("(Tümü)"));
    file.setValue(QStringLiteral("1055"), QStringLiteral("sortAscending"), QStringLiteral("Artan Sırala"));
    ASSERT_TRUE(file.save());
    EXPECT_FALSE(LocalizeGridTexts(file.path(), 1033));  // no section of that locale
    ASSERT_TRUE(LocalizeGridTexts(file.path(), 1055));
    GridTableView localized;
    localized.setDataSource(&source);
    // The reset right after the view is made leaves its texts alone, so the view holds the texts
    // it took when made.
    ResetGridTexts();
    std::unique_ptr<QMenu> values(localized.filterMenuFor(localized.model().columnOf(QStringLiteral("ODANO"))));
    EXPECT_EQ(values->actions().value(0)->text(), QStringLiteral("(Tümü)"));
    // Custom is absent from the file and keeps the built-in text.
    EXPECT_EQ(values->actions().value(1)->text(), QStringLiteral("(Custom...)"));
    std::unique_ptr<QMenu> header(localized.contextMenuFor(localized.model().columnOf(QStringLiteral("ODANO"))));
    EXPECT_NE(action(*header, QStringLiteral("Artan Sırala")), nullptr);
    // The view made before keeps its texts.
    std::unique_ptr<QMenu> before(view.filterMenuFor(logical("ODANO")));
    EXPECT_EQ(before->actions().value(0)->text(), QStringLiteral("(All)"));
}

TEST_F(GridTableViewTest, TheDropDownOffersTheValuesReadAndTheBlanks)
{
    std::unique_ptr<QMenu> menu(view.filterMenuFor(logical("ODANO")));
    QStringList texts;
    for (QAction* entry : menu->actions()) {
        if (!entry->isSeparator())
            texts.append(entry->text());
    }
    // Four fixed entries, then 13 values read from ODANO; separators are not counted.
    ASSERT_EQ(texts.size(), 4 + 13);
    EXPECT_EQ(texts.mid(0, 5), (QStringList{"(All)", "(Custom...)", "(Blanks)", "(NonBlanks)", "7"}));
    action(*menu, QStringLiteral("9"))->trigger();
    // Picking a value filters on equality with it.
    EXPECT_EQ(view.filterSql(), QStringLiteral(" (ODANO = '9')"));

    std::unique_ptr<QMenu> names(view.filterMenuFor(logical("ADI")));
    action(*names, QStringLiteral("(Blanks)"))->trigger();
    // (Blanks) gives IS NULL, joined by AND after the existing ODANO condition.
    EXPECT_EQ(view.filterSql(), QStringLiteral(" (ODANO = '9') AND  (ADI IS NULL)"));
    std::unique_ptr<QMenu> again(view.filterMenuFor(logical("ODANO")));
    action(*again, QStringLiteral("(All)"))->trigger();
    // (All) removes only that column's condition.
    EXPECT_EQ(view.filterSql(), QStringLiteral(" (ADI IS NULL)"));

    // The filter box says what filters and switches it off and on.
    auto* box = view.findChild<QWidget*>(QStringLiteral("FilterBox"));
    ASSERT_TRUE(box && box->isVisible());
    view.setFilterActive(false);
    // Switching the filter off empties the SQL but keeps the conditions, which return when it is
    // switched on.
    EXPECT_EQ(view.filterSql(), QString());
    view.setFilterActive(true);
    EXPECT_EQ(view.filterSql(), QStringLiteral(" (ADI IS NULL)"));
    view.clearFilter();
    // Clearing removes every condition and hides the box.
    EXPECT_FALSE(box->isVisible());
}

TEST_F(GridTableViewTest, TheCustomFilterDialogRefusesAValueThatDoesNotSuitTheColumn)
{
    const data::Field& amount = guests->fieldByName(QStringLiteral("TUTAR"));
    // Builds the dialog for TUTAR with the view's texts, outside any view.
    GridCustomFilterDialog dialog(amount, QStringLiteral("Tutar"), view.texts());
    auto* firstOp = dialog.findChild<QComboBox*>(QStringLiteral("FirstOperator"));
    auto* firstValue = dialog.findChild<QLineEdit*>(QStringLiteral("FirstValue"));
    auto* secondOp = dialog.findChild<QComboBox*>(QStringLiteral("SecondOperator"));
    auto* secondValue = dialog.findChild<QLineEdit*>(QStringLiteral("SecondValue"));
    // Operators are looked up by their FilterOperator value, stored as item data.
    firstOp->setCurrentIndex(firstOp->findData(int(FilterOperator::Less)));
    firstValue->setText(QStringLiteral("bir"));
    dialog.accept();
    // The dialog refuses bir for TUTAR and stays rejected, and its note shows the view's
    // invalidValue text.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Note"))->text(), view.texts().invalidValue);

    firstValue->setText(QStringLiteral("2"));
    secondOp->setCurrentIndex(secondOp->findData(int(FilterOperator::Greater)));
    // The comma decimal is accepted and appears as 3.5 in the SQL; JoinOr joins the two conditions
    // with OR.
    secondValue->setText(QStringLiteral("3,5"));
    dialog.findChild<QRadioButton*>(QStringLiteral("JoinOr"))->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    view.setColumnFilter(QStringLiteral("TUTAR"), *dialog.criterion());
    EXPECT_EQ(view.filterSql(), QStringLiteral(" ( (TUTAR < 2) OR  (TUTAR > 3.5))"));
    // Running the condition against the table matches IDs 1 and 5.
    EXPECT_EQ(idsWhere(view.filterSql()), (QList<int>{1, 5}));
}

TEST_F(GridTableViewTest, SpaceAndCtrlASelectRecordsAndTheDatasetFollowsTheFocus)
{
    QTest::mouseClick(view.rows().viewport(), Qt::LeftButton, Qt::NoModifier,
                      view.rows().visualRect(view.model().index(2, 1)).center());
    // The clicked row 2 holds record 2, which is recNo 3 counted from 1.
    EXPECT_EQ(guests->recNo(), 3);
    // Ctrl+Down moves the focus without selecting; two steps reach row 4.
    QTest::keyClick(&view.rows(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&view.rows(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&view.rows(), Qt::Key_Space);
    // Space toggles the focused record's selection next to the clicked row 2, and the dataset
    // follows the focus to recNo 5.
    EXPECT_EQ(view.selectedRecords(), (QList<int>{2, 4}));
    EXPECT_EQ(guests->recNo(), 5);
    QTest::keyClick(&view.rows(), Qt::Key_Space);
    EXPECT_EQ(view.selectedRecords(), (QList<int>{2}));
    QTest::keyClick(&view.rows(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view.selectedRecords().size(), 14);

    guests->setRecNo(9);
    // Moving the dataset moves the current row: recNo 9 is record 8.
    EXPECT_EQ(view.model().recordAt(view.rows().currentIndex()), 8);
    guests->last();
    EXPECT_EQ(view.model().recordAt(view.rows().currentIndex()), 13);
}

TEST_F(GridTableViewTest, EnterAndEscapeAreLeftToTheFormUnlessEditing)
{
    QSignalSpy enter(&view, &GridTableView::enterPressed);
    view.rows().setCurrentIndex(view.model().index(0, logical("ADI")));
    // With editing off, Return is passed on as enterPressed and opens no editor.
    QTest::keyClick(&view.rows(), Qt::Key_Return);
    EXPECT_EQ(enter.count(), 1);
    EXPECT_EQ(cellEditor(), nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&view.rows(), &escape);
    // An unaccepted Escape goes on to the parent widget.
    EXPECT_FALSE(escape.isAccepted());

    QTest::keyClick(&view.rows(), Qt::Key_F2);
    EXPECT_EQ(cellEditor(), nullptr);
    view.setEditingEnabled(true);
    // F2 opens the in-place editor only once editing is enabled.
    QTest::keyClick(&view.rows(), Qt::Key_F2);
    QLineEdit* editor = cellEditor();
    ASSERT_TRUE(editor);
    // Ctrl+A selects the old text, so the typing replaces it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QStringLiteral("AHMET BEY"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor hands its value in after its own key handling
    // The value is in the dataset's field but reaches the table only when posted.
    EXPECT_EQ(guests->fieldByName(QStringLiteral("ADI")).asString(), QStringLiteral("AHMET BEY"));
    guests->post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM GRIDTEST WHERE ID=1")).toString(), QStringLiteral("AHMET BEY"));
}

TEST_F(GridTableViewTest, ColumnsMoveHideAndFitAndKeepThatWhenTheListIsReadAgain)
{
    view.moveColumn(QStringLiteral("ODANO"), 0);
    view.setColumnVisible(QStringLiteral("ID"), false);
    view.setColumnWidth(QStringLiteral("ADI"), 150);
    guests->close();
    guests->open();
    EXPECT_EQ(view.columns().front().fieldName, QStringLiteral("ODANO"));
    // The header keeps the moved and hidden sections after the reopen.
    EXPECT_EQ(header().visualIndex(logical("ODANO")), 0);
    EXPECT_TRUE(header().isSectionHidden(logical("ID")));
    EXPECT_EQ(view.columnWidth(QStringLiteral("ADI")), 150);

    view.bestFit(QStringLiteral("ADI"));
    // The width must cover this ADI value from the fixture's table with under 60 pixels to spare.
    const int widest = view.rows().fontMetrics().horizontalAdvance(QStringLiteral("x'; DROP TABLE GRIDTEST --"));
    EXPECT_GE(view.columnWidth(QStringLiteral("ADI")), widest);
    EXPECT_LT(view.columnWidth(QStringLiteral("ADI")), widest + 60);

    view.fitToScreen();
    int total = 0;
    for (const GridColumn& column : view.columns())
        total += column.visible ? view.columnWidth(column.fieldName) : 0;
    // Fitting spreads the visible columns over exactly the viewport width.
    EXPECT_EQ(total, view.rows().viewport()->width());

    // Auto width keeps that sum equal to the viewport after a resize.
    view.setColumnAutoWidth(true);
    view.resize(600, 400);
    QApplication::processEvents();
    total = 0;
    for (const GridColumn& column : view.columns())
        total += column.visible ? view.columnWidth(column.fieldName) : 0;
    EXPECT_EQ(total, view.rows().viewport()->width());
}

TEST_F(GridTableViewTest, GroupingHidesTheColumnAndShowsGroupsWithFooters)
{
    std::vector<GridColumn> columns = view.columns();
    for (GridColumn& column : columns) {
        if (column.fieldName == QLatin1String("TUTAR"))
            column.summary = SummaryKind::Sum;
    }
    // Only TUTAR gains a Sum, so group footers and the footer have a value to show.
    view.setColumns(columns);
    view.setGroupByBoxVisible(true);
    auto* box = view.findChild<GridGroupByBox*>(QStringLiteral("GroupByBox"));
    ASSERT_TRUE(box);

    // A header dropped on the box groups by its column.
    QMimeData mime;
    // The drag carries the field name under the header's own MIME type, as a header drag does.
    mime.setData(QString::fromLatin1(GridHeader::kFieldMimeType), QByteArrayLiteral("ACENTAID"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    // The drop is sent only after the box has accepted the enter event.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    EXPECT_EQ(view.groupFields(), QStringList{QStringLiteral("ACENTAID")});
    // The grouped column is hidden from the header.
    EXPECT_TRUE(header().isSectionHidden(logical("ACENTAID")));
    const QModelIndex first = view.model().index(1, 0);
    // Group rows span the first column across the row, and groups start expanded.
    EXPECT_TRUE(view.rows().isFirstColumnSpanned(1, {}));
    EXPECT_TRUE(view.rows().isExpanded(first));

    view.setGroupFootersVisible(true);
    // The first group, ACENTAID 1, holds two records followed by its footer.
    EXPECT_EQ(view.model().rowKind(view.model().index(2, 0, view.model().index(1, 0))), GridModel::RowKind::GroupFooter);
    // A group closed by hand stays closed when the list is read again (the focused record's group opens).
    view.rows().collapse(view.model().index(2, 0));
    guests->close();
    guests->open();
    EXPECT_FALSE(view.rows().isExpanded(view.model().index(2, 0)));
    EXPECT_TRUE(view.rows().isExpanded(view.model().index(1, 0)));

    view.setFooterVisible(true);
    EXPECT_TRUE(view.footerVisible());
    // The footer sums the whole list: 13.
    EXPECT_EQ(view.model().summaryText(logical("TUTAR")), guests->fieldByName(QStringLiteral("TUTAR")).displayTextOf(13.0));

    view.clearGrouping();
    EXPECT_TRUE(view.groupFields().isEmpty());
    // Clearing the grouping shows the column again, with 14 flat rows.
    EXPECT_FALSE(header().isSectionHidden(logical("ACENTAID")));
    EXPECT_EQ(view.model().rowCount(), 14);
}

TEST_F(GridTableViewTest, ALayoutComesBackFromItsSectionAndADamagedColumnIsPassedOver)
{
    view.moveColumn(QStringLiteral("ADI"), 0);
    view.setColumnWidth(QStringLiteral("ADI"), 180);
    view.setColumnVisible(QStringLiteral("ORAN"), false);
    // Two plain clicks leave GIRIS descending.
    view.clickColumnHeader(QStringLiteral("GIRIS"), SortClick::Plain);
    view.clickColumnHeader(QStringLiteral("GIRIS"), SortClick::Plain);
    view.groupBy(QStringLiteral("AKTIF"));
    // dir is the fixture's temporary folder.
    IniFile file(QDir(dir.path()).filePath(QStringLiteral("FTest2.tnm")));
    view.saveLayout(file);
    // FIYAT's entry is made unreadable, and ESKIALAN, a name with no field in the dataset, is
    // listed with a valid entry.
    file.setValue(QStringLiteral("DBG"), QStringLiteral("FIYAT"), QStringLiteral("Position=x"));
    file.setValue(QStringLiteral("DBG"), QStringLiteral("Columns"),
                  file.value(QStringLiteral("DBG"), QStringLiteral("Columns")).value_or(QString()) + QStringLiteral(",ESKIALAN"));
    file.setValue(QStringLiteral("DBG"), QStringLiteral("ESKIALAN"),
                  QStringLiteral("Position=0;Width=50;Visible=1;SortIndex=-1;Descending=0;GroupIndex=-1"));
    ASSERT_TRUE(file.save());

    data::DataSource otherSource;
    otherSource.setDataSet(guests.get());
    GridTableView other;
    other.setObjectName(QStringLiteral("DBG"));
    other.setDataSource(&otherSource);
    // The spy is made before restoring, so the sort change the restore makes is counted.
    QSignalSpy sorted(&other, &GridTableView::sortChanged);
    IniFile read(file.path());
    ASSERT_TRUE(read.load());
    other.restoreLayout(read);

    EXPECT_EQ(other.columns().front().fieldName, QStringLiteral("ADI"));
    EXPECT_EQ(other.columnWidth(QStringLiteral("ADI")), 180);
    EXPECT_FALSE(other.isColumnVisible(QStringLiteral("ORAN")));
    EXPECT_TRUE(other.isColumnVisible(QStringLiteral("FIYAT")));
    EXPECT_EQ(other.groupFields(), QStringList{QStringLiteral("AKTIF")});
    // Group and sort both come back, the sort as SQL.
    EXPECT_EQ(other.orderSql(), QStringLiteral("GIRIS DESC"));
    // Restoring emits sortChanged exactly once.
    ASSERT_EQ(sorted.count(), 1);
    // The damaged column keeps its own settings, after the columns the layout places.
    EXPECT_EQ(other.columns().back().fieldName, QStringLiteral("FIYAT"));
}

} // namespace

namespace {

TEST_F(GridTableViewTest, ClosingTheViewWhileTypingInTheFilterRowIsSafe)
{
    // The view is made on the heap so it can be deleted while its filter editor is still in use.
    auto* typing = new GridTableView;
    typing->setDataSource(&source);
    new GridServerLink(*typing, *guests, QString());
    typing->show();
    // Making the view the active window lets the editor take keyboard focus.
    QApplication::setActiveWindow(typing);
    typing->header().editFilterCell(typing->model().columnOf(QStringLiteral("ADI")));
    QLineEdit* editor = typing->header().viewport()->findChild<QLineEdit*>(QStringLiteral("FilterRowEditor"));
    QTest::keyClicks(editor, QStringLiteral("AHM"));
    // The typed text is still uncommitted in the focused editor.
    ASSERT_TRUE(editor->hasFocus());
    delete typing;
    // Deleting the view applied no filter: no user condition is set and all 14 records remain.
    EXPECT_EQ(guests->eFilterUser, QString());
    EXPECT_EQ(guests->recordCount(), 14);
}

} // namespace
