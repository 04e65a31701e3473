/*
 * Expands text report templates against SATIS rows added through the ReportTest fixture and checks
 * the produced lines. The cases cover group and subgroup headings, counts and totals, computed and
 * running-balance columns with their debit/credit marks, minimum line counts, split lines,
 * trial-balance files, unknown fields, bold rows, scaled columns and the errors raised by broken
 * detail lines. Some tests compare exact lines. Others go through simplified(), which collapses
 * whitespace and reduces rules to a single character. Parameters set with SetParam and
 * SetStationParam change the output of the band expanded after them.
 */
#include "ReportFixture.h"

#include "data/ParameterStore.h"
#include "reports/ReportTexts.h"
#include "reports/TextReport.h"
#include "reports/TextReportError.h"

namespace kb::test {
namespace {

class DetailBandTest : public ReportTest {
protected:
    // The lines from the first detail line to the template's closing empty line.
    QStringList band(const QString& detailLine, const QString& fileName = QStringLiteral("TEST.LST"))
    {
        // Only the detail line is given, so the output starts at the first row rather than at a
        // heading.
        return expand({detailLine}, fileName);
    }
    static QStringList simplified(const QStringList& lines)
    {
        QStringList result;
        // Rules are compared by their character only.
        for (const QString& line : lines) {
            const QString text = line.simplified();
            // A line counts as a rule only when every character is the same and that character is
            // '=' or '_'. " ____" and "_____" both become "_", while a dotted heading rule is kept
            // whole.
            const bool rule = !text.isEmpty() && text.count(text.at(0)) == text.size()
                              && (text.at(0) == QLatin1Char('=') || text.at(0) == QLatin1Char('_'));
            result << (rule ? text.left(1) : text);
        }
        return result;
    }
};

// "{[ADI ] [+ADET] [$TUTAR  ] [^GRUP]}": the columns of one produced line.
QString salesLine(const QString& adi, const QString& adet, const QString& tutar, const QString& grup)
{
    // Each width equals the width of the matching bracketed field in the template, brackets
    // included: "[ADI ]" is 6, "[+ADET]" 7, "[$TUTAR  ]" 10 and "[^GRUP]" 7.
    return QLatin1Char(' ') + adi.leftJustified(6) + QLatin1Char(' ') + adet.rightJustified(7) + QLatin1Char(' ')
         + tutar.rightJustified(10) + QLatin1Char(' ') + grup.leftJustified(7) + QLatin1Char(' ');
}

// Each group opens with a heading and a dotted rule and closes with an underline and a count line.
// In the count line, " Adet :    2" takes the place of the first 12 characters of a totals line.
// Group A totals 1+2 = 3 and 10+20 = 30,00. The grand total of 6 and 60,00 follows a rule of 34
// '=', and the template without withoutRowCountLine() ends with the " Listelenen    3" block.
TEST_F(DetailBandTest, GroupsWithTheKeyAfterTheNumbersCountTheirFirstRow)
{
    addSale(QString(), QStringLiteral("A"), QString(), QStringLiteral("x1"), 1, 10, 0);
    addSale(QString(), QStringLiteral("A"), QString(), QStringLiteral("x2"), 2, 20, 0);
    addSale(QString(), QStringLiteral("B"), QString(), QStringLiteral("x3"), 3, 30, 0);
    const QStringList lines = expand({QStringLiteral("Baslik"), QStringLiteral("-- --"),
                                      QStringLiteral("{[ADI ] [+ADET] [$TUTAR  ] [^GRUP]}")});
    const QString underline = QLatin1Char(' ') + QString(33, QLatin1Char('_'));
    const QStringList expected = {
        QStringLiteral("Baslik"),
        QStringLiteral("-- --"),
        QStringLiteral(" Grup : A"),
        QStringLiteral(" ........"),
        salesLine(QStringLiteral("x1"), QStringLiteral("1"), QStringLiteral("10,00"), QStringLiteral("A")),
        salesLine(QStringLiteral("x2"), QStringLiteral("2"), QStringLiteral("20,00"), QStringLiteral("A")),
        underline,
        QStringLiteral(" Adet :    2") + salesLine(QString(), QStringLiteral("3"), QStringLiteral("30,00"), QString()).mid(12),
        QString(),
        QStringLiteral(" Grup : B"),
        QStringLiteral(" ........"),
        salesLine(QStringLiteral("x3"), QStringLiteral("3"), QStringLiteral("30,00"), QStringLiteral("B")),
        underline,
        QStringLiteral(" Adet :    1") + salesLine(QString(), QStringLiteral("3"), QStringLiteral("30,00"), QString()).mid(12),
        QString(),
        QLatin1Char(' ') + QString(34, QLatin1Char('=')),
        salesLine(QString(), QStringLiteral("6"), QStringLiteral("60,00"), QString()),
        QStringLiteral(" "),
        QStringLiteral(" _______________"),
        QStringLiteral(" Listelenen    3"),
        QString(),
    };
    EXPECT_EQ(lines, expected);
    // The two template lines standing above the detail line become the page header lines.
    EXPECT_EQ(PageHeaderLine1, QStringLiteral("Baslik"));
    EXPECT_EQ(PageHeaderLine2, QStringLiteral("-- --"));
}

TEST_F(DetailBandTest, MinimumLineCountNeedsACharacterAfterItsDigits)
{
    withoutRowCountLine();
    for (int row = 1; row <= 3; ++row)
        addSale(QString(), QString(), QString(), QStringLiteral("x%1").arg(row), row, 0, 0);
    const QString grandTotal = QStringLiteral("        ");
    // With a character after "05", the three rows are followed by two extra empty lines at the end
    // (3 + 2 = 5). "05" with nothing after it adds none. The grand total is blank because ADI is
    // not totalled.
    const QStringList padded = band(QStringLiteral("{[ADI ]}05 "));
    ASSERT_EQ(padded.size(), 3 + 2 + 2 + 1);
    EXPECT_EQ(padded.mid(4), (QStringList{grandTotal, QString(), QString(), QString()}));

    const QStringList unpadded = band(QStringLiteral("{[ADI ]}05"));
    ASSERT_EQ(unpadded.size(), 3 + 2 + 1);
    EXPECT_EQ(unpadded.mid(4), (QStringList{grandTotal, QString()}));
}

TEST_F(DetailBandTest, ComputedColumnsUseTheValuesOfTheirRowSoFar)
{
    withoutRowCountLine();
    addSale(QString(), QString(), QString(), QString(), 0, 10, 1);
    addSale(QString(), QString(), QString(), QString(), 0, 20, 2);
    // Standing left of its operands, the column sees them still at 0.
    EXPECT_EQ(simplified(band(QStringLiteral("{[$&02+03 ][$TUTAR  ][$KDV   ]}"))),
              (QStringList{"0,00 10,00 1,00", "0,00 20,00 2,00", "=", "0,00 30,00 3,00", ""}));
    // &01+02 gives 10+1 = 11. &01/04 refers to the fourth column, which stands to its right and is
    // still 0, so it shows 0,00. +&01*02 gives 10*1 = 10 and 20*2 = 40, and as a '+' column its
    // total 50 has no decimals.
    EXPECT_EQ(simplified(band(QStringLiteral("{[$TUTAR  ][$KDV   ][$&01+02 ][$&01/04 ][+&01*02 ]}"))),
              (QStringList{"10,00 1,00 11,00 0,00 10,00", "20,00 2,00 22,00 0,00 40,00", "=",
                           "30,00 3,00 33,00 0,00 50", ""}));
}

TEST_F(DetailBandTest, RunningBalanceWithoutGroupsFollowsTheGrandTotals)
{
    withoutRowCountLine();
    addSale(QString(), QString(), QString(), QString(), 0, 10, 1);
    addSale(QString(), QString(), QString(), QString(), 0, 20, 2);
    addSale(QString(), QString(), QString(), QString(), 0, 0, 40);
    // The "&&" column keeps a running balance of column 1 minus column 2: 9, then 9+18 = 27, then
    // 27−40 = −13. Positive balances carry "(B)" and negative ones "(A)", and the grand total
    // repeats the last balance.
    EXPECT_EQ(simplified(band(QStringLiteral("{[$TUTAR  ][$KDV   ][$&&01-02BA   ]}"))),
              (QStringList{"10,00 1,00 9,00 (B)", "20,00 2,00 27,00 (B)", "0,00 40,00 -13,00 (A)", "=",
                           "30,00 43,00 -13,00 (A)", ""}));
}

TEST_F(DetailBandTest, AZeroGroupTotalOfADebitCreditColumnIsMarkedDebit)
{
    withoutRowCountLine();
    addSale(QString(), QStringLiteral("A"), QString(), QString(), 0, 5, 5);
    addSale(QString(), QStringLiteral("A"), QString(), QString(), 0, 3, 3);
    addSale(QString(), QStringLiteral("B"), QString(), QString(), 0, 2, 2);
    // On a row a zero balance shows "(-)". A group total of zero shows "(B)", and the zero grand
    // total goes back to "(-)".
    const QStringList lines = simplified(band(QStringLiteral("{[^GRUP][$TUTAR  ][$KDV   ][$&02-03BA   ]}")));
    EXPECT_EQ(lines, (QStringList{"Grup : A", "........", "A 5,00 5,00 0,00 (-)", "A 3,00 3,00 0,00 (-)", "_",
                                  "Adet : 2 8,00 8,00 0,00 (B)", "", "Grup : B", "........", "B 2,00 2,00 0,00 (-)", "_",
                                  "Adet : 1 2,00 2,00 0,00 (B)", "", "=", "10,00 10,00 0,00 (-)", ""}));
}

TEST_F(DetailBandTest, SubgroupsCloseBeforeTheirGroup)
{
    withoutRowCountLine();
    addSale(QString(), QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("x1"), 0, 10, 0);
    addSale(QString(), QStringLiteral("A"), QStringLiteral("a1"), QStringLiteral("x2"), 0, 20, 0);
    addSale(QString(), QStringLiteral("A"), QStringLiteral("a2"), QStringLiteral("x3"), 0, 30, 0);
    addSale(QString(), QStringLiteral("B"), QStringLiteral("b1"), QStringLiteral("x4"), 0, 40, 0);
    // Subgroup headings are indented by three spaces and dotted out to 30 characters. Their count
    // lines read "Adet:" where group count lines read "Adet :", and a1 closes before a2 opens,
    // while a2 closes before group A's count.
    const QStringList lines = band(QStringLiteral("{[^GRUP][_ALT][ADI ][$TUTAR  ]}"));
    const auto subgroupHeading = [](const char* key) { return (QStringLiteral("   Alt Grup : ") + QLatin1String(key)).leftJustified(30, QLatin1Char('.')); };
    QStringList headingsAndCounts;
    for (const QString& line : lines) {
        if (line.contains(QLatin1String("Adet")))
            headingsAndCounts << line.simplified();
        else if (line.contains(QLatin1String("Grup")))
            headingsAndCounts << line;
    }
    EXPECT_EQ(headingsAndCounts, (QStringList{QStringLiteral(" Grup : A"), subgroupHeading("a1"), "Adet: 2 30,00",
                                              subgroupHeading("a2"), "Adet: 1 30,00", "Adet : 3 60,00",
                                              QStringLiteral(" Grup : B"), subgroupHeading("b1"), "Adet: 1 40,00",
                                              "Adet : 1 40,00"}));
    const QString subgroupRule = QStringLiteral("   ") + QString(27, QLatin1Char('.'));
    // One dotted subgroup rule appears under each of the three subgroup headings: a1, a2 and b1.
    EXPECT_EQ(lines.count(subgroupRule), 3);
}

TEST_F(DetailBandTest, TheSplitCharacterPrintsEachLineAsTwo)
{
    withoutRowCountLine();
    addSale(QString(), QString(), QString(), QStringLiteral("x1"), 0, 10, 0);
    // The character in the detail line splits each produced line into two. The columns after it
    // move to a second line, blanked where the first part stood, and the rule and the totals line
    // are split the same way.
    EXPECT_EQ(band(QStringLiteral("{[ADI ]\u00e9[$TUTAR  ]}")),
              (QStringList{" x1    ", "     10,00 ", " =======", "       ", "     10,00 ", ""}));
}

TEST_F(DetailBandTest, TrialBalancesCountThreeCharacterAccountsAndMayDeriveTheBalances)
{
    withoutRowCountLine();
    addSale(QStringLiteral("100"), QString(), QString(), QString(), 0, 50, 20, 7);
    addSale(QStringLiteral("100.01"), QString(), QString(), QString(), 0, 50, 20, 7);
    addSale(QStringLiteral("120"), QString(), QString(), QString(), 0, 10, 30, 7);
    const QString line = QStringLiteral("{[KODU  ][ADI][$TUTAR  ][$KDV   ][$FIYAT  ][$FIYAT  ]}");
    // The file name is matched without regard to case. In a trial balance only the three-character
    // codes 100 and 120 are summed: 50+10 = 60, 20+30 = 50 and 7+7 = 14. With the parameter set to
    // "1", the two balance columns become 60−50 = 10 and 0. Any other file sums all three rows:
    // 110, 70 and 21.
    EXPECT_EQ(simplified(band(line, QStringLiteral("FMIZAN.LST"))).at(4), QStringLiteral("60,00 50,00 14,00 14,00"));
    SetParam(QStringLiteral("Genel Tanimlar"), QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"), QStringLiteral("1"));
    EXPECT_EQ(simplified(band(line, QStringLiteral("fmizan.lst"))).at(4), QStringLiteral("60,00 50,00 10,00 0,00"));
    EXPECT_EQ(simplified(band(line, QStringLiteral("OTHER.LST"))).at(4), QStringLiteral("110,00 70,00 21,00 21,00"));
}

TEST_F(DetailBandTest, AnUnknownFieldIsAskedForOnceAndNoEndsTheReport)
{
    withoutRowCountLine();
    addSale(QString(), QString(), QString(), QStringLiteral("x1"), 0, 0, 0);
    addSale(QString(), QString(), QString(), QStringLiteral("x2"), 0, 0, 0);
    user.answerYesNoCancel(YesNoCancel::Yes);
    // Answering Yes once covers both rows. The unknown field and the fields after it print blank,
    // so each line is the name padded to the full 20 characters of the template.
    EXPECT_EQ(band(QStringLiteral("{[ADI][NOPE ][3OPT]}")).mid(0, 2), (QStringList{QStringLiteral(" x1").leftJustified(20), QStringLiteral(" x2").leftJustified(20)}));
    EXPECT_EQ(user.texts(MessageKind::Question), QStringList{QStringLiteral("NOPE isimli alan hatali ; Devam Edilsin mi ?")});

    // No and Cancel both end the expansion with a TextReportError that names the field.
    for (const YesNoCancel answer : {YesNoCancel::No, YesNoCancel::Cancel}) {
        user.answerYesNoCancel(answer);
        try {
            band(QStringLiteral("{[ADI][NOPE ]}"));
            FAIL() << "the report went on";
        } catch (const reports::TextReportError& error) {
            EXPECT_EQ(error.text(), QStringLiteral("Field 'NOPE' not found"));
        }
    }
}

TEST_F(DetailBandTest, RowsWithFontOneAreBoldWhenSwitchedOn)
{
    withoutRowCountLine();
    addSale(QString(), QString(), QString(), QStringLiteral("x1"), 0, 0, 0, 0, 1);
    addSale(QString(), QString(), QString(), QStringLiteral("x2"), 0, 0, 0, 0, 0);
    EXPECT_EQ(band(QStringLiteral("{[ADI]}")).at(0), QStringLiteral(" x1    "));
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"), QStringLiteral("1"));
    const QStringList lines = band(QStringLiteral("{[ADI]}"));
    // The row whose FONT value is 1 is wrapped in the ESC G / ESC H pair only while the station
    // parameter is "1". The row with FONT 0 stays plain.
    EXPECT_EQ(lines.at(0), QStringLiteral("\x1bG x1    \x1bH"));
    EXPECT_EQ(lines.at(1), QStringLiteral(" x2    "));
}

TEST_F(DetailBandTest, JournalTemplatesHeadTheirGroupsWithTheKeyAlone)
{
    withoutRowCountLine();
    addSale(QString(), QStringLiteral("Kasa"), QString(), QStringLiteral("x1"), 0, 0, 0);
    // In this file the group heading is the key alone, and the dotted rule under it is as long as
    // the key.
    EXPECT_EQ(band(QStringLiteral("{[^GRUP][ADI ]}"), QStringLiteral("YEVDEF.RPR")).mid(0, 3),
              (QStringList{QStringLiteral(" Kasa"), QStringLiteral(" ...."), QStringLiteral(" Kasa   x1     ")}));
    SetStationParam(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"), QStringLiteral("1"));
    EXPECT_EQ(band(QStringLiteral("{[^GRUP][ADI ]}"), QStringLiteral("YEVDEF.RPR")).mid(0, 2),
              (QStringList{QStringLiteral("\x1bG Kasa\x1bH"), QStringLiteral(" ....")}));
}

TEST_F(DetailBandTest, RowNumbersTimesAndScaledColumns)
{
    withoutRowCountLine();
    addSale(QString(), QString(), QString(), QStringLiteral("x1"), 0, 2500000, 0);
    addSale(QString(), QString(), QString(), QStringLiteral("x2"), 0, 1e300, 0);
    // "[+#]" is a 4-character row number. "/M" divides by a million, so 2500000 gives 2,50, or 2,5
    // with one decimal in "[|1...". The unscaled 2.500.000,00 is cut to the 10-character column as
    // "2.500.000,". The 1e300 row keeps the same line length, so oversized values are cut to the
    // column width.
    const QStringList lines = band(QStringLiteral("{[+#][ADI ][$TUTAR/M ][|1TUTAR/M][$TUTAR  ]}"));
    EXPECT_EQ(lines.at(0), QStringLiteral(" ") + QStringLiteral("   1") + QStringLiteral("x1    ") + QStringLiteral("       2,50")
                                 + QStringLiteral("        2,5") + QStringLiteral("2.500.000,") + QStringLiteral(" "));
    EXPECT_EQ(lines.at(1).size(), lines.at(0).size());
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("    2x2    "))) << lines.at(1).toStdString();
}

TEST_F(DetailBandTest, BrokenDetailLinesAreClearErrors)
{
    addSale(QString(), QString(), QString(), QStringLiteral("x1"), 0, 0, 0);
    QString tooMany = QStringLiteral("{");
    for (int field = 0; field < 201; ++field)
        tooMany += QStringLiteral("[ADI]");
    tooMany += QLatin1Char('}');
    const QString broken[] = {tooMany, QStringLiteral("} [ADI] {"), QStringLiteral("{[ADI] [TUTAR }")};
    const QString messages[] = {QStringLiteral("Detay satırında en çok 200 alan olabilir."),
                                QStringLiteral("Detay satırında \"}\" işareti \"{\" işaretinden önce: } [ADI] {"),
                                QStringLiteral("Rapor şablonunda \"]\" ile kapanmayan alan var: [ADI] [TUTAR")};
    // The three broken lines in turn: 201 fields, one over the limit of 200; a "}" before the "{";
    // and a "[" that is never closed. The last message quotes the text between the braces.
    for (int at = 0; at < 3; ++at) {
        try {
            band(broken[at]);
            ADD_FAILURE() << "no error for " << broken[at].left(40).toStdString();
        } catch (const reports::TextReportError& error) {
            EXPECT_EQ(error.text(), messages[at]);
        }
    }
    // A "{" without a "}" makes a plain line.
    EXPECT_EQ(band(QStringLiteral("{ [ADI ]")), QStringList{QStringLiteral("{ x1    ")});
}

TEST_F(DetailBandTest, ConditionsOfTheFilterStandAboveTheColumnHeading)
{
    withoutRowCountLine();
    addSale(QString(), QString(), QString(), QStringLiteral("x1"), 0, 0, 0);
    // ReportConditionsText is global and is cleared right after the expansion so that it cannot
    // reach other tests. It is printed under the title, cut to the 7-character width of a detail
    // line and followed by an empty line. The page header lines are still the two lines directly
    // above the detail line.
    ReportConditionsText = QStringLiteral(" Koşullar : ADI: a .. z, ");
    const QStringList lines = expand({QStringLiteral("Baslik"), QStringLiteral("Adı"), QStringLiteral("---"),
                                      QStringLiteral("{[ADI ]}")});
    ReportConditionsText.clear();
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"Baslik", " Koşull", "", "Adı", "---"}));
    EXPECT_EQ(PageHeaderLine1, QStringLiteral("Adı"));
    EXPECT_EQ(PageHeaderLine2, QStringLiteral("---"));
}

