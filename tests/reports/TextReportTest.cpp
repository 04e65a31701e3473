/*
 * Tests the text report run. Templates written into Tsr are expanded over three sales rows and
 * sent, by output kind and file name, to a recording host that notes each call and its lines. The
 * fixture installs the host for each test and removes it afterwards. run() sets the output kind,
 * clears earlier calls and opens a fresh dataset that serves as both header and detail. Further
 * tests cover the edit password, missing or escaping template names, query lines, saving without a
 * host, and a missing detail.
 */
#include "ReportFixture.h"

#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "data/dataset/DataSetError.h"
#include "reports/TextReport.h"
#include "reports/TextReportError.h"
#include "reports/TextReportHost.h"

#include <QDir>
#include <QFile>

namespace kb::test {
namespace {

// Records which output a report reached and with what.
class RecordingHost : public TextReportHost {
public:
    // Every override only records the call. askOperationPassword answers with grantPassword and
    // filterCondition returns condition, so tests steer those two decisions.
    void showScreen(const QString& caption, const QStringList& lines) override { record(QStringLiteral("screen ") + caption, lines); }
    void showAutoLayout(const QString& fileName, data::DataSet*) override { record(QStringLiteral("layout ") + fileName); }
    void exportSpreadsheet(data::DataSet* detail, const QString& title) override
    {
        record(QStringLiteral("spreadsheet ") + title + (detail ? QStringLiteral(" rows %1").arg(detail->recordCount()) : QString()));
    }
    void saveTextFile(const QStringList& lines) override { record(QStringLiteral("save"), lines); }
    void saveXml(data::DataSet*) override { record(QStringLiteral("xml")); }
    void runFastReport(const QString& designName, data::DataSet*) override { record(QStringLiteral("fastreport ") + designName); }
    void printRaw(const QStringList& lines, const QString& fileName, const QString& printerName) override
    {
        record(QStringLiteral("raw ") + fileName + QLatin1Char(' ') + printerName, lines);
    }
    void editTemplate(const QString& path) override { record(QStringLiteral("edit ") + QDir::cleanPath(path)); }
    bool askOperationPassword(const QString& operation) override
    {
        asked << operation;
        return grantPassword;
    }
    QString filterCondition() override { return condition; }

    QStringList calls;
    QStringList lines;
    QStringList asked;
    bool grantPassword = false;
    QString condition;

private:
    // Keeps only the latest call's lines, so lines always reflect the last output.
    void record(const QString& call, const QStringList& text = {})
    {
        calls << call;
        lines = text;
    }
};

class TextReportTest : public ReportTest {
protected:
    TextReportTest()
    {
        setTextReportHost(&host);
        // GRUP is A, A, B and TUTAR is 10, 20, 30. The Turkish names check the code page handling.
        addSale(QString(), QStringLiteral("A"), QString(), QStringLiteral("Çağrı"), 1, 10, 0);
        addSale(QString(), QStringLiteral("A"), QString(), QStringLiteral("x2"), 2, 20, 0);
        addSale(QString(), QStringLiteral("B"), QString(), QStringLiteral("Şule"), 3, 30, 0);
    }
    ~TextReportTest() override { setTextReportHost(nullptr); }

    QStringList run(const QString& fileName, int kind, const QString& printer = QString())
    {
        // Clearing first makes the returned list hold only this run's calls.
        sdm().ListOutputKind = kind;
        host.calls.clear();
        data::TDDSet& data = rows();
        RunTextReport(fileName, &data, &data, printer);
        return host.calls;
    }

