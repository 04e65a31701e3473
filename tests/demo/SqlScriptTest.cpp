/*
 * Table-driven tests for splitSqlBatches. A line starting with upper-case GO at its first column
 * ends a batch, and CR LF line ends come out as LF. The line break before GO is dropped, empty or
 * blank batches vanish, and text after the last GO, or a script with no GO at all, yields no
 * batch.
 */
#include "data/SqlScript.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    const char* script;
    QStringList batches;
};

class SplitSqlBatches : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitSqlBatches, SplitsAtLinesBeginningWithGo)
{
    const SplitCase& c = GetParam();
    // The whole list is compared, so an extra empty batch or a kept trailing line break fails the
    // case too.
    EXPECT_EQ(kb::data::splitSqlBatches(QString::fromUtf8(c.script)), c.batches);
}

// Each case's name becomes the test name suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitSqlBatches,
    testing::Values(
        SplitCase{"GoAtTheEnd", "SELECT 1\nGO\n", {QStringLiteral("SELECT 1")}},
        SplitCase{"LinesOfABatchKeepTheirBreaks", "CREATE TABLE T (\n  A int\n)\nGO\nDROP TABLE T\nGO",
                  {QStringLiteral("CREATE TABLE T (\n  A int\n)"), QStringLiteral("DROP TABLE T")}},
        SplitCase{"GoWithTrailingBlanks", "SELECT 1\nGO   \t\nSELECT 2\nGO ", {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}},
        SplitCase{"CrLfLineEnds", "SELECT 1\r\nSELECT 2\r\nGO\r\nSELECT 3\r\nGO\r\n",
                  {QStringLiteral("SELECT 1\nSELECT 2"), QStringLiteral("SELECT 3")}},
        SplitCase{"EmptyAndBlankBatchesDropped", "GO\n\n  \nGO\nSELECT 1\nGO\nGO\n", {QStringLiteral("SELECT 1")}},
        // The first two characters decide, so GOTO ends a batch as well.
        SplitCase{"GotoEndsABatchToo", "SELECT 1\nGOTO done\nSELECT 2\nGO", {QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2")}},
        SplitCase{"LowerCaseGoIsAnOrdinaryLine", "SELECT 1\ngo\nSELECT 2\nGO", {QStringLiteral("SELECT 1\ngo\nSELECT 2")}},
        SplitCase{"IndentedGoIsAnOrdinaryLine", "SELECT 1\n GO\nGO", {QStringLiteral("SELECT 1\n GO")}},
        SplitCase{"GoInsideALineIsText", "SELECT 'GO' AS X\nGO", {QStringLiteral("SELECT 'GO' AS X")}},
        SplitCase{"TextAfterTheLastGoIsNotABatch", "SELECT 1\nGO\nSELECT 2\n", {QStringLiteral("SELECT 1")}},
        SplitCase{"NoGoAtAll", "SELECT 1", {}},
        SplitCase{"EmptyScript", "", {}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

} // namespace
