/*
 * Exercises GridModel, the item model that puts a DataSource's dataset into rows for a grid view.
 * It covers flat rows in the dataset's own order, groups nested per grouping field with optional
 * footer rows, column summaries, masking, editing and a per-record tint. Records are addressed
 * 0-based through recordAt and indexOfRecord, and the tests check that the two agree both in flat
 * and in grouped form. The model also follows the dataset: its current record, posted edits and
 * closing and reopening.
 */
#include "GridTestTable.h"

#include "data/dataset/DataSource.h"
#include "grid/GridModel.h"

#include <QSignalSpy>

using namespace kb;
using namespace kb::grid;

namespace {

class GridModelTest : public kb::test::GridTableTest {
protected:
    GridModelTest()
    {
        source.setDataSet(guests.get());
        GridColumn id;
        id.fieldName = QStringLiteral("ID");
        id.summary = SummaryKind::Count;
        GridColumn name;
        name.fieldName = QStringLiteral("ADI");
        GridColumn amount;
        amount.fieldName = QStringLiteral("TUTAR");
        amount.summary = SummaryKind::Sum;
        GridColumn secret;
        secret.fieldName = QStringLiteral("ADI");
        secret.caption = QStringLiteral("Gizli");
        secret.masked = true;
        // Column indexes used below: 0 is ID counted, 1 is ADI, 2 is TUTAR summed, 3 is ADI again,
        // masked and captioned.
        model.setColumns({id, name, amount, secret});
    }

    // Reads column 0, the ID, of the same row, so a shown row can be matched to a record by value.
    int idAt(const QModelIndex& index) { return model.data(index.siblingAtColumn(0)).toInt(); }
    // Expected amounts go through the TUTAR field's own display text, so the test follows whatever
    // format that field uses.
    QString amountText(double amount) { return guests->fieldByName(QStringLiteral("TUTAR")).displayTextOf(amount); }

    data::DataSource source;
    GridModel model{&source};
};

TEST_F(GridModelTest, ShowsTheRecordsInTheDatasetsOwnOrder)
{
    ASSERT_EQ(model.rowCount(), 14);
    ASSERT_EQ(model.columnCount(), 4);
    // A column without a caption takes its header text from the field's label.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Adı"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Gizli"));
    for (int row = 0; row < 14; ++row) {
        const QModelIndex index = model.index(row, 0);
        EXPECT_EQ(model.recordAt(index), row);
        EXPECT_EQ(model.indexOfRecord(row), index);
        EXPECT_EQ(idAt(index), row + 1);
    }
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("AHMET"));
    // The masked column shows asterisks in place of the value, although it reads the same field as
    // column 1.
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), QStringLiteral("*****"));
    // A numeric column is right aligned.
    EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(model.index(0, 0).parent().isValid());
    // Flat rows have no children, so the model is a plain list until grouping is set.
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
}

TEST_F(GridModelTest, GroupsRecordsByValueWithNullsFirstAndAFooterPerGroup)
{
    model.setGroupFields({QStringLiteral("ACENTAID")});
    model.setGroupFooters(true);
    // The records with no ACENTAID come first as their own group, then the groups for values 1 and
    // 2.
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex blank = model.index(0, 0);
    const QModelIndex first = model.index(1, 0);
    const QModelIndex second = model.index(2, 0);
    EXPECT_EQ(model.rowKind(first), GridModel::RowKind::Group);
    // A group row's text is the field name, the value and the group's record count in parentheses.
    EXPECT_EQ(model.data(first).toString(), QStringLiteral("ACENTAID : 1 (2)"));
    EXPECT_EQ(model.data(second).toString(), QStringLiteral("ACENTAID : 2 (2)"));
    // Ten records without a value, plus their footer row.
    EXPECT_EQ(model.rowCount(blank), 10 + 1);

    ASSERT_EQ(model.rowCount(first), 3);
    EXPECT_EQ(idAt(model.index(0, 0, first)), 1);
    EXPECT_EQ(idAt(model.index(1, 0, first)), 4);
    const QModelIndex footer = model.index(2, 0, first);
    EXPECT_EQ(model.rowKind(footer), GridModel::RowKind::GroupFooter);
    EXPECT_EQ(model.recordAt(footer), -1);
    // In the footer the counted ID column counts the group's records, TUTAR sums them and column
    // 1, having no summary, stays empty.
    EXPECT_EQ(model.data(footer).toString(), QStringLiteral("2"));
    EXPECT_EQ(model.data(footer.siblingAtColumn(2)).toString(), amountText(4.0));
    EXPECT_EQ(model.data(footer.siblingAtColumn(1)).toString(), QString());
    EXPECT_EQ(model.index(1, 0, first).parent(), first);

    // Every record is found where it is shown.
    for (int record = 0; record < 14; ++record)
        EXPECT_EQ(model.recordAt(model.indexOfRecord(record)), record);
    // The whole-list summaries ignore grouping: 14 records and a TUTAR total of 13.
    EXPECT_EQ(model.summaryText(2), amountText(13.0));
    EXPECT_EQ(model.summaryText(0), QStringLiteral("14"));

    model.setGroupFooters(false);
    // Without footers the first group holds only its two records.
    EXPECT_EQ(model.rowCount(model.index(1, 0)), 2);
}