    RecordingHost host;
};

// A title, a separator line and one detail band with two fields. In the expected text, the $TUTAR
// field comes out as 10,00.
const QStringList kList = {QStringLiteral("Satışlar"), QStringLiteral("-- --"), QStringLiteral("{[ADI  ][$TUTAR  ]}")};

TEST_F(TextReportTest, EachKindReachesItsOutput)
{
    for (const QString& name : {QStringLiteral("LIST.LST"), QStringLiteral("SIP.RPF"), QStringLiteral("TCIN.RPF"),
                                QStringLiteral("OTHER.SBL")})
        writeTemplate(name, kList);
    struct Case {
        const char* file;
        int kind;
        const char* call;
    };
    // Kind 7 reaches no output, kind 5 on LIST.LST runs the design named LIST.FR3, and SIP.RPF
    // overrides kinds 1 and 3.
    const Case cases[] = {
        {"LIST.LST", 0, "screen LIST.LST"},
        {"LIST.LST", 1, "layout LIST.LST"},
        {"LIST.LST", 2, "spreadsheet LIST.LST rows 3"},
        {"LIST.LST", 3, "save"},
        {"LIST.LST", 5, "fastreport LIST.FR3"},
        {"LIST.LST", 9, "raw LIST.LST P1"},
        {"LIST.LST", 7, ""},
        {"SIP.RPF", 1, "screen SIP.RPF"},  // order forms show on screen unless printed raw
        {"SIP.RPF", 3, "screen SIP.RPF"},
        {"SIP.RPF", 9, "raw SIP.RPF P1"},
        {"OTHER.SBL", 5, "xml"},
        {"OTHER.SBL", 9, "raw OTHER.SBL P1"},
        {"Q.RPR", 2, "spreadsheet Q.RPR rows 3"},  // no template is needed for these two
        {"Q.RPR", 1, "layout Q.RPR"},
        {"TCIN.RPF", 9, "screen TCIN.RPF"},       // folio output "0"
    };
    for (const Case& c : cases) {
        const QStringList calls = run(QString::fromUtf8(c.file), c.kind, QStringLiteral("P1"));
        EXPECT_EQ(calls, *c.call ? QStringList{QString::fromUtf8(c.call)} : QStringList()) << c.file << ' ' << c.kind;
    }
    // For TCIN.RPF the folio station setting chooses the output whatever the kind, and setting 2
    // also ends on screen.
    const char* const folioOutputs[] = {"screen TCIN.RPF", "raw TCIN.RPF P1", "screen TCIN.RPF", "spreadsheet TCIN.RPF rows 3", "save"};
    for (int folio = 0; folio < 5; ++folio) {
        SetStationParam(QStringLiteral("Printer"), QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
                        QString::number(folio));
        EXPECT_EQ(run(QStringLiteral("TCIN.RPF"), 0, QStringLiteral("P1")), QStringList{QString::fromUtf8(folioOutputs[folio])});
    }
}

TEST_F(TextReportTest, TheScreenGetsTheExpandedTemplateReadInTheAnsiCodePage)
{
    writeTemplate(QStringLiteral("LIST.LST"), kList);
    // The lower-case name still finds LIST.LST, and the caption keeps the name as it was given.
    run(QStringLiteral("list.lst"), 0);
    ASSERT_EQ(host.calls, QStringList{QStringLiteral("screen list.lst")});
    EXPECT_EQ(host.lines.mid(0, 5), (QStringList{QStringLiteral("Satışlar"), QStringLiteral("-- --"), QStringLiteral(" Çağrı       10,00 "),
                                                 QStringLiteral(" x2          20,00 "), QStringLiteral(" Şule        30,00 ")}));
    // The second-to-last line is the row count line: Listelenen followed by the count 3.
    EXPECT_EQ(host.lines.at(host.lines.size() - 2), QStringLiteral(" Listelenen    3"));
}

TEST_F(TextReportTest, EditingNeedsTheOperationPassword)
{
    writeTemplate(QStringLiteral("LIST.LST"), kList);
    sdm().ListOutputKind = 4;
    data::TDDSet& data = rows();
    // Kind 4 edits the template. With the password refused, the run returns true and calls
    // nothing. With it granted, the run returns false and opens the template, and the password is
    // asked on both tries.
    EXPECT_TRUE(RunTextReport(QStringLiteral("LIST.LST"), &data, &data));
    EXPECT_TRUE(host.calls.isEmpty());
    host.grantPassword = true;
    EXPECT_FALSE(RunTextReport(QStringLiteral("LIST.LST"), &data, &data));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("edit ") + QDir::cleanPath(programFile(QStringLiteral("Tsr/LIST.LST")))});
    EXPECT_EQ(host.asked, (QStringList{QStringLiteral("Liste Çıktı Tasarımı"), QStringLiteral("Liste Çıktı Tasarımı")}));
}

