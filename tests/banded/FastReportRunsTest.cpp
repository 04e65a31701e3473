/*
 * Tests RunFastReport, RunFastReportSet and DesignQueryReport from start to finish. Designs are
 * saved under FR3 in the program folder. The global view is replaced by RecordingView, which logs
 * each ask, preview, print and design call. It also exports the previewed report to a PDF for text
 * checks. The fixture sets user level 5, sets the ftp parameter to 0, and inserts two orders with
 * one line each. Answers to questions and passwords come from the user fixture. Checks look at the
 * messages shown, the files created and the logged calls.
 */
#include "BandedFixture.h"

#include "banded/FastReportRuns.h"
#include "banded/Fr3File.h"
#include "data/ParameterStore.h"
#include "reports/ReportTexts.h"
#include "reports/TextReportError.h"

#include <QDir>
#include <QFileInfo>

namespace kb::test {
namespace {

using namespace banded;

class RecordingView : public FastReportView {
public:
    explicit RecordingView(QString pdf) : pdf(std::move(pdf)) {}
    // Returns whatever answer the test set beforehand.
    ReportQuestion askRun() override
    {
        calls << QStringLiteral("ask");
        return answer;
    }
    void preview(TFFastReport3& host) override
    {
        calls << QStringLiteral("preview");
        host.exportTo(ExportFormat::Pdf, pdf);
        // The Kosullar text is read at preview time, after the runner filled in the report
        // context. findObject is checked first because a design may lack that memo.
        texts = {host.fr.findObject(QStringLiteral("Kosullar")) ? host.fr.findObject(QStringLiteral("Kosullar"))->text : QString()};
    }
    // withDialog is logged through arg, so true appears as 1.
    void print(TFFastReport3&, bool withDialog) override { calls << QStringLiteral("print %1").arg(withDialog); }
    void design(TFFastReport3& host) override { calls << QStringLiteral("design ") + QFileInfo(host.fileName).fileName(); }
    bool filterDialogOpen() override { return filterOpen; }

    QString pdf;
    ReportQuestion answer = ReportQuestion::Show;
    bool filterOpen = false;
    QStringList calls;
    QStringList texts;
};

class FastReportRunsTest : public BandedTest {
protected:
    FastReportRunsTest()
    {
        // The view is registered here and unregistered in the destructor, so no later test reaches
        // this object after it is gone.
        setFastReportView(&view);
        // Level 5 runs straight to preview; the question test shows that level 6 asks.
        sdm().UserLevel = 5;
        SetParam(QStringLiteral("ftp"), QStringLiteral("Raporlari Otomatik ftp sitesinden guncelle"), QStringLiteral("0"));
        for (int no = 1; no <= 2; ++no) {
            addOrder(no, QStringLiteral("A"), QStringLiteral("Müşteri%1").arg(no), no);
            addLine(no, QStringLiteral("Ürün%1").arg(no), no, 1);
        }
    }
    ~FastReportRunsTest() override { setFastReportView(nullptr); }

    // A design over the orders with the detail bands named, saved as FR3/Name.
    void writeDesign(const QString& name, const QList<ReportVariable>& variables, const QStringList& detailSlots)
    {
        ReportDesign design;
        DesignPage page;
        page.name = QStringLiteral("Page1");
        Band master = band(BandKind::MasterData, QStringLiteral("MasterData1"), 0, 20, QStringLiteral("frDB"));
        master.objects << memo(QStringLiteral("Ad"), QStringLiteral("[frDB.\"MUSTERI\"]"));
        page.bands << master;
        for (const QString& slot : detailSlots) {
            Band detail = band(BandKind::DetailData, QStringLiteral("Detail") + slot, 20, 18, slot);
            detail.objects << memo(QStringLiteral("U") + slot, QStringLiteral("%1: [%1.\"URUN\"]").arg(slot), 40, 300);
            page.bands << detail;
        }
        Band title = band(BandKind::ReportTitle, QStringLiteral("ReportTitle1"), -20, 20);
        title.objects << memo(QStringLiteral("Kosullar"), QString(), 0, 400);
        page.bands << title;
        design.pages << page;
        design.variables = variables;
        // The FR3 folder may not exist yet, so it is created before saving.
        QDir(dir.path()).mkpath(QStringLiteral("FR3"));
        SaveDesignFile(design, programFile(QStringLiteral("FR3/") + name));
    }

    // Each call opens a new dataset; queries_ keeps all of them alive.
    data::TDDSet& orders() { return query(QStringLiteral("SELECT * FROM SIPARIS ORDER BY NO")); }