TEST_F(DetailBandTest, TildeWithoutADigitIsATotalledWholeNumberUnlessMoney)
{
    withoutRowCountLine();
    addSale(QString(), QString(), QString(), QString(), 0, 1234.56, 0, 7.5);
    addSale(QString(), QString(), QString(), QString(), 0, 10.2, 0, 2);
    // Money keeps its two decimals; a float is shown whole, in the rows and the total.
    EXPECT_EQ(simplified(band(QStringLiteral("{[~TUTAR  ][~FIYAT  ][~2TUTAR  ]}"))),
              (QStringList{"1.235 7,50 1.234,56", "10 2,00 10,20", "=", "1.245 9,50 1.244,76", ""}));
}

TEST_F(DetailBandTest, ANullAmountPrintsAsZeroAndADebitCreditColumnMarksIt)
{
    withoutRowCountLine();
    exec(QStringLiteral("INSERT INTO SATIS (SIRA, ADI, TUTAR, ADET) VALUES (1, 'x1', NULL, NULL)"));
    addSale(QString(), QString(), QString(), QStringLiteral("x2"), 3, 5, 0);
    // A column whose name holds "BA" carries the debit/credit mark.
    rows(QStringLiteral("SELECT ADI, TUTAR, ADET, TUTAR AS BAKIYE FROM SATIS ORDER BY SIRA"));
    // A row whose BAKIYE is 0 is marked "(-)", and 5 is marked "(B)". The grand total of this
    // column carries no mark.
    EXPECT_EQ(simplified(band(QStringLiteral("{[ADI ][$TUTAR  ][+ADET ][$BAKIYE     ]}"))),
              (QStringList{"x1 0,00 0 0,00 (-)", "x2 5,00 3 5,00 (B)", "=", "5,00 3 5,00", ""}));
}

} // namespace
} // namespace kb::test
