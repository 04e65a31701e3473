// The report picker of the data forms: designs of the form's folder shown or
// printed per selected row, and the file steps of the design panel.
#include "ReportFixture.h"

#include "banded/DefaultDesign.h"
#include "banded/FastReportRuns.h"
#include "banded/Fr3File.h"
#include "banded/TFFastReport3.h"
#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "data/Schema.h"
#include "forms/TFStdAdo.h"
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"
#include "grid/GridTableView.h"
#include "reportdesign/TFRPFSec.h"
#include "reports/ReportPickerFiles.h"
#include "reports/QueryReportRun.h"
#include "reports/ReportWindowsSetup.h"
#include "reports/TFRaporSec.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportHost.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kb::test {
namespace {

// What the report windows were asked to do.
class RecordingView : public banded::FastReportView {
public:
    // Records one preview or print call. sira is read from the frDB slot's dataset at the moment
    // of the call, so it shows which list row the picker had moved to.
    struct Run {
        QString design;
        QString sira;         // the list row's SIRA while it ran
        QString printer;
        bool dialog = false;
        bool printed = false;
    };
    // Preview and print append to runs, while design only notes the file name in designed, so the
    // two kinds of call are checked separately.
    void preview(banded::TFFastReport3& host) override { runs.push_back(record(host, false, false)); }
    void print(banded::TFFastReport3& host, bool withDialog) override { runs.push_back(record(host, true, withDialog)); }
    void design(banded::TFFastReport3& host) override { designed << QFileInfo(host.fileName).fileName(); }

