/*
 * Tests the query-report catalogue. Report files are parsed into SQL, an optional output kind and
 * template lines. Reports open from the program folder, with server variants preferred and names
 * matched regardless of case. The tests cover rights and password checks and SQL runs that reach
 * the chosen output through a RecordingHost. They also fetch newer report files over FTP,
 * recording versions in the "Rapor Versiyon" parameter section. The fixture installs the recording
 * host and clears the query-report dialog, so tests can plug in a lambda to see which file would
 * open. Version tests need a local FTP server and are skipped without one.
 */
#include "../comms/FtpServer.h"
#include "ReportFixture.h"
#include "ZipMember.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "reports/QueryReportFile.h"
#include "reports/QueryReportRun.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportError.h"
#include "reports/TextReportHost.h"

#include <QDir>
#include <QFile>

namespace kb::test {
namespace {

using reports::QueryReportFile;

const QString kVersions = QStringLiteral("Rapor Versiyon");

// One report file's lines, with the SQL, kind and template lines expected from parsing them.
struct ParseCase {
    const char* name;
    QStringList lines;
    std::optional<int> kind;
    QStringList templateLines;
};

class QueryReportParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(QueryReportParseTest, SplitsStatementKindAndTemplate)
{
    const ParseCase& c = GetParam();
    // The first line is always the SQL, and value(0) gives an empty string for an empty file. A
    // second line that trims to a number, such as " 3 ", becomes the kind and is dropped from the
    // template. Any other second line, such as a title, stays as the template's first line.
    const QueryReportFile report = QueryReportFile::parse(c.lines);
    EXPECT_EQ(report.sql, c.lines.value(0));
    EXPECT_EQ(report.preferredKind, c.kind);
    EXPECT_EQ(report.templateLines, c.templateLines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, QueryReportParseTest,
    ::testing::Values(
        ParseCase{"KindWithBlanks", {QStringLiteral("SELECT 1"), QStringLiteral(" 3 "), QStringLiteral("T")}, 3, {QStringLiteral("T")}},
        ParseCase{"TitleInsteadOfKind",
                  {QStringLiteral("SELECT 1"), QStringLiteral("Başlık 2"), QStringLiteral("T")},
                  std::nullopt,
                  {QStringLiteral("Başlık 2"), QStringLiteral("T")}},
        ParseCase{"OneLine", {QStringLiteral("SELECT 1")}, std::nullopt, {}},
        ParseCase{"Empty", {}, std::nullopt, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the text outputs instead of showing them.
class RecordingHost : public TextReportHost {
public:
    // Only the lines are kept; the caption is ignored, so tests can compare output without a
    // window.
    void showScreen(const QString& caption, const QStringList& lines) override { screens << lines; }
    void saveTextFile(const QStringList& lines) override { saved << lines; }
    QList<QStringList> screens;
    QList<QStringList> saved;
};

class ReportCatalogueTest : public ReportTest {
protected:
    // Every test starts with the recording host and no dialog, and the destructor removes both so
    // nothing points at the destroyed host afterwards.
    ReportCatalogueTest()
    {
        setTextReportHost(&host);
        setQueryReportDialog(nullptr);
    }
    ~ReportCatalogueTest() override
    {
        setTextReportHost(nullptr);
        setQueryReportDialog(nullptr);
    }

    void writeReport(const QString& relative, const QStringList& lines)
    {
        // The report's subfolder is created first because WriteTextLines only writes the file.
        QDir().mkpath(QFileInfo(programFile(relative)).path());
        ASSERT_TRUE(reports::WriteTextLines(programFile(relative), lines));
    }

    void automaticUpdate(bool on)
    {
        // Turning this off keeps report-opening tests from contacting an FTP site.
        SetParam(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"),
                 on ? QStringLiteral("1") : QStringLiteral("0"));
    }

    RecordingHost host;
};

TEST_F(ReportCatalogueTest, QueryReportSqlBecomesWhatTheServerSpeaks)
{
    // BUGUN becomes the program date literal, double quotes become single quotes, and * inside a
    // LIKE pattern becomes %. Only with the second argument true is the DATEDIFF unit quoted.
    EXPECT_EQ(PrepareQueryReportSql(QStringLiteral("SELECT 1 WHERE T=BUGUN"), false),
              QStringLiteral("SELECT 1 WHERE T=") + ProgDateSql());
    EXPECT_EQ(PrepareQueryReportSql(QStringLiteral("SELECT * FROM X WHERE AD LIKE \"A*\" AND T=\"B\""), false),
              QStringLiteral("SELECT * FROM X WHERE AD LIKE 'A%' AND T='B'"));
    EXPECT_EQ(PrepareQueryReportSql(QStringLiteral("SELECT DATEDIFF(d,A,B) FROM X"), true),
              QStringLiteral("SELECT DATEDIFF('d',A,B) FROM X"));
    EXPECT_EQ(PrepareQueryReportSql(QStringLiteral("SELECT DATEDIFF(d,A,B) FROM X"), false),
              QStringLiteral("SELECT DATEDIFF(d,A,B) FROM X"));
}

TEST_F(ReportCatalogueTest, OpeningAReportKeepsACopyWritesItsTemplateAndSetsItsKind)
{
    // Opening keeps a full three-line copy in Rprs, writes the template lines after the kind to
    // Tsr and sets ListOutputKind from the second line.
    writeReport(QStringLiteral("RPR/SATIS.RPR"), {QStringLiteral("SELECT * FROM SATIS"), QStringLiteral(" 3"), QStringLiteral("[KODU ]")});
    sdm().ListOutputKind = 0;
    const std::optional<QueryReportFile> report = reports::OpenQueryReportFile(QStringLiteral("SATIS.RPR"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->sql, QStringLiteral("SELECT * FROM SATIS"));
    EXPECT_EQ(sdm().ListOutputKind, 3);
    EXPECT_EQ(reports::ReadTextLines(programFile(QStringLiteral("Tsr/SATIS.RPR"))), QStringList{QStringLiteral("[KODU ]")});
    EXPECT_EQ(reports::ReadTextLines(programFile(QStringLiteral("Rprs/SATIS.RPR")))->size(), 3);

    writeReport(QStringLiteral("RPR/BASLIK.RPR"), {QStringLiteral("SELECT 1"), QStringLiteral("Satış Listesi")});
    ASSERT_TRUE(reports::OpenQueryReportFile(QStringLiteral("BASLIK.RPR")));
    EXPECT_EQ(sdm().ListOutputKind, 3);  // a title line leaves the kind alone
}

TEST_F(ReportCatalogueTest, KindSevenNeedsItsDesignAndServerVariantsArePreferred)
{
    // Kind 7 falls back to 2 while FR3/F.FR3 is missing and is kept once that design file exists.
    writeReport(QStringLiteral("RPR/F.RPR"), {QStringLiteral("SELECT 1"), QStringLiteral("7")});
    ASSERT_TRUE(reports::OpenQueryReportFile(QStringLiteral("F.RPR")));
    EXPECT_EQ(sdm().ListOutputKind, 2);
    writeReport(QStringLiteral("FR3/F.FR3"), {QStringLiteral("<design/>")});
    ASSERT_TRUE(reports::OpenQueryReportFile(QStringLiteral("F.RPR")));
    EXPECT_EQ(sdm().ListOutputKind, 7);

    // With IsSqlServer set the copy in RprSS is read instead of the one in RPR.
    writeReport(QStringLiteral("RprSS/F.RPR"), {QStringLiteral("SELECT 2"), QStringLiteral("0")});
    sdm().IsSqlServer = true;
    EXPECT_EQ(reports::OpenQueryReportFile(QStringLiteral("F.RPR"))->sql, QStringLiteral("SELECT 2"));
    sdm().IsSqlServer = false;
    EXPECT_EQ(reports::OpenQueryReportFile(QStringLiteral("F.RPR"))->sql, QStringLiteral("SELECT 1"));

    EXPECT_FALSE(reports::OpenQueryReportFile(QStringLiteral("YOK.RPR")));
    // A missing report gives an Error message naming the full path under RPR.
    EXPECT_EQ(user.texts(MessageKind::Error).value(0), QStringLiteral("Rapor Dosyasi Bulunamadi : ") + programFile(QStringLiteral("RPR/YOK.RPR")));
}

TEST_F(ReportCatalogueTest, ReportAndTemplateNamesIgnoreCaseAsOnWindows)
{
    // Files stored as Satis.Rpr and satis.fr3 are found from upper-case names, and TemplatePath
    // spells the Tsr path like the report file on disk.
    writeReport(QStringLiteral("RPR/Satis.Rpr"), {QStringLiteral("SELECT * FROM SATIS"), QStringLiteral("7"), QStringLiteral("[KODU ]")});
    writeReport(QStringLiteral("FR3/satis.fr3"), {QStringLiteral("<design/>")});
    const std::optional<QueryReportFile> report = reports::OpenQueryReportFile(QStringLiteral("SATIS.RPR"));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->sql, QStringLiteral("SELECT * FROM SATIS"));
    EXPECT_EQ(sdm().ListOutputKind, 7);  // the design was found too
    EXPECT_EQ(reports::TemplatePath(QStringLiteral("satis.rpr")), programFile(QStringLiteral("Tsr/Satis.Rpr")));

    bool opened = false;
    // With automatic updates off, OpenQueryReport goes straight to the dialog lambda, which
    // records that it ran.
    setQueryReportDialog([&](const QString&) { opened = true; });
    automaticUpdate(false);
    OpenQueryReport(QStringLiteral("satis.RPR"));
    EXPECT_TRUE(opened);
}

TEST_F(ReportCatalogueTest, TheListRightLimitsReportsOnlyWhenSwitchedOn)
{
    // With the list-right parameter off, nothing is refused. Once it is on, level 0 in group
    // RESEPSIYON throws TextReportError with the report's name, while level 1 passes.
    sdm().UserGroup = QStringLiteral("RESEPSIYON");
    sdm().UserLevel = 0;
    EXPECT_NO_THROW(CheckReportRight(QStringLiteral("SATIS.RPR")));
    SetParam(QStringLiteral("Raporlar"), QStringLiteral("Menudeki Raporlar Liste Yetkisi Ile Sinirli"), QStringLiteral("1"));
    try {
        CheckReportRight(QStringLiteral("SATIS.RPR"));
        ADD_FAILURE() << "no refusal";
    } catch (const reports::TextReportError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("SATIS.RPR raporunu almaya yetkili degilsiniz."));
    }
    sdm().UserLevel = 1;
    EXPECT_NO_THROW(CheckReportRight(QStringLiteral("SATIS.RPR")));
}

TEST_F(ReportCatalogueTest, AMissingReportIsNamedAndTheDialogRunsWithTracing)
{
    automaticUpdate(false);
    try {
        OpenQueryReport(QStringLiteral("YOK.RPR"));
        ADD_FAILURE() << "no error";
    } catch (const reports::TextReportError& error) {
        // The missing-report text uses native separators for the RPR folder and appends the file
        // name.
        EXPECT_EQ(error.text(), QDir::toNativeSeparators(programFile(QStringLiteral("RPR/"))) + QStringLiteral("YOK.RPR Dosyası Bulunamadı"));
    }

    writeReport(QStringLiteral("RPR/SATIS.RPR"), {QStringLiteral("SELECT * FROM SATIS")});
    // With no dialog installed, the report is not run and a Warning message explains where query
    // reports run.
    OpenQueryReport(QStringLiteral("SATIS.RPR"));
    EXPECT_EQ(user.texts(MessageKind::Warning),
              QStringList{QStringLiteral("SATIS.RPR: query reports run in the station's filter dialog, or with kartbas-cli query-report.")});

    QStringList opened;
    // The dialog must see SqlTraceOn set, and OpenQueryReport must clear it again even when the
    // dialog throws.
    setQueryReportDialog([&](const QString& fileName) {
        opened << fileName;
        EXPECT_TRUE(sdm().SqlTraceOn);
        throw reports::TextReportError(QStringLiteral("dialog failed"));
    });
    EXPECT_THROW(OpenQueryReport(QStringLiteral("SATIS.RPR")), reports::TextReportError);
    EXPECT_EQ(opened, QStringList{QStringLiteral("SATIS.RPR")});
    EXPECT_FALSE(sdm().SqlTraceOn);
}

TEST_F(ReportCatalogueTest, ARefusedReportPasswordStopsSilently)
{
    automaticUpdate(false);
    writeReport(QStringLiteral("RPR/SATIS.RPR"), {QStringLiteral("SELECT * FROM SATIS")});
    // The report password is 77 and the answer is 78, so OpenQueryReport returns without an
    // exception and without opening the dialog.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Raporlama Şifresi"), QStringLiteral("77"));
    bool opened = false;
    setQueryReportDialog([&](const QString&) { opened = true; });
    user.answerText(QStringLiteral("78"));
    EXPECT_NO_THROW(OpenQueryReport(QStringLiteral("SATIS.RPR")));
    EXPECT_FALSE(opened);
}

TEST_F(ReportCatalogueTest, QueryReportsGoToTheChosenOutput)
{
    addSale(QStringLiteral("K1"), QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Çay"), 2, 10, 1);
    addSale(QStringLiteral("K2"), QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Kahve"), 1, 20, 2);
    writeTemplate(QStringLiteral("SATIS.RPR"), {QStringLiteral("Satışlar"), QStringLiteral("[KODU ]  [ADI    ]")});
    withoutRowCountLine();
    // Kind 0 sends the filled template to a screen: the heading line, then a row with each
    // bracketed field padded to the bracket's width. ListOutputKind stays 0.
    RunQueryReportSql(QStringLiteral("SATIS.RPR"), QStringLiteral("SELECT KODU, ADI FROM SATIS WHERE ADI <> \"Su\" ORDER BY SIRA"), 0,
                      QString());
    ASSERT_EQ(host.screens.size(), 1);
    EXPECT_EQ(host.screens.at(0), (QStringList{QStringLiteral("Satışlar"), QStringLiteral("K1       Çay      ")}));
    EXPECT_EQ(sdm().ListOutputKind, 0);

    // Kind 3 saves the result as a text file through the host instead of showing it.
    RunQueryReportSql(QStringLiteral("SATIS.RPR"), QStringLiteral("SELECT KODU, ADI FROM SATIS"), 3, QString());
    EXPECT_EQ(host.saved.size(), 1);

    // Kind 2 writes a spreadsheet to EXPORT named after the report and opens it.
    RunQueryReportSql(QStringLiteral("SATIS.RPR"), QStringLiteral("SELECT KODU, ADI FROM SATIS"), 2, QString());
    EXPECT_EQ(user.openedFiles(), QStringList{programFolder() + QStringLiteral("EXPORT/SATIS.RPR.xlsx")});
    // The immediate spreadsheet: saved in the user's folder under the report's name and opened at once.
    SetStationParam(QStringLiteral("Excel"), QStringLiteral("Excel Ciktisini Once Kaydedip Sonra Goster"), QStringLiteral("1"));
    // With save-then-show on, the spreadsheet goes to the user's folder under the report's base
    // name in upper case, so satis.rpr becomes SATIS.xlsx. The title is stored in ReportTitleText.
    sdm().UserFolder = AppFolder(QStringLiteral("Users/ALI"));
    RunQueryReportSql(QStringLiteral("satis.rpr"), QStringLiteral("SELECT KODU, ADI FROM SATIS ORDER BY SIRA"), 2, QStringLiteral("Satış Özeti"));
    const QString immediate = programFolder() + QStringLiteral("Users/ALI/SATIS.xlsx");
    EXPECT_EQ(user.openedFiles().last(), immediate);
    EXPECT_EQ(ReportTitleText, QStringLiteral("Satış Özeti"));
    // The xlsx file is a zip, and cell text may sit in the shared-strings part or inline in the
    // sheet, so both are searched for a known value.
    const std::optional<QByteArray> sheet = ZipMember(immediate, QStringLiteral("xl/worksheets/sheet1.xml"));
    ASSERT_TRUE(sheet.has_value());
    const std::optional<QByteArray> strings = ZipMember(immediate, QStringLiteral("xl/sharedStrings.xml"));
    const QByteArray texts = strings.value_or(QByteArray()) + *sheet;
    EXPECT_TRUE(texts.contains("Kahve")) << texts.left(400).toStdString();
    SetStationParam(QStringLiteral("Excel"), QStringLiteral("Excel Ciktisini Once Kaydedip Sonra Goster"), QStringLiteral("0"));
    // Kind 6 gives a Warning naming the FR3 design, still sets the title and leaves the busy state
    // off.
    RunQueryReportSql(QStringLiteral("SATIS.RPR"), QStringLiteral("SELECT KODU, ADI FROM SATIS"), 6, QStringLiteral("Başlık"));
    EXPECT_EQ(user.texts(MessageKind::Warning),
              (QStringList{QStringLiteral("SATIS.FR3: this output is not available in this program.")}));
    EXPECT_EQ(ReportTitleText, QStringLiteral("Başlık"));
    EXPECT_FALSE(user.busy());
}

TEST_F(ReportCatalogueTest, CommandsRunAndTemplatesEndingInSblRunOncePerRow)
{
    addSale(QStringLiteral("K1"), QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Çay"), 2, 10, 1);
    addSale(QStringLiteral("K2"), QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Kahve"), 1, 20, 2);
    // A statement that returns no rows just runs; the double-quoted literal still reaches the
    // database as a string, and no screen is shown.
    RunQueryReportSql(QStringLiteral("SIL.RPR"), QStringLiteral("UPDATE SATIS SET ADI = \"Su\" WHERE KODU = \"K2\""), 0, QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ADI FROM SATIS WHERE KODU = 'K2'")).toString(), QStringLiteral("Su"));
    EXPECT_TRUE(host.screens.isEmpty());

    // A template whose name ends in .SBL is filled and shown once per row, giving one screen each
    // for K1 and K2.
    writeTemplate(QStringLiteral("FIS.SBL"), {QStringLiteral("Fiş [KODU ]")});
    RunQueryReportSql(QStringLiteral("FIS.SBL"), QStringLiteral("SELECT KODU FROM SATIS ORDER BY SIRA"), 0, QString());
    ASSERT_EQ(host.screens.size(), 2);
    EXPECT_EQ(host.screens.at(0).value(0).trimmed(), QStringLiteral("Fiş K1"));
    EXPECT_EQ(host.screens.at(1).value(0).trimmed(), QStringLiteral("Fiş K2"));
}

class ReportVersionTest : public ReportCatalogueTest {
protected:
    // Writes the FTP password into Defaults.Ini and sets the host and user name parameters, so
    // version checks log in to the local test server.
    void SetUp() override
    {
        if (!server.ready())
            GTEST_SKIP() << "no FTP server could be started here (python3-pyftpdlib): " << server.error().toStdString();
        IniFile ini(programFile(QStringLiteral("Defaults.Ini")));
        ini.load();
        ini.setValue(QStringLiteral("FTP Params"), QStringLiteral("Password"), QStringLiteral("Zv4k8r"));
        ASSERT_TRUE(ini.save());
        SetParam(QStringLiteral("ftp params"), QStringLiteral("host"), server.host());
        SetParam(QStringLiteral("ftp params"), QStringLiteral("username"), QStringLiteral("zenvaro"));
    }

    // A missing file yields a marker, so a comparison fails with a readable value instead of an
    // empty array.
    QByteArray local(const QString& relative)
    {
        QFile file(programFile(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    FtpServer server{QStringLiteral("zenvaro"), QStringLiteral("Zv4k8r")};
};

TEST_F(ReportVersionTest, AnUnrecordedDesignCountsAsCurrentAndAnOldOneIsFetched)
{
    server.put(QStringLiteral("Zenvaro/Zenvaro/FR3/X.FR3"), "server design");
    writeReport(QStringLiteral("FR3/X.FR3"), {QStringLiteral("local design")});
    // With no version recorded, the local design counts as current: the call returns false,
    // records 1.0 and asks no question. With 0.9 recorded and the question confirmed, the server
    // copy replaces the local one and 1.0 is recorded. With automatic updates off, an old version
    // is not fetched.
    EXPECT_FALSE(EnsureReportVersion(QStringLiteral("X.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0")));
    EXPECT_EQ(GetParam(kVersions, QStringLiteral("X.FR3"), QString()), QStringLiteral("1.0"));
    EXPECT_TRUE(user.texts(MessageKind::Question).isEmpty());

    SetParam(kVersions, QStringLiteral("X.FR3"), QStringLiteral("0.9"));
    user.answerConfirm(true);
    EXPECT_TRUE(EnsureReportVersion(QStringLiteral("X.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0")));
    EXPECT_EQ(local(QStringLiteral("FR3/X.FR3")), QByteArray("server design"));
    EXPECT_EQ(GetParam(kVersions, QStringLiteral("X.FR3"), QString()), QStringLiteral("1.0"));

    automaticUpdate(false);
    SetParam(kVersions, QStringLiteral("X.FR3"), QStringLiteral("0.9"));
    EXPECT_FALSE(EnsureReportVersion(QStringLiteral("X.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0")));
}

TEST_F(ReportVersionTest, AVersionIsRecordedOnlyForAFileThatArrived)
{
    user.answerConfirm(true);
    // The server has no such file, so the call still returns true but records no version.
    EXPECT_TRUE(EnsureReportVersion(QStringLiteral("YOK.FR3"), QStringLiteral("FR3"), QStringLiteral("1.0")));
    EXPECT_EQ(GetParam(kVersions, QStringLiteral("YOK.FR3"), QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(ReportVersionTest, ANewQueryReportIsFetchedWithItsDesignInOneGo)
{
    // Running a new report with version 2.0 asks once for both its RPR file and its FR3 design,
    // listed with backslash paths. It downloads both, records 2.0 and then opens the dialog for
    // the report.
    server.put(QStringLiteral("Zenvaro/Zenvaro/RPR/YENI.RPR"), "SELECT * FROM SATIS\r\n0\r\n[KODU ]\r\n");
    server.put(QStringLiteral("Zenvaro/Zenvaro/FR3/YENI.FR3"), "design");
    automaticUpdate(false);
    QStringList opened;
    setQueryReportDialog([&](const QString& fileName) { opened << fileName; });
    user.answerConfirm(true);
    RunQueryReport(QStringLiteral("YENI.RPR"), QStringLiteral("2.0"));
    EXPECT_EQ(user.texts(MessageKind::Question),
              QStringList{QStringLiteral("ftp sitesinden dosyalar indirilecek. Emin misiniz?\nRPR\\YENI.RPR;FR3\\YENI.FR3")});
    EXPECT_EQ(local(QStringLiteral("FR3/YENI.FR3")), QByteArray("design"));
    EXPECT_EQ(GetParam(kVersions, QStringLiteral("YENI.RPR"), QString()), QStringLiteral("2.0"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("YENI.RPR")});
}

} // namespace
} // namespace kb::test
