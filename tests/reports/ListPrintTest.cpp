/*
 * Checks the list template built from grid columns and the printing of a form's list through it.
 * WriteDefaultListTemplate creates a template under Tsr from the columns' widths and captions, and
 * never overwrites an existing one. PrintListReport asks a question, then fills the template with
 * the rows and hands the lines to the ScreenHost, which keeps only the latest caption and lines.
 * An empty list raises TextReportError before any question.
 */
#include "ReportFixture.h"

#include "reports/DefaultListTemplate.h"
#include "reports/ListPrint.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportError.h"
#include "reports/TextReportHost.h"

namespace kb::test {
namespace {

class ScreenHost : public TextReportHost {
public:
    void showScreen(const QString& caption, const QStringList& text) override
    {
        shownCaption = caption;
        lines = text;
    }
    QString shownCaption;
    QStringList lines;
};

class ListPrintTest : public ReportTest {
protected:
    ListPrintTest() { setTextReportHost(&host); }
    ~ListPrintTest() override { setTextReportHost(nullptr); }

    // Each column has a name, a caption and a width, plus an optional visible flag. KDV is hidden
    // and so left out of the template. TUTAR has no caption, so its name is used as the heading.
    QList<grid::GridColumn> columns() const
    {
        return {{QStringLiteral("ADI"), QStringLiteral("Adı"), 80},
                {QStringLiteral("TUTAR"), QString(), 40},
                {QStringLiteral("KDV"), QStringLiteral("KDV"), 80, false}};
    }
    QStringList templateLines(const QString& name) { return *reports::ReadTextLines(programFile(QStringLiteral("Tsr/") + name)); }

    ScreenHost host;
};

TEST_F(ListPrintTest, TheDefaultTemplateFollowsTheGridColumns)
{
    QList<grid::GridColumn> grid = columns();
    grid.append({QStringLiteral("TARIH"), QStringLiteral("Tarih"), 16});
    ASSERT_TRUE(WriteDefaultListTemplate(grid, &rows(), QStringLiteral("FSATIS.Lst"), QStringLiteral("Satışlar")));
    const QStringList lines = templateLines(QStringLiteral("FSATIS.Lst"));
    // The nine lines are: a blank line, three 105-character heading lines, the title, a blank
    // line, the captions, the dashes and the detail line.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.at(0), QString());
    for (int at = 1; at <= 3; ++at)
        EXPECT_EQ(lines.at(at).size(), 105) << at;
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral(" Zenvaro Bilisim ")));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("Tarih : [BUGUN   ]")));
    EXPECT_EQ(lines.at(2).indexOf(QStringLiteral("[UNVAN1")), 1);
    EXPECT_EQ(lines.at(2).indexOf(QLatin1Char(']')), 85);
    EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral("] Saat  : [>BUSAAT ]")));
    EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral("] Yetki.: [PYETKILI]")));
    // The field widths follow the columns: ADI takes 10 characters, TUTAR 8 and TARIH 10. The ">"
    // marks TUTAR as a number.
    EXPECT_EQ(lines.mid(4), (QStringList{QStringLiteral(" Satışlar"), QString(), QStringLiteral(" Adı        TUTAR    Tarih     "),
                                         QStringLiteral(" ---------- -------- ----------"),
                                         QStringLiteral("{[ADI     ] [>TUTAR] [TARIH   ]}")}));

    // Written once: a site's own changes stay.
    ASSERT_TRUE(WriteDefaultListTemplate(columns(), &rows(), QStringLiteral("FSATIS.Lst"), QStringLiteral("Other")));
    EXPECT_EQ(templateLines(QStringLiteral("FSATIS.Lst")).at(4), QStringLiteral(" Satışlar"));
}

TEST_F(ListPrintTest, OtherLanguagesGetEnglishLabelsAndNumbersMarkedForTheFilter)
{
    // With translation on, the labels are in English and numbers are marked with "|" in place of
    // ">".
    sdm().TranslationOn = true;
    ASSERT_TRUE(WriteDefaultListTemplate(columns(), &rows(), QStringLiteral("FSATIS.Lst"), QStringLiteral("Sales")));
    const QStringList lines = templateLines(QStringLiteral("FSATIS.Lst"));
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral("Date  : [BUGUN   ]")));
    EXPECT_TRUE(lines.at(2).endsWith(QStringLiteral("] Time  : [>BUSAAT ]")));
    EXPECT_TRUE(lines.at(3).endsWith(QStringLiteral("] User  : [PYETKILI]")));
    EXPECT_EQ(lines.last(), QStringLiteral("{[ADI     ] [|TUTAR]}"));
}

TEST_F(ListPrintTest, TheListOfAFormPrintsThroughItsTemplateAfterTheQuestion)
{
    addSale(QString(), QString(), QString(), QStringLiteral("Ayşe"), 0, 1500, 0);
    sdm().HotelName = QStringLiteral("Otel Ada");
    data::TDDSet& list = rows();
    ASSERT_TRUE(WriteDefaultListTemplate(columns(), &list, QStringLiteral("FSATISLI.Lst"), QStringLiteral("Satışlar")));

    // Declining returns false, asks exactly one question and shows nothing.
    user.answerConfirm(false);
    EXPECT_FALSE(PrintListReport(QStringLiteral("Satışlar"), QStringLiteral("FSATISLISTESI"), list));
    EXPECT_EQ(user.texts(MessageKind::Question), QStringList{QStringLiteral("Satışlar Yazdırılacaktır. Emin misiniz ? ")});
    EXPECT_TRUE(host.lines.isEmpty());

    user.answerConfirm(true);
    EXPECT_TRUE(PrintListReport(QStringLiteral("Satışlar"), QStringLiteral("FSATISLISTESI"), list));
    // The caption is the template's name. Here "FSATISLISTESI" is cut to its first eight
    // characters, "FSATISLI", with ".Lst" added.
    EXPECT_EQ(host.shownCaption, QStringLiteral("FSATISLI.Lst"));
    EXPECT_EQ(ReportTitleText, QStringLiteral("Satışlar"));
    ASSERT_GT(host.lines.size(), 10);
    EXPECT_TRUE(host.lines.at(2).startsWith(QStringLiteral(" Otel Ada ")));
    // A float with ">" has no decimals.
    EXPECT_EQ(host.lines.at(8), QStringLiteral(" Ayşe      ") + QStringLiteral("    1.500 "));
    EXPECT_EQ(PageHeaderLine1, QStringLiteral(" Adı        TUTAR   "));
}

TEST_F(ListPrintTest, AnEmptyListIsRefused)
{
    data::TDDSet& list = rows();
    try {
        // An empty list throws before any question, so the user stub records no message.
        PrintListReport(QStringLiteral("Satışlar"), QStringLiteral("FSATIS"), list);
        FAIL() << "no error";
    } catch (const reports::TextReportError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Yazdırılacak Kayıt Yok ! "));
    }
    EXPECT_TRUE(user.texts().isEmpty());
}

} // namespace
} // namespace kb::test