    QList<Run> runs;
    QStringList designed;

private:
    static Run record(banded::TFFastReport3& host, bool printed, bool dialog)
    {
        // Reads the dataset in the host's frDB slot. With no dataset or no SIRA field, sira stays
        // empty.
        data::DataSet* main = host.data().slot(QStringLiteral("frDB"))->dataSet();
        const data::Field* sira = main ? main->findField(QStringLiteral("SIRA")) : nullptr;
        return {QFileInfo(host.fileName).fileName(), sira ? sira->asString() : QString(),
                host.printerName, dialog, printed};
    }
};

class ReportPickerTest : public ReportTest {
protected:
    // Installs the recording view before anything can open a report window and sets user level 7,
    // which is above the level 5 needed for the design panel. It then adds three sales K1 to K3
    // with SIRA 1 to 3 and saves two default designs into the FSATIS report folder. Every test
    // therefore starts with Fatura.FR3 and Liste.FR3.
    ReportPickerTest()
    {
        banded::setFastReportView(&view);
        sdm().UserLevel = 7;
        EnsureFrameworkTables();
        for (int i = 1; i <= 3; ++i)
            addSale(QStringLiteral("K%1").arg(i), QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Ürün %1").arg(i), i, i, 0);
        folder = reports::FormReportFolder(QStringLiteral("FSATIS"));
        banded::SaveDesignFile(banded::DefaultDesign(), folder + QStringLiteral("Fatura.FR3"));
        banded::SaveDesignFile(banded::DefaultDesign(), folder + QStringLiteral("Liste.FR3"));
        form.reset(forms::CreateTableForm(QStringLiteral("SATIS"), QString(), QStringLiteral("Satışlar")));
        form->show();
    }
    // Removes the view pointer so nothing reaches this fixture's view after it is destroyed.
    ~ReportPickerTest() override { banded::setFastReportView(nullptr); }

    // Builds a new picker on the fixture folder. It reads the form's list dataset and list view
    // for the focused and selected rows. The picker is shown so that clicks and visibility checks
    // work.
    std::unique_ptr<TFRaporSec> picker()
    {
        TFRaporSec::Sources sources;
        sources.folder = folder;
        sources.main = &form->listDataSet();
        sources.list = &form->listView();
        auto made = std::make_unique<TFRaporSec>(sources);
        made->show();
        return made;
    }

    RecordingView view;
    QString folder;
    std::unique_ptr<forms::TFStdDev> form;
};

TEST_F(ReportPickerTest, EachSelectedRowGetsItsOwnReport)
{
    auto dialog = picker();
    // Designs are listed by file name in name order.
    EXPECT_EQ(dialog->designs(), (QStringList{QStringLiteral("Fatura.FR3"), QStringLiteral("Liste.FR3")}));
    // A picture of the picker when KB_SHOT_DIR names a folder (to look at it).
    if (const QString shots = qEnvironmentVariable("KB_SHOT_DIR"); !shots.isEmpty())
        dialog->grab().save(QDir(shots).filePath(QStringLiteral("report-picker.png")));
    dialog->selectDesign(QStringLiteral("Liste.FR3"));

    // One row or none selected: the focused row.
    form->listDataSet().setRecNo(2);
    // Record 2 is focused and no row is selected, so exactly one preview runs, and its sira of 2
    // shows it ran on that row.
    QTest::mouseClick(dialog->btnEkran, Qt::LeftButton);
    ASSERT_EQ(view.runs.size(), 1);
    EXPECT_EQ(view.runs[0].design, QStringLiteral("Liste.FR3"));
    EXPECT_EQ(view.runs[0].sira, QStringLiteral("2"));
    EXPECT_FALSE(view.runs[0].printed);

    view.runs.clear();
    // With all three rows selected, one preview runs per row in list order, from SIRA 1 to SIRA 3.
    form->listView().selectAll();
    QTest::mouseClick(dialog->btnEkran, Qt::LeftButton);
    ASSERT_EQ(view.runs.size(), 3);
    EXPECT_EQ(view.runs[0].sira, QStringLiteral("1"));
    EXPECT_EQ(view.runs[2].sira, QStringLiteral("3"));
}

TEST_F(ReportPickerTest, PrintingGoesToThePrinterInTheBoxOrAsks)
{
    auto dialog = picker();
    // A printer name in the box prints straight to that printer without a dialog. An empty box
    // prints through the print dialog instead.
    dialog->PrinterBox->setCurrentText(QStringLiteral("Resepsiyon"));
    QTest::mouseClick(dialog->btnYazici, Qt::LeftButton);
    dialog->PrinterBox->setCurrentText(QString());
    QTest::mouseClick(dialog->btnYazici, Qt::LeftButton);
    ASSERT_EQ(view.runs.size(), 2);
    EXPECT_TRUE(view.runs[0].printed);
    EXPECT_EQ(view.runs[0].printer, QStringLiteral("Resepsiyon"));
    EXPECT_FALSE(view.runs[0].dialog);
    EXPECT_TRUE(view.runs[1].dialog);

    // Kept for this station: the next picker starts with it.
    dialog->PrinterBox->setCurrentText(QStringLiteral("Resepsiyon"));
    // btnSabitle keeps the box text for this station, and a freshly created picker reads it back.
    QTest::mouseClick(dialog->btnSabitle, Qt::LeftButton);
    EXPECT_EQ(picker()->PrinterBox->currentText(), QStringLiteral("Resepsiyon"));
}

TEST_F(ReportPickerTest, WithNoDesignSelectedNothingRuns)
{
    // Emptying the folder leaves no design to select, so both buttons must do nothing.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    auto dialog = picker();
    QTest::mouseClick(dialog->btnEkran, Qt::LeftButton);
    QTest::mouseClick(dialog->btnYazici, Qt::LeftButton);
    EXPECT_TRUE(view.runs.isEmpty());
}

TEST_F(ReportPickerTest, DesignsAreCopiedRenamedAndDeletedIntoTheBin)
{
    auto dialog = picker();
    dialog->selectDesign(QStringLiteral("Fatura.FR3"));
    // Each copy of Fatura.FR3 gets the next number, first Kopya 1 and then Kopya 2, and the list
    // is reread after each step.
    QTest::mouseClick(dialog->btnKopyala, Qt::LeftButton);
    dialog->selectDesign(QStringLiteral("Fatura.FR3"));
    QTest::mouseClick(dialog->btnKopyala, Qt::LeftButton);
    EXPECT_EQ(dialog->designs(), (QStringList{QStringLiteral("Fatura Kopya 1.FR3"), QStringLiteral("Fatura Kopya 2.FR3"),
                                              QStringLiteral("Fatura.FR3"), QStringLiteral("Liste.FR3")}));

    dialog->selectDesign(QStringLiteral("Fatura Kopya 2.FR3"));
    // A new name with a path part is refused with exactly one error and no file appears outside
    // the folder. A plain name is accepted and gets the .FR3 extension.
    user.answerText(QStringLiteral("../Disari"));
    QTest::mouseClick(dialog->btnAdDegistir, Qt::LeftButton);
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 1) << user.texts().join(u'|').toStdString();
    user.answerText(QStringLiteral("Oda"));
    QTest::mouseClick(dialog->btnAdDegistir, Qt::LeftButton);
    EXPECT_TRUE(dialog->designs().contains(QStringLiteral("Oda.FR3")));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).absoluteFilePath(QStringLiteral("../Disari.FR3"))));

    dialog->selectDesign(QStringLiteral("Oda.FR3"));
    // Answering No keeps the design. Answering Yes removes it from the list and moves it into the
    // SIL subfolder with a Sil-1 suffix.
    user.answerYesNoCancel(YesNoCancel::No);
    QTest::mouseClick(dialog->btnSil, Qt::LeftButton);
    EXPECT_TRUE(dialog->designs().contains(QStringLiteral("Oda.FR3")));
    user.answerYesNoCancel(YesNoCancel::Yes);
    QTest::mouseClick(dialog->btnSil, Qt::LeftButton);
    EXPECT_FALSE(dialog->designs().contains(QStringLiteral("Oda.FR3")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("SIL/Oda.FR3 Sil-1")));
}

