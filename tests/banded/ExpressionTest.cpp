/*
 * Tests the expression engine and the FR3 reader against one order: Ali, NO 1, TUTAR 1234.5. The
 * first test renders a one-memo design for each case straight through RenderReport, without a
 * host. It compares the first page item and the first problem. The second test feeds every prefix
 * of an FR3 document to ReadDesign. Each prefix must either load and render, or throw a
 * DesignFileError that names the file.
 */
#include "BandedFixture.h"

#include "banded/Fr3File.h"
#include "banded/Paginator.h"

namespace kb::test {
namespace {

using namespace banded;

struct Case {
    const char* text;
    DisplayFormat::Kind kind;
    const char* format;
    const char* shown;    // the memo's text on the page
    // An empty problem stands for an empty problems list, because value(0) on an empty list gives
    // an empty QString.
    const char* problem;  // what the report says it could not show
};

// Some worked values: 1234.5 × 2 + 1 = 2470; "%2.0f" rounds 1234.5 to 1235; the doubled quote in
// 'a''b' reads as a'b. An unclosed bracket or string stays as literal text. A failed expression
// shows nothing, but the text around it remains, as "x" does.
const Case kCases[] = {
    {"[frDB.\"MUSTERI\"] / [frDB.\"NO\"]", DisplayFormat::Kind::Text, "", "Ali / 1", ""},
    {"[<frDB.\"TUTAR\"> * 2 + 1]", DisplayFormat::Kind::Text, "", "2470", ""},
    {"['a''b' + frDB.\"MUSTERI\"]", DisplayFormat::Kind::Text, "", "a'bAli", ""},
    {"[-frDB.\"TUTAR\"]", DisplayFormat::Kind::Numeric, "%2.2f", "-1234.50", ""},
    {"[frDB.\"TUTAR\"]", DisplayFormat::Kind::Numeric, "%2.2n", "1,234.50", ""},
    {"[frDB.\"TUTAR\"]", DisplayFormat::Kind::Numeric, "%2.0f", "1235", ""},
    {"[frDB.\"TUTAR\"]", DisplayFormat::Kind::Numeric, "#,##0.00", "1,234.50", ""},
    {"[frDB.\"TARIH\"]", DisplayFormat::Kind::DateTime, "dd.mm.yyyy hh:nn", "04.03.2026 10:30", ""},
    {"[frDB.\"TARIH\"]", DisplayFormat::Kind::DateTime, "HH:MM", "10:30", ""},
    {"Sayfa [Page#] / [TotalPages#], satır [Line#]", DisplayFormat::Kind::Text, "", "Sayfa 1 / 1, satır 1", ""},
    {"a [b", DisplayFormat::Kind::Text, "", "a [b", ""},
    {"[frDB.\"TUTAR\" / 0]", DisplayFormat::Kind::Text, "", "", "M: [frDB.\"TUTAR\" / 0]: division by zero"},
    {"x[frDB.\"MUSTERI\" * 2]", DisplayFormat::Kind::Text, "", "x", "M: [frDB.\"MUSTERI\" * 2]: \"Ali\" is no number"},
    {"[Bilinmeyen]", DisplayFormat::Kind::Text, "", "", "M: [Bilinmeyen]: Bilinmeyen: no such variable"},
    {"[SUM(frDB.\"TUTAR\")]", DisplayFormat::Kind::Text, "", "", "M: [SUM(frDB.\"TUTAR\")]: \",\" expected"},
    {"[(1 + 2]", DisplayFormat::Kind::Text, "", "", "M: [(1 + 2]: \")\" expected"},
    {"[]", DisplayFormat::Kind::Text, "", "", "M: []: an empty expression"},
    {"['açık]", DisplayFormat::Kind::Text, "", "['açık]", ""},
    {"[frDB.\"MUSTERI\" frDB]", DisplayFormat::Kind::Text, "", "", "M: [frDB.\"MUSTERI\" frDB]: unexpected \"frDB\""},
};

class ExpressionTest : public BandedTest {};

TEST_F(ExpressionTest, MemoTextsShowTheirExpressionsOrSayWhyNot)
{
    addOrder(1, QStringLiteral("A"), QStringLiteral("Ali"), 1234.5);
    data::TDDSet& orders = query(QStringLiteral("SELECT * FROM SIPARIS"));
    for (const Case& c : kCases) {
        ReportDesign design;
        DesignPage page;
        page.name = QStringLiteral("Page1");
        Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 0, 20, QStringLiteral("frDB"));
        ReportObject m = memo(QStringLiteral("M"), QString::fromUtf8(c.text), 0, 400);
        m.display.kind = c.kind;
        m.display.format = QString::fromUtf8(c.format);
        master.objects << m;
        page.bands << master;
        design.pages << page;
        ReportData data;
        data.bind(QStringLiteral("frDB"), &orders);
        PageList pages;
        // One order row fits on one page, so exactly one page is expected.
        const RenderOutcome outcome = RenderReport(design, data, pages);
        ASSERT_EQ(pages.pages.size(), 1);
        EXPECT_EQ(pages.pages.first().items.value(0).text, QString::fromUtf8(c.shown)) << c.text;
        EXPECT_EQ(outcome.problems.value(0), QString::fromUtf8(c.problem)) << c.text;
    }
}

TEST_F(ExpressionTest, EveryCutOfADesignIsReadOrRefusedCleanly)
{
    addOrder(1, QStringLiteral("A"), QStringLiteral("Ali"), 1);
    data::TDDSet& orders = query(QStringLiteral("SELECT * FROM SIPARIS"));
    const QByteArray xml = R"(<TfrxReport><Variables><item Name="V" Value="frDB.&quot;NO&quot; * 2"/></Variables>
<TfrxReportPage Name="Page1"><TfrxGroupHeader Name="G" Condition="frDB.&quot;GRUP&quot;" Height="20"/>
<TfrxMasterData Name="MasterData1" DataSet="frDB" Top="30" Height="20"><TfrxMemoView Name="M" Width="300" Height="18" Text="[V] [SUM(&lt;frDB.&quot;NO&quot;&gt;,MasterData1)] [frDB.&quot;MUSTERI&quot;]"/>
<TfrxBarCodeView Name="B" Left="300" Width="100" Height="30" Text="[frDB.&quot;NO&quot;]"/></TfrxMasterData></TfrxReportPage></TfrxReport>)";
    int read = 0;
    // Lengths run from 0 to the full size, so both the empty input and the whole document are
    // tried.
    for (qsizetype length = 0; length <= xml.size(); ++length) {
        try {
            const LoadedDesign loaded = ReadDesign(xml.left(length), QStringLiteral("Kesik.FR3"));
            ReportData data;
            data.bind(QStringLiteral("frDB"), &orders);
            PageList pages;
            // Each cut that loads is also rendered, so a partly read design must render without
            // throwing.
            RenderReport(loaded.design, data, pages);
            ++read;
        } catch (const DesignFileError& error) {
            EXPECT_TRUE(error.text().startsWith(QStringLiteral("Kesik.FR3: "))) << error.text().toStdString();
        }
    }
    EXPECT_GE(read, 1);  // the whole design at least
}

} // namespace
} // namespace kb::test