TEST_F(TextReportTest, AMissingTemplateNamesItsPath)
{
    try {
        run(QStringLiteral("NOPE.LST"), 0);
        FAIL() << "no error";
    } catch (const reports::TextReportError& error) {
        // The message names the full native path under Tsr, not the bare file name.
        EXPECT_EQ(error.text(), QDir::toNativeSeparators(programFolder() + QStringLiteral("Tsr/NOPE.LST"))
                                    + QStringLiteral(" Form Dosyasi Bulunamadi"));
    }
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(TextReportTest, ATemplateNameCannotReachOutsideItsFolder)
{
    writeTemplate(QStringLiteral("LIST.LST"), kList);
    // Database.Ini lies one folder up; only the name counts.
    EXPECT_THROW(run(QStringLiteral("../Database.Ini"), 0), reports::TextReportError);
    EXPECT_EQ(run(QStringLiteral("C:\\Reports\\LIST.LST"), 0), QStringList{QStringLiteral("screen C:\\Reports\\LIST.LST")});
    EXPECT_EQ(host.lines.first(), QStringLiteral("Satışlar"));
}

TEST_F(TextReportTest, AQueryLineReplacesTheDetailWithTheFilterDialogsCondition)
{
    host.condition = QStringLiteral("GRUP = 'A'");
    // A line of > characters starts a query, and the next line is its SQL. Of the rows over 15,
    // the host's GRUP A condition leaves only x2. The query's two columns replace the detail
    // dataset.
    writeTemplate(QStringLiteral("Q.RPR"), {QStringLiteral("Başlık <027015>"), QStringLiteral(">>>>>>>>>>>>>>> sorgu"),
                                            QStringLiteral("SELECT ADI, BUGUN AS GUN FROM SATIS WHERE TUTAR > 15 ORDER BY SIRA"),
                                            QStringLiteral("Adı"), QStringLiteral("{[ADI  ]}")});
    run(QStringLiteral("Q.RPR"), 0);
    ASSERT_EQ(host.calls, QStringList{QStringLiteral("screen Q.RPR")});
    EXPECT_EQ(host.lines.mid(0, 4), (QStringList{QStringLiteral("Başlık \x1b\x0f        "), QStringLiteral("Adı"),
                                                 QStringLiteral(" x2      "), QStringLiteral(" ========")}));
    EXPECT_EQ(sdm().q.fieldCount(), 2);

    host.condition.clear();
    writeTemplate(QStringLiteral("BAD.RPR"), {QStringLiteral(">>>>>>>>>>>>>>>"), QStringLiteral("SELECT NOPE FROM SATIS"),
                                              QStringLiteral("{[ADI  ]}")});
    // A failing query ends the run with SilentAbort before any output is reached.
    EXPECT_THROW(run(QStringLiteral("BAD.RPR"), 0), data::SilentAbort);
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(TextReportTest, TheDefaultOutputSavesTextFilesInTheAnsiCodePage)
{
    // Without a host the built-in outputs are used. Kind 3 saves through the file answer, adding
    // .Txt to the name, while kind 0 only warns.
    setTextReportHost(nullptr);
    writeTemplate(QStringLiteral("LIST.LST"), kList);
    user.answerFile(programFile(QStringLiteral("Text/satis")));
    run(QStringLiteral("LIST.LST"), 3);
    QFile saved(programFile(QStringLiteral("Text/satis.Txt")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("Sat\xfd\xfelar\r\n-- --\r\n \xc7" "a\xf0r\xfd       10,00 \r\n")) << bytes.left(60).toHex().toStdString();

    // Outputs that belong to windows say so instead of pretending.
    run(QStringLiteral("LIST.LST"), 0);
    EXPECT_EQ(user.texts(MessageKind::Warning), QStringList{QStringLiteral("Ekran I: this output is not available in this program.")});
}

TEST_F(TextReportTest, WithoutADetailDatasetTheBandLeavesItsEmptyLine)
{
    writeTemplate(QStringLiteral("LIST.LST"), kList);
    sdm().ListOutputKind = 0;
    data::TDDSet& data = rows();
    // With a null detail, the band is not expanded, its line stays empty and no row count line
    // follows.
    RunTextReport(QStringLiteral("LIST.LST"), &data, nullptr);
    EXPECT_EQ(host.lines, (QStringList{QStringLiteral("Satışlar"), QStringLiteral("-- --"), QString()}));
}

} // namespace
} // namespace kb::test