TEST_F(GridModelTest, NestsGroupsLevelByLevel)
{
    model.setGroupFields({QStringLiteral("ACENTAID"), QStringLiteral("AKTIF")});
    const QModelIndex agency1 = model.index(1, 0);
    // Agency 1's records split into two AKTIF subgroups.
    ASSERT_EQ(model.rowCount(agency1), 2);
    const QModelIndex inactive = model.index(0, 0, agency1);
    EXPECT_EQ(model.rowKind(inactive), GridModel::RowKind::Group);
    EXPECT_EQ(model.data(inactive).toString(), QStringLiteral("AKTIF : False (1)"));
    EXPECT_EQ(idAt(model.index(0, 0, inactive)), 4);
    // GroupLevelRole counts from 0 at the first grouping field, so the AKTIF level is 1.
    EXPECT_EQ(model.data(inactive, GridModel::GroupLevelRole).toInt(), 1);
    // Subgroups with the same AKTIF value under different agencies still have different paths.
    EXPECT_NE(model.groupPath(inactive), model.groupPath(model.index(0, 0, model.index(2, 0))));
    for (int record = 0; record < 14; ++record) {
        const QModelIndex index = model.indexOfRecord(record);
        EXPECT_EQ(model.recordAt(index), record);
        // Every record lies two group levels down, so three parent steps reach the root.
        EXPECT_EQ(index.parent().parent().parent(), QModelIndex());
    }
}

TEST_F(GridModelTest, FollowsTheDatasetAndItsEdits)
{
    QSignalSpy moved(&model, &GridModel::currentRecordChanged);
    QSignalSpy sums(&model, &GridModel::summariesChanged);
    guests->setRecNo(4);
    ASSERT_FALSE(moved.isEmpty());
    // setRecNo counts from 1 and the signal carries the 0-based record, so recNo 4 gives 3.
    EXPECT_EQ(moved.last().first().toInt(), 3);

    // Editing is off until setEditable, and setData is refused as well.
    EXPECT_FALSE(model.flags(model.index(0, 2)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.setData(model.index(0, 2), QStringLiteral("10")));
    model.setEditable(true);
    EXPECT_TRUE(model.flags(model.index(0, 2)).testFlag(Qt::ItemIsEditable));
    // Even with editing on, the masked column stays read-only.
    EXPECT_FALSE(model.flags(model.index(0, 3)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(model.setData(model.index(0, 2), QStringLiteral("10")));
    // setData on row 0 first moves the dataset to that record, recNo 1, then writes the value.
    EXPECT_EQ(guests->recNo(), 1);
    guests->post();
    EXPECT_FALSE(sums.isEmpty());
    // Posting refreshes the summaries: that record's TUTAR went from 1.5 to 10, so 13 - 1.5 + 10 =
    // 21.5.
    EXPECT_EQ(model.summaryText(2), amountText(21.5));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT TUTAR FROM GRIDTEST WHERE ID=1")).toDouble(), 10.0);
}

TEST_F(GridModelTest, TheColourRuleTintsRecordsOnly)
{
    model.setRowColour([](const data::DataSet& set, int record) {
        // The rule gets the dataset and a 0-based record; an invalid QColor means no tint.
        return set.valueAt(record, set.fieldByName(QStringLiteral("AKTIF"))).toBool() ? QColor(255, 222, 206) : QColor();
    });
    EXPECT_EQ(model.data(model.index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 222, 206));
    // The second record is inactive, so its row has no background at all.
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::BackgroundRole).isValid());
    model.setGroupFields({QStringLiteral("AKTIF")});
    // Once grouped by AKTIF, row 0 is a group row, which the rule does not tint.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
}

TEST_F(GridModelTest, AClosedDatasetShowsNoRows)
{
    guests->close();
    // A closed dataset gives no rows, no field for a column and empty summaries; reopening brings
    // the rows back without touching the model.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.fieldAt(1), nullptr);
    EXPECT_EQ(model.summaryText(0), QString());
    guests->open();
    EXPECT_EQ(model.rowCount(), 14);
}

} // namespace