    RecordingView view{file(QStringLiteral("run.pdf"))};
};

TEST_F(FastReportRunsTest, AMissingDesignIsOfferedAndCreatedFromTheDefaultOne)
{
    // Declining the offer creates no file and calls nothing on the view.
    user.answerConfirm(false);
    RunFastReport(QStringLiteral("YENI.FR3"), &orders());
    EXPECT_EQ(user.texts(MessageKind::Question), QStringList{QStringLiteral("FR3 dizaynı bulunmadı; şimdi siz oluşturmak ister misiniz ? ")});
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("FR3/YENI.FR3"))));
    EXPECT_TRUE(view.calls.isEmpty());

    user.answerConfirm(true);
    RunFastReport(QStringLiteral("YENI.FR3"), &orders());
    EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("FR3/YENI.FR3"))));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")});
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("design YENI.FR3")});

    // The set runner creates it without asking and opens the designer.
    view.calls.clear();
    // The set runner takes six dataset slots; only the first is given. No new question is asked,
    // so the total stays at two.
    RunFastReportSet(QStringLiteral("Etiket.FR3"), {&orders(), nullptr, nullptr, nullptr, nullptr, nullptr}, false);
    EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("FR3/Etiket.FR3"))));
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("design Etiket.FR3")});
    EXPECT_EQ(user.texts(MessageKind::Question).size(), 2);
}

TEST_F(FastReportRunsTest, ADetailWithoutMasterFieldsIsAnnouncedAndRunsUnfiltered)
{
    writeDesign(QStringLiteral("DETAY.FR3"),
                {{QStringLiteral("SQLD"), QStringLiteral("'SELECT * FROM SATIR ORDER BY SIPNO'")}, {QStringLiteral("DFIELD"), QStringLiteral("'SIPNO'")}},
                {QStringLiteral("frDB2")});
    RunFastReport(QStringLiteral("DETAY.FR3"), &orders());
    // DFIELD without MFIELD is announced, and the detail then runs unfiltered. Each of the two
    // master rows lists both lines, so each product appears twice.
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?")});
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("preview")});
    const QString text = pdfText(view.pdf);
    EXPECT_EQ(text.count(QStringLiteral("frDB2: Ürün1")), 2) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("frDB2: Ürün2")), 2);
}

TEST_F(FastReportRunsTest, TwoDetailQueriesFollowTheMasterByTheSameKeys)
{
    writeDesign(QStringLiteral("IKI.FR3"),
                {{QStringLiteral("SQLD"), QStringLiteral("'SELECT * FROM SATIR'")},
                 {QStringLiteral("SQLD2"), QStringLiteral("'SELECT SIPNO, URUN + ''!'' AS URUN FROM SATIR'")},
                 {QStringLiteral("MFIELD"), QStringLiteral("'NO'")},
                 {QStringLiteral("DFIELD"), QStringLiteral("'SIPNO'")}},
                {QStringLiteral("frDB2"), QStringLiteral("frDB3")});
    // The conditions text reaches the Kosullar memo, and the runner clears the global afterwards.
    ReportConditionsText = QStringLiteral(" Koşullar : NO: 1 .. 2, ");
    RunFastReport(QStringLiteral("IKI.FR3"), &orders());
    EXPECT_TRUE(user.texts(MessageKind::Info).isEmpty());
    EXPECT_EQ(view.texts, QStringList{QStringLiteral(" Koşullar : NO: 1 .. 2, ")});
    EXPECT_TRUE(ReportConditionsText.isEmpty());
    const QString text = pdfText(view.pdf);
    QStringList order = {QStringLiteral("Müşteri1"), QStringLiteral("frDB2: Ürün1"), QStringLiteral("frDB3: Ürün1!"),
                         QStringLiteral("Müşteri2"), QStringLiteral("frDB2: Ürün2"), QStringLiteral("frDB3: Ürün2!")};
    qsizetype at = 0;
    for (const QString& expected : order) {
        const qsizetype found = text.indexOf(expected, at);
        ASSERT_GE(found, 0) << expected.toStdString() << " in\n" << text.toStdString();
        at = found;
    }
    // With MFIELD and DFIELD set, each master row shows only its own line from frDB2.
    EXPECT_EQ(text.count(QStringLiteral("frDB2:")), 2);
}

