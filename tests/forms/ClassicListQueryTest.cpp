// The classic grid form's list SELECT from its filter boxes.
#include "forms/ClassicListQuery.h"

#include <gtest/gtest.h>

namespace kb::forms {
namespace {

using db::FieldType;

// Prints a QString in double quotes for gtest failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A fixed today means a date without its year, or a time without a date, gives the same condition
// on every run.
FilterBoxRules rules()
{
    FilterBoxRules r;
    r.today = QDate(2026, 3, 10);
    return r;
}

TEST(ClassicListQuery, EachBoxGivesTheConditionOfItsFieldsType)
{
    // Each text is paired with the condition it must give. Integer fields take an optional
    // operator and a whole number, and any other text gives nothing, as does a Float box. Strings
    // become a prefix LIKE unless they start with an operator, and their quotes are doubled. Dates
    // are typed day first and written month first; a missing year comes from today, a bare time
    // takes today's date, and a word gives nothing.
    const struct {
        FieldType type;
        const char* text;
        const char* condition;
    } cases[] = {
        {FieldType::Integer, ">=100", "[F]  >= 100"},
        {FieldType::Integer, "100", "[F]  = 100"},
        {FieldType::Integer, "<>7", "[F]  <> 7"},
        {FieldType::Smallint, "<5", "[F]  < 5"},
        {FieldType::Integer, "abc", ""},
        {FieldType::Integer, ">=1 OR 1=1", ""},
        {FieldType::Float, "2.5", ""},
        {FieldType::String, "abc", "[F]  LIKE 'abc%'"},
        {FieldType::String, "O'Neil", "[F]  LIKE 'O''Neil%'"},
        {FieldType::String, "=ANKARA", "[F]  = 'ANKARA'"},
        {FieldType::String, ">='x' OR 1=1 --", "[F]  >= '''x'' OR 1=1 --'"},
        {FieldType::String, "   ", ""},
        {FieldType::DateTime, "05.03.2026", "[F]  = '03.05.2026'"},
        {FieldType::DateTime, ">=05.03.2026", "[F]  >= '03.05.2026'"},
        {FieldType::DateTime, "5.3", "[F]  = '03.05.2026 00:00'"},
        {FieldType::DateTime, "14:30", "[F]  = '03.10.2026 14:30'"},
        {FieldType::DateTime, "yarin", ""},
    };
    for (const auto& c : cases) {
        // The last member is the lookup source; nullopt makes the box search its own field
        // directly.
        const FilterBox box{QStringLiteral("F"), c.type, QString::fromUtf8(c.text), std::nullopt};
        EXPECT_EQ(FilterBoxCondition(box, rules()), QString::fromUtf8(c.condition)) << c.text;
    }
}

TEST(ClassicListQuery, TheDateFilterFieldWithTimesIsComparedByDay)
{
    FilterBoxRules r = rules();
    // TARIH holds times, so the field is cut to its day before the comparison.
    r.dateFieldWithTime = QStringLiteral("TARIH");
    const FilterBox box{QStringLiteral("TARIH"), FieldType::DateTime, QStringLiteral(">=05.03.2026"), std::nullopt};
    // Converting to ten characters of style 126 and casting back keeps only the day.
    EXPECT_EQ(FilterBoxCondition(box, r), QStringLiteral("CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME)  >= '03.05.2026'"));
    r.dialect = SqlDialect::Jet;
    // For Jet, Int drops the time and the typed date goes through DATEVALUE.
    EXPECT_TRUE(FilterBoxCondition(box, r).startsWith(QStringLiteral("CDate(Int([TARIH]))  >= DATEVALUE(")));
}

TEST(ClassicListQuery, LookupColumnsSearchTheirTableAndNamesSearchBothGuests)
{
    const FilterBox agency{QStringLiteral("ACENTAADI"), FieldType::String, QStringLiteral("tur"),
                           LookupSource{QStringLiteral("ACENTAID"), QStringLiteral("ACENTA"), QStringLiteral("ACENTAID"),
                                        QStringLiteral("ADI")}};
    // A lookup column becomes an IN subquery that matches ADI in ACENTA and returns its ACENTAID.
    EXPECT_EQ(FilterBoxCondition(agency, rules()),
              QStringLiteral("(ACENTAID IN (SELECT ACENTAID FROM ACENTA WHERE [ADI]  LIKE 'tur%'))"));

    FilterBoxRules r = rules();
    const FilterBox name{QStringLiteral("MADI1"), FieldType::String, QStringLiteral("ali"), std::nullopt};
    EXPECT_EQ(FilterBoxCondition(name, r), QStringLiteral("[MADI1]  LIKE 'ali%'"));
    r.searchBothNames = true;
    // With searchBothNames the text may appear anywhere in MADI1 or MADI2.
    EXPECT_EQ(FilterBoxCondition(name, r), QStringLiteral("(MADI1 LIKE '%ali%' OR MADI2 LIKE '%ali%')"));

    const FilterBox account{QStringLiteral("HESAPKODU"), FieldType::String, QStringLiteral("120"), std::nullopt};
    // A HESAPKODU box searches the KODU column.
    EXPECT_EQ(FilterBoxCondition(account, rules()), QStringLiteral("[KODU]  LIKE '120%'"));
}

TEST(ClassicListQuery, AnyBoxConditionDropsTheRowLimitAndClearingBringsItBack)
{
    ClassicListSelect list;
    list.table = QStringLiteral("KISILER");
    list.filter = QStringLiteral("SUBEID=1");
    list.tabFilter = QStringLiteral("ODANO='101'");
    list.extraCondition = QStringLiteral("TUTAR>0");
    list.order = QStringLiteral("ID");
    list.rowLimit = QStringLiteral("500");
    std::vector<FilterBox> boxes = {{QStringLiteral("ADI"), FieldType::String, QString(), std::nullopt},
                                    {QStringLiteral("ID"), FieldType::Integer, QStringLiteral("abc"), std::nullopt}};
    // The ADI box is empty and the ID text is not a number, so there is no box condition. TOP 500
    // stays, and the parts are joined with AND in the order filter, tab filter, extra condition.
    EXPECT_EQ(ClassicListSql(list, FilterBoxesCondition(boxes, rules())),
              QStringLiteral("SELECT TOP 500 * FROM [KISILER] WHERE SUBEID=1 AND ODANO='101' AND TUTAR>0 ORDER BY ID"));

    boxes[0].text = QStringLiteral("KISI");
    boxes[1].text = QStringLiteral(">=3");
    list.sortColumn = QStringLiteral("ADI");
    // Box conditions go between the filter and the tab filter and drop TOP, while sortColumn
    // replaces order.
    EXPECT_EQ(ClassicListSql(list, FilterBoxesCondition(boxes, rules())),
              QStringLiteral("SELECT * FROM [KISILER] WHERE SUBEID=1 AND [ADI]  LIKE 'KISI%' AND [ID]  >= 3 AND ODANO='101' "
                             "AND TUTAR>0 ORDER BY ADI"));

    boxes[0].text.clear();
    boxes[1].text.clear();
    list.distinct = true;
    list.columns = QStringLiteral("ADI,ODANO");
    list.filter.clear();
    list.tabFilter.clear();
    list.extraCondition.clear();
    // DISTINCT with a column list, and the limit is back once the boxes are empty.
    EXPECT_EQ(ClassicListSql(list, FilterBoxesCondition(boxes, rules())),
              QStringLiteral("SELECT DISTINCT TOP 500 ADI,ODANO FROM [KISILER] ORDER BY ADI"));

    // An account code column sorts by the code it shows; a name merely containing it is kept.
    list.sortColumn = QStringLiteral("[HesapKodu] DESC,[ESKIHESAPKODU]");
    // Only the whole [HesapKodu] name, whatever its case, becomes [KODU]; the rest of the sort
    // text is kept.
    EXPECT_EQ(ClassicListSql(list, QString()),
              QStringLiteral("SELECT DISTINCT TOP 500 ADI,ODANO FROM [KISILER] ORDER BY [KODU] DESC,[ESKIHESAPKODU]"));
}

TEST(ClassicListQuery, TheCounterSaysWhenTheLimitCutTheList)
{
    EXPECT_EQ(ClassicRowCounterText(12, QStringLiteral("500"), false), QStringLiteral("Toplam : 12 Kayıt"));
    // The flag picks the English text.
    EXPECT_EQ(ClassicRowCounterText(12, QStringLiteral("500"), true), QStringLiteral("Total : 12 Records"));
    // A count equal to the limit means the limit may have cut the list.
    EXPECT_EQ(ClassicRowCounterText(500, QStringLiteral("500"), false),
              QStringLiteral("İlk 500 Kayıt ... Hepsi İçin % İle Filitreleyiniz... "));
    // With no limit, a count of 500 is shown as a total.
    EXPECT_EQ(ClassicRowCounterText(500, QString(), false), QStringLiteral("Toplam : 500 Kayıt"));
}

} // namespace
} // namespace kb::forms
