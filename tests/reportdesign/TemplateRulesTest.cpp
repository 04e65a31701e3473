// The template generator's column rules and the field marks.
#include "reportdesign/DesignerRules.h"

#include <gtest/gtest.h>

namespace kb::reports {
namespace {

// All eight cases fit width = max(min(pixels / 8, 20), length of the marked name + 2). For
// example, 167 / 8 = 20, 100 / 8 = 12, and "KODU" at 40 px gets max(5, 4 + 2) = 6, while the
// 22-character name gets 24 even above the cap.
TEST(TemplateRulesTest, AColumnGetsItsPixelsDivEightUpToTwentyButRoomForItsName)
{
    struct Case {
        const char* marked;
        int pixels;
        int width;
    };
    const Case cases[] = {
        {"KODU", 200, 20}, {"KODU", 168, 20}, {"KODU", 167, 20}, {"KODU", 100, 12},
        {"ADI", 40, 5},    {"KODU", 40, 6},   {">ADET:N", 40, 9}, {"UZUNBIRALANADI12345678", 300, 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TemplateColumnWidth(QString::fromLatin1(c.marked), c.pixels), c.width) << c.marked << " " << c.pixels;
}

// Integer and boolean types get a leading '>' and ":N". Float, money and BCD types get '$' and
// ":N", date-time gets only ":D", and text and memo stay bare.
TEST(TemplateRulesTest, FieldsAreMarkedByTheirType)
{
    struct Case {
        db::FieldType type;
        const char* marked;
    };
    const Case cases[] = {
        {db::FieldType::Smallint, ">F:N"}, {db::FieldType::Integer, ">F:N"}, {db::FieldType::Boolean, ">F:N"},
        {db::FieldType::AutoInc, ">F:N"},  {db::FieldType::Largeint, ">F:N"}, {db::FieldType::Float, "$F:N"},
        {db::FieldType::Currency, "$F:N"}, {db::FieldType::BCD, "$F:N"},      {db::FieldType::DateTime, "F:D"},
        {db::FieldType::String, "F"},      {db::FieldType::Memo, "F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkedFieldName(QStringLiteral("F"), c.type), QString::fromLatin1(c.marked)) << c.marked;
}

TEST(TemplateRulesTest, NarrowAndHiddenColumnsAreLeftOutAndALongCaptionStaysWhole)
{
    const QList<TemplateColumn> columns{
        {QStringLiteral("A"), QStringLiteral("Açıklama Uzun"), db::FieldType::String, 40, true},
        {QStringLiteral("B"), QStringLiteral("B"), db::FieldType::String, 7, true},
        {QStringLiteral("C"), QStringLiteral("C"), db::FieldType::String, 80, false},
        {QStringLiteral("T"), QStringLiteral("Tarih"), db::FieldType::DateTime, 80, true},
    };
    // The 7-pixel column B and the hidden column C are left out. A is max(40 / 8, 1 + 2) = 5 wide
    // and T is max(80 / 8, 3 + 2) = 10 wide. The caption of A is longer than its 5-dash rule and
    // is printed whole anyway.
    EXPECT_EQ(TemplateColumnLines(columns), (QStringList{QStringLiteral("  Açıklama Uzun Tarih     "),
                                                          QStringLiteral("  ----- ----------"),
                                                          QStringLiteral("{ [A  ] [T:D     ]}")}));
}

TEST(TemplateRulesTest, TheFieldChooserStatement)
{
    // The fields are joined by commas, and "WHERE 1=1" is always present. With the third argument
    // true the select list becomes "*", and a non-empty last argument adds an ORDER BY.
    EXPECT_EQ(FieldChooserSelect(QStringLiteral("SATIS"), {QStringLiteral("A"), QStringLiteral("B")}, false, QString()),
              QStringLiteral("SELECT [A],[B]  FROM [SATIS] WHERE 1=1 "));
    EXPECT_EQ(FieldChooserSelect(QStringLiteral("SATIS"), {QStringLiteral("A")}, true, QStringLiteral("A")),
              QStringLiteral("SELECT * FROM [SATIS] WHERE 1=1  ORDER BY [A]"));
    EXPECT_EQ(WizardSelectText(QStringLiteral("SELECT [A]\nFROM [T]")), QStringLiteral("SELECT TOP 100 [A]\nFROM [T]"));
    // The carriage return and the newline each become a space, so a CRLF leaves two spaces.
    EXPECT_EQ(OnOneLine(QStringLiteral("SELECT A\r\nFROM T")), QStringLiteral("SELECT A  FROM T"));
}

} // namespace
} // namespace kb::reports