TEST_F(ReportPickerTest, BelowLevelFiveTheDesignPanelIsHidden)
{
    // Each level change needs a new picker, because the panel's visibility is checked on a fresh
    // one. Level 4 hides the panel and level 5 shows it.
    sdm().UserLevel = 4;
    EXPECT_FALSE(picker()->DesignPanel->isVisible());
    sdm().UserLevel = 5;
    EXPECT_TRUE(picker()->DesignPanel->isVisible());
}

TEST_F(ReportPickerTest, ANewDesignStartsFromTheDefaultOneInTheDesigner)
{
    auto dialog = picker();
    // The answered name becomes Yeni.FR3, which is listed in the folder and opened in the designer
    // immediately.
    user.answerText(QStringLiteral("Yeni"));
    QTest::mouseClick(dialog->btnYeni, Qt::LeftButton);
    EXPECT_EQ(view.designed, QStringList{QStringLiteral("Yeni.FR3")});
    EXPECT_TRUE(dialog->designs().contains(QStringLiteral("Yeni.FR3")));
}

// Changing a design from the picker asks the design password, as every other way to the designer does.
TEST_F(ReportPickerTest, DesigningAnExistingDesignAsksTheDesignPassword)
{
    // The design password is 4321 here. The answer 1111 gets the error text and no designer call,
    // and then 4321 opens Fatura.FR3.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("FR Rapor Tasarım"), QStringLiteral("4321"));
    auto dialog = picker();
    dialog->selectDesign(QStringLiteral("Fatura.FR3"));
    user.answerText(QStringLiteral("1111"));
    QTest::mouseClick(dialog->btnTasarla, Qt::LeftButton);
    EXPECT_TRUE(view.designed.isEmpty());
    EXPECT_TRUE(user.texts(MessageKind::Error).contains(QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.")))
        << user.texts().join(u'|').toStdString();
    user.answerText(QStringLiteral("4321"));
    QTest::mouseClick(dialog->btnTasarla, Qt::LeftButton);
    EXPECT_EQ(view.designed, QStringList{QStringLiteral("Fatura.FR3")});
}

TEST_F(ReportPickerTest, TheFormsPrintActionOpensThePickerOnItsFolder)
{
    // The recording view is set again after InstallReportWindows so that report runs still reach
    // it.
    InstallReportWindows();
    banded::setFastReportView(&view);
    QStringList listed;
    // The picker opens modally and blocks inside trigger(), so this zero-delay timer runs inside
    // its event loop. The timer notes the listed designs, previews once and closes the dialog.
    QTimer::singleShot(0, qApp, [&listed] {
        if (auto* shown = qobject_cast<TFRaporSec*>(QApplication::activeModalWidget())) {
            listed = shown->designs();
            QTest::mouseClick(shown->btnEkran, Qt::LeftButton);
            shown->reject();
        }
    });
    // The object name selects the report folder FSATIS, where the fixture saved its designs.
    form->setObjectName(QStringLiteral("FSATIS"));
    form->action(QStringLiteral("AYazdir"))->trigger();
    // Clears the text report host so the next test starts without one.
    setTextReportHost(nullptr);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Fatura.FR3"), QStringLiteral("Liste.FR3")}));
    EXPECT_EQ(view.runs.size(), 1);
}

// The classic grid form's record print: the print forms listed in its file,
// the chosen one run over the list; cancelling runs nothing.
TEST_F(ReportPickerTest, TheClassicFormPrintsItsRecordOnTheChosenPrintForm)
{
    InstallReportWindows();
    banded::setFastReportView(&view);
    // Kart.FR3 goes into the program's FR3 folder. The Rpf list names Fatura, then an empty line,
    // then Kart, yet the chooser lists only Fatura and Kart, so empty lines are skipped.
    QDir().mkpath(programFolder() + QStringLiteral("FR3"));
    banded::SaveDesignFile(banded::DefaultDesign(), programFolder() + QStringLiteral("FR3/Kart.FR3"));
    ASSERT_TRUE(reports::WriteTextLines(AppFolder(QStringLiteral("Rpf")) + QStringLiteral("FSATISADO.TXT"),
                                        {QStringLiteral("Fatura"), QString(), QStringLiteral("Kart")}));
    // The classic form is set up by hand: connection, table and order, then FormCreate. The list
    // is then moved to SIRA 2 before printing.
    forms::TFStdAdo classic;
    classic.setObjectName(QStringLiteral("FSATISADO"));
    classic.setWindowTitle(QStringLiteral("Satışlar"));
    classic.listDataSet().setConnection(&sdm().DB);
    classic.listDataSet().eTableName = QStringLiteral("SATIS");
    classic.listDataSet().eOrder = QStringLiteral("SIRA");
    classic.FormCreate();
    classic.show();
    ASSERT_TRUE(classic.listDataSet().locate(QStringLiteral("SIRA"), {2}));

    // Queues a step for the modal chooser. The step records every listed name, selects the named
    // choice if it is present, and presses the button found by its object name.
    const auto chooseAndPress = [](const char* choice, const char* button, QStringList& listed) {
        QTimer::singleShot(0, qApp, [choice, button, &listed] {
            auto* chooser = qobject_cast<reports::TFRPFSec*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            for (int row = 0; row < chooser->LBForms->count(); ++row)
                listed << chooser->LBForms->item(row)->text();
            const QList<QListWidgetItem*> found = chooser->LBForms->findItems(QString::fromLatin1(choice), Qt::MatchExactly);
            if (!found.isEmpty())
                chooser->LBForms->setCurrentItem(found.first());
            QTest::mouseClick(chooser->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        });
    };
    QStringList listed;
    // Cancelling with btnVazgec after choosing Kart still fills the list but runs no report.
    chooseAndPress("Kart", "btnVazgec", listed);
    classic.action(QStringLiteral("AYazdir"))->trigger();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Fatura"), QStringLiteral("Kart")}));
    EXPECT_TRUE(view.runs.isEmpty());

    listed.clear();
    // btnHazirla runs Kart.FR3 once, on the located row with SIRA 2.
    chooseAndPress("Kart", "btnHazirla", listed);
    classic.action(QStringLiteral("AYazdir"))->trigger();
    setTextReportHost(nullptr);
    ASSERT_EQ(view.runs.size(), 1) << user.texts().join(u'|').toStdString();
    EXPECT_EQ(view.runs[0].design, QStringLiteral("Kart.FR3"));
    EXPECT_EQ(view.runs[0].sira, QStringLiteral("2"));
}

// The outputs of query reports that the banded reports give: the automatic
// layout on screen, and the rows as an XML rowset.
TEST_F(ReportPickerTest, QueryReportKindsReachTheBandedReportsAndTheXmlFile)
{
    InstallReportWindows();
    banded::setFastReportView(&view);
    // The template in Tsr gives the report its title and band, while the SQL is passed separately.
    writeTemplate(QStringLiteral("SATIS.RPR"), {QStringLiteral("Satışlar"), QStringLiteral("{[KODU ]  [ADI    ]}")});
    // Output kind 1 is the automatic layout, which reaches the view as a preview rather than a
    // print.
    RunQueryReportSql(QStringLiteral("SATIS.RPR"), QStringLiteral("SELECT KODU, ADI FROM SATIS ORDER BY SIRA"), 1, QString());
    ASSERT_EQ(view.runs.size(), 1) << user.texts().join(u'|').toStdString();
    EXPECT_FALSE(view.runs[0].printed);

    // Kind 5 writes XMLDosya.XML into the program folder. Each row becomes a z:row element with
    // its fields as attributes, and a schema names the fields.
    RunQueryReportSql(QStringLiteral("SATIS.RPR"), QStringLiteral("SELECT KODU, ADI FROM SATIS ORDER BY SIRA"), 5, QString());
    QFile xml(programFolder() + QStringLiteral("XMLDosya.XML"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly)) << user.texts().join(u'|').toStdString();
    const QString text = QString::fromUtf8(xml.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("<z:row KODU=\"K1\" ADI=\"Ürün 1\"/>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("s:AttributeType name=\"KODU\""))) << text.toStdString();
    setTextReportHost(nullptr);
}

} // namespace
} // namespace kb::test