TEST_F(FastReportRunsTest, TheQuestionIsForLevelSixUnlessTheFilterDialogIsOpen)
{
    writeDesign(QStringLiteral("SORU.FR3"), {}, {});
    struct Case {
        int level;
        bool filterOpen;
        ReportQuestion answer;
        QStringList calls;
    };
    // Level 5 previews without asking. Level 6 asks unless the filter dialog is open, and Cancel
    // then stops. A Print answer still leads to preview here. Design at level 7 opens the
    // designer.
    const Case cases[] = {
        {5, false, ReportQuestion::Cancel, {QStringLiteral("preview")}},
        {6, true, ReportQuestion::Cancel, {QStringLiteral("preview")}},
        {6, false, ReportQuestion::Cancel, {QStringLiteral("ask")}},
        {6, false, ReportQuestion::Print, {QStringLiteral("ask"), QStringLiteral("preview")}},
        {7, false, ReportQuestion::Design, {QStringLiteral("ask"), QStringLiteral("design SORU.FR3")}},
    };
    for (const Case& c : cases) {
        sdm().UserLevel = c.level;
        view.filterOpen = c.filterOpen;
        view.answer = c.answer;
        view.calls.clear();
        RunFastReport(QStringLiteral("SORU.FR3"), &orders());
        EXPECT_EQ(view.calls, c.calls) << c.level;
    }

    // Designing asks the design password; a wrong one refuses.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("FR Rapor Tasarım"), QStringLiteral("4321"));
    user.answerText(QStringLiteral("1111"));
    view.calls.clear();
    try {
        RunFastReport(QStringLiteral("SORU.FR3"), &orders());
        ADD_FAILURE() << "no refusal";
    } catch (const reports::TextReportError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."));
    }
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("ask")});

    // The set runner marks Print for printing; printing directly asks nothing.
    view.answer = ReportQuestion::Print;
    view.calls.clear();
    ReportTitleText = QStringLiteral("Liste");
    // Without the flag the runner asks and then prints on the Print answer; with it, the runner
    // prints without asking. Both print calls pass 1. ReportTitleText is left as it was and
    // cleared afterwards so it does not reach later tests.
    RunFastReportSet(QStringLiteral("SORU.FR3"), {&orders(), nullptr, nullptr, nullptr, nullptr, nullptr}, false);
    RunFastReportSet(QStringLiteral("SORU.FR3"), {&orders(), nullptr, nullptr, nullptr, nullptr, nullptr}, true);
    EXPECT_EQ(view.calls, (QStringList{QStringLiteral("ask"), QStringLiteral("print 1"), QStringLiteral("print 1")}));
    EXPECT_EQ(ReportTitleText, QStringLiteral("Liste"));
    ReportTitleText.clear();
}

TEST_F(FastReportRunsTest, DesigningAQueryReportCreatesItsDesignAndOpensTheDesigner)
{
    // The query goes into sdm().q's command text but the dataset stays closed. The design is named
    // after the report with the FR3 extension.
    DesignQueryReport(QStringLiteral("Satis.rpr"), QStringLiteral("SELECT * FROM SIPARIS"));
    EXPECT_EQ(sdm().q.commandText(), QStringLiteral("SELECT * FROM SIPARIS"));
    EXPECT_FALSE(sdm().q.active());
    EXPECT_TRUE(QFileInfo::exists(programFile(QStringLiteral("FR3/Satis.FR3"))));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Dizayn Dosyası Yaratıldı ; Rapor İçin FSDM.q tablosunu kullanınız...")});
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("design Satis.FR3")});

    // An existing design is opened as it is, with its detail query set up.
    writeDesign(QStringLiteral("Satis.FR3"), {{QStringLiteral("SQLD"), QStringLiteral("'SELECT * FROM SATIR'")}}, {QStringLiteral("frDB2")});
    view.calls.clear();
    user.clear();
    DesignQueryReport(QStringLiteral("Satis.rpr"), QStringLiteral("SELECT * FROM SIPARIS"));
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("design Satis.FR3")});
    EXPECT_EQ(user.texts(MessageKind::Info),
              (QStringList{QStringLiteral("Detay SQL İçin Master Field Tanımlayınız : MFIELD ?"),
                           QStringLiteral("Detay SQL İçin Detay Field Tanımlayınız  : DFIELD ?")}));
}

TEST_F(FastReportRunsTest, TheSetRunnerUsesTheHostThatExists)
{
    writeDesign(QStringLiteral("SET.FR3"), {}, {QStringLiteral("frDB2")});
    TFFastReport3 picker;
    // The picker host, made first, binds SATIR to slot 2. The set runner uses that existing host,
    // and with no key fields each product shows under both orders.
    picker.bind(2, &query(QStringLiteral("SELECT * FROM SATIR")));
    RunFastReportSet(QStringLiteral("SET.FR3"), {&orders(), nullptr, nullptr, nullptr, nullptr, nullptr}, false);
    EXPECT_EQ(view.calls, QStringList{QStringLiteral("preview")});
    const QString text = pdfText(view.pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Müşteri2"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("frDB2: Ürün1")), 2);
    {
        TFFastReport3 another;
        // current() points to the newest live host and goes back to picker once another is
        // destroyed.
        EXPECT_EQ(TFFastReport3::current(), &another);
    }
    EXPECT_EQ(TFFastReport3::current(), &picker);
}

TEST_F(FastReportRunsTest, ADamagedDesignIsShownAndNothingRuns)
{
    QDir(dir.path()).mkpath(QStringLiteral("FR3"));
    QFile damaged(programFile(QStringLiteral("FR3/BOZUK.FR3")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("<TfrxReport><TfrxReportPage Name=\"Page1\">");
    damaged.close();
    RunFastReport(QStringLiteral("BOZUK.FR3"), &orders());
    EXPECT_TRUE(view.calls.isEmpty());
    ASSERT_EQ(user.texts(MessageKind::Error).size(), 1);
    EXPECT_TRUE(user.texts(MessageKind::Error).first().startsWith(programFile(QStringLiteral("FR3/BOZUK.FR3")) + QStringLiteral(": line 1")))
        << user.texts(MessageKind::Error).first().toStdString();
}

} // namespace
} // namespace kb::test
