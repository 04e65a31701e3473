/*
 * Tests the pieces that carry a grid's sort and filter to the database instead of to memory.
 * clickSort turns header clicks into a SortOrder, and GridSortSql and GridFilterSql turn sort and
 * filter into SQL text checked against the dataset's fields. ApplyGridOrder and ApplyGridFilter
 * put that text into the list dataset's order, user filter and row limit and reopen it when open.
 * The fixture's GRIDTEST table holds 14 records; listDataSet builds an unopened list over it, with
 * an optional row limit.
 */
#include "GridTestTable.h"

#include "grid/GridFilterSql.h"
#include "grid/GridServerMode.h"
#include "grid/GridSort.h"

using namespace kb;
using namespace kb::grid;

namespace {

using GridServerModeTest = kb::test::GridTableTest;

// Collects each record's ID in the dataset's own order, for comparing with expected lists.
QList<int> idsOf(data::DataSet& set)
{
    QList<int> ids;
    for (int row = 0; row < set.recordCount(); ++row)
        ids.append(set.valueAt(row, set.fieldByName(QStringLiteral("ID"))).toInt());
    return ids;
}

TEST(GridSortClick, PlainClicksSortOneColumnAndTheSecondClickTurnsIt)
{
    struct Step {
        const char* field;
        SortClick click;
        SortOrder expected;
    };
    // Expected orders are (field, descending) pairs. A plain click on the only sort column turns
    // it, with no unsorted state in between. Add appends a new column ascending or turns one
    // already present in place. Remove drops a column and ignores one not in the order. A plain
    // click keeps only the clicked column, turning it if present, so GIRIS becomes descending.
    const Step steps[] = {
        {"ADI", SortClick::Plain, {{"ADI", false}}},
        {"ADI", SortClick::Plain, {{"ADI", true}}},
        {"ADI", SortClick::Plain, {{"ADI", false}}},
        {"ODANO", SortClick::Add, {{"ADI", false}, {"ODANO", false}}},
        {"ODANO", SortClick::Add, {{"ADI", false}, {"ODANO", true}}},
        {"GIRIS", SortClick::Add, {{"ADI", false}, {"ODANO", true}, {"GIRIS", false}}},
        {"ODANO", SortClick::Remove, {{"ADI", false}, {"GIRIS", false}}},
        {"TUTAR", SortClick::Remove, {{"ADI", false}, {"GIRIS", false}}},
        {"GIRIS", SortClick::Plain, {{"GIRIS", true}}},
        {"ADI", SortClick::Plain, {{"ADI", false}}},
    };
    SortOrder order;
    for (const Step& step : steps) {
        order = clickSort(order, QString::fromLatin1(step.field), step.click);
        EXPECT_EQ(order, step.expected) << step.field;
    }
}

TEST_F(GridServerModeTest, OrderListsDataColumnsOnlyAndRefusesStrangers)
{
    // Ascending columns are written bare and descending ones take " DESC", joined by commas
    // without spaces.
    EXPECT_EQ(GridSortSql({{"ADI", false}}, *guests), QStringLiteral("ADI"));
    EXPECT_EQ(GridSortSql({{"ODANO", true}, {"ADI", false}}, *guests), QStringLiteral("ODANO DESC,ADI"));
    // ACENTA and GECE are left out without error, and only ODANO remains.
    EXPECT_EQ(GridSortSql({{"ACENTA", false}, {"GECE", true}, {"ODANO", true}}, *guests), QStringLiteral("ODANO DESC"));
    EXPECT_EQ(GridSortSql({}, *guests), QString());
    // A name carrying a whole statement is not left out but raises GridSqlError.
    EXPECT_THROW(GridSortSql({{"ADI; DROP TABLE GRIDTEST", false}}, *guests), GridSqlError);
}

TEST_F(GridServerModeTest, AFilteredListIsNeverCutAndAnUnfilteredOneKeepsItsLimit)
{
    // A limit of 3 in ID order shows IDs 1 to 3.
    auto list = listDataSet(QStringLiteral("3"));
    list->eOrder = QStringLiteral("ID");
    list->open();
    ASSERT_EQ(idsOf(*list), (QList<int>{1, 2, 3}));

    const QString condition =
        GridFilterSql({FilterBoolOperator::And, {{FilterItem::single("ODANO", FilterOperator::Greater, 9)}}}, *list);
    // Returns true because the filter changed; eTop is cleared, so all ten matching records come
    // back rather than three.
    EXPECT_TRUE(ApplyGridFilter(*list, condition, QStringLiteral("3")));
    EXPECT_EQ(list->eFilterUser, condition);
    EXPECT_EQ(list->eTop, QString());
    EXPECT_EQ(idsOf(*list), (QList<int>{5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    // The same condition again changes nothing and returns false.
    EXPECT_FALSE(ApplyGridFilter(*list, condition, QStringLiteral("3")));

    // An empty condition puts the limit back, and the first three records return.
    EXPECT_TRUE(ApplyGridFilter(*list, QString(), QStringLiteral("3")));
    EXPECT_EQ(list->eTop, QStringLiteral("3"));
    EXPECT_EQ(idsOf(*list), (QList<int>{1, 2, 3}));
}

TEST_F(GridServerModeTest, TheOrderReachesTheServer)
{
    auto list = listDataSet();
    list->eFilter = QStringLiteral("ODANO < 12");
    list->open();
    // Two plain clicks on ODANO give ODANO DESC before it reaches the dataset.
    EXPECT_TRUE(ApplyGridOrder(*list, GridSortSql(clickSort(clickSort({}, "ODANO", SortClick::Plain), "ODANO", SortClick::Plain), *list)));
    EXPECT_EQ(list->eOrder, QStringLiteral("ODANO DESC"));
    EXPECT_EQ(idsOf(*list).mid(0, 4), (QList<int>{6, 5, 4, 2}));
    // The form's own condition stays.
    EXPECT_EQ(list->recordCount(), 6);
}

TEST_F(GridServerModeTest, AFailedReopenPutsThePreviousQueryBackAndReportsTheError)
{
    auto list = listDataSet();
    list->eOrder = QStringLiteral("ID");
    list->open();
    // The error propagates only after the previous query has been put back and reopened.
    EXPECT_ANY_THROW(ApplyGridFilter(*list, QStringLiteral("NOSUCHCOLUMN = 1"), QString()));
    EXPECT_EQ(list->eFilterUser, QString());
    EXPECT_TRUE(list->active());
    EXPECT_EQ(list->recordCount(), 14);

    EXPECT_ANY_THROW(ApplyGridOrder(*list, QStringLiteral("NOSUCHCOLUMN")));
    EXPECT_EQ(list->eOrder, QStringLiteral("ID"));
    EXPECT_TRUE(list->active());
}

TEST_F(GridServerModeTest, AClosedDatasetOnlyTakesTheProperties)
{
    auto list = listDataSet(QStringLiteral("5"));
    // On a closed dataset only the properties change and it stays closed; opening then applies
    // both the condition and limit 5, and only IDs 1 and 3 match.
    EXPECT_TRUE(ApplyGridFilter(*list, QStringLiteral(" (ODANO = '7')"), QStringLiteral("5")));
    EXPECT_FALSE(list->active());
    list->open();
    EXPECT_EQ(idsOf(*list), (QList<int>{1, 3}));
}

} // namespace
