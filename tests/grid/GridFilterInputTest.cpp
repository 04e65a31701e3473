/*
 * Checks the functions that turn typed text into grid filters, against the guests fixture.
 * filterRowItem reads one filter-row entry according to its column's field kind.
 * customFilterCriterion joins one or two typed conditions. describeFilter renders a filter tree as
 * words, using a callback for column captions.
 */
#include "GridTestTable.h"

#include "grid/GridFilterInput.h"

#include <QDateTime>

using namespace kb;
using namespace kb::grid;

namespace {

using GridFilterInputTest = kb::test::GridTableTest;

TEST_F(GridFilterInputTest, FilterRowTextBecomesAnItemOfTheColumnsKind)
{
    // A field name, the typed text, and the expected item, or nullopt where the text must be
    // refused.
    struct Case {
        const char* field;
        const char* typed;
        std::optional<FilterItem> expected;
    };
    // Text columns always get Like with the text unchanged, even digits. Integer columns trim
    // surrounding spaces and refuse non-numbers. A decimal comma reads as a point, 1,5 giving 1.5.
    // Dates are typed day.month.year and become the start of that day, and an impossible date such
    // as 31 February is refused. Empty text gives no item.
    const Case cases[] = {
        {"ADI", "AHM", FilterItem::single("ADI", FilterOperator::Like, QStringLiteral("AHM"))},
        {"ADI", "12", FilterItem::single("ADI", FilterOperator::Like, QStringLiteral("12"))},
        {"ODANO", "7", FilterItem::single("ODANO", FilterOperator::Equal, qlonglong(7))},
        {"ODANO", " 7 ", FilterItem::single("ODANO", FilterOperator::Equal, qlonglong(7))},
        {"ODANO", "yedi", std::nullopt},
        {"TUTAR", "1,5", FilterItem::single("TUTAR", FilterOperator::Equal, 1.5)},
        {"AKTIF", "Evet", FilterItem::single("AKTIF", FilterOperator::Equal, true)},
        {"GIRIS", "05.03.2026", FilterItem::single("GIRIS", FilterOperator::Equal, QDate(2026, 3, 5).startOfDay())},
        {"GIRIS", "31.02.2026", std::nullopt},
        {"ADI", "", std::nullopt},
    };
    for (const Case& c : cases) {
        // One test covers every case, so the field and the text are printed with any failure.
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        const std::optional<FilterItem> item = filterRowItem(guests->fieldByName(QString::fromLatin1(c.field)), QString::fromUtf8(c.typed));
        EXPECT_EQ(item, c.expected);
    }
}

TEST_F(GridFilterInputTest, CustomFilterJoinsItsTwoConditions)
{
    const data::Field& amount = guests->fieldByName(QStringLiteral("TUTAR"));
    // With no second condition the result is the single item itself, and the typed 2 takes the
    // float column's kind, hence 2.0.
    const std::optional<FilterCriterion> one =
        customFilterCriterion(amount, {FilterOperator::Greater, QStringLiteral("2")}, FilterBoolOperator::And, std::nullopt);
    ASSERT_TRUE(one && one->item());
    EXPECT_EQ(*one->item(), FilterItem::single("TUTAR", FilterOperator::Greater, 2.0));

    // Two conditions become a list with the given join. IsNull takes no value, so its text is
    // ignored and it becomes a null item.
    const std::optional<FilterCriterion> two = customFilterCriterion(
        amount, {FilterOperator::Less, QStringLiteral("2")}, FilterBoolOperator::Or, CustomCondition{FilterOperator::IsNull, QStringLiteral("ignored")});
    ASSERT_TRUE(two && two->list());
    EXPECT_EQ(two->list()->boolOperator, FilterBoolOperator::Or);
    ASSERT_EQ(two->list()->criteria.size(), 2u);
    EXPECT_EQ(*two->list()->criteria[1].item(), FilterItem::null("TUTAR", FilterOperator::IsNull));

    // If either condition cannot be read, here a non-numeric text on a float column or an empty
    // Equal value, the whole criterion is refused.
    EXPECT_FALSE(customFilterCriterion(amount, {FilterOperator::Less, QStringLiteral("iki")}, FilterBoolOperator::And, std::nullopt));
    EXPECT_FALSE(customFilterCriterion(amount, {FilterOperator::Less, QStringLiteral("2")}, FilterBoolOperator::And,
                                       CustomCondition{FilterOperator::Equal, QString()}));
}

TEST_F(GridFilterInputTest, TheFilterReadsAsWords)
{
    // The caption is each field's display label. GIRIS appears under its own name in the expected
    // text below.
    auto caption = [this](const QString& field) { return guests->fieldByName(field).displayLabel(); };
    FilterList filter;
    filter.add(FilterItem::single("ADI", FilterOperator::Like, QStringLiteral("AHM")));
    filter.add(FilterItem::single("ODANO", FilterOperator::Equal, 7));
    EXPECT_EQ(describeFilter(filter, caption), QStringLiteral("Adı like 'AHM' and Oda No = 7"));

    // An Or list nested inside a NotAnd list. The nested list is parenthesized, a null Equal item
    // reads as is blank, a range reads between and with day.month.year dates, and the negation
    // wraps the whole in not (...).
    FilterList either{FilterBoolOperator::Or, {}};
    either.add(FilterItem::null("ADI", FilterOperator::Equal));
    either.add(FilterItem::range("GIRIS", FilterOperator::Between, QDate(2026, 3, 1).startOfDay(), QDate(2026, 3, 31).startOfDay()));
    FilterList negated{FilterBoolOperator::NotAnd, {}};
    negated.add(either);
    negated.add(FilterItem::list("ODANO", FilterOperator::InList, {7, 8}));
    EXPECT_EQ(describeFilter(negated, caption),
              QStringLiteral("not ((Adı is blank or GIRIS between 01.03.2026 and 31.03.2026) and Oda No in (7, 8))"));
    // An empty filter describes as an empty string.
    EXPECT_EQ(describeFilter({}, caption), QString());
}

} // namespace
