// The ways into the designer: the data form's action, a query report file.
#include "DesignerFixture.h"

#include "data/ParameterStore.h"
#include "data/TDDSet.h"
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"
#include "program/ProgramHooks.h"
#include "reportdesign/ReportDesigner.h"
#include "reportdesign/TFRaporTas.h"
#include "reports/TemplateFiles.h"

#include <QAction>
#include <QDir>

namespace kb::test {
namespace {

using reports::TFRaporTas;

// Installing the program and designer hooks lets the form action and the file opener reach the
// designer window.
class EntryPointsTest : public DesignerTest {
protected:
    EntryPointsTest()
    {
        InstallProgramHooks();
        reports::InstallReportDesigner();
    }

    // What the designer held and said while it was open; closes it.
    struct Seen {
        bool opened = false;
        QStringList memo;
        bool flag = false;
        bool traced = false;
    };
    // Dialogs other than the designer are ignored and seen keeps its defaults. For the designer,
    // the memo, the open flag and the trace state are read before the close question is answered
    // yes.
    void closeNextDesigner(Seen& seen)
    {
        onNextModal([this, &seen](QDialog& dialog) {
            auto* window = qobject_cast<TFRaporTas*>(&dialog);
            if (!window)
                return;
            seen = {true, window->memoLines(), reports::ReportDesignerOpen(), sdm().SqlTraceOn};
            user.answerConfirm(true);
            window->close();
        });
    }
};

// A wrong design password keeps the designer shut. The right one opens it on the form's list SQL
// as a single line, with the open flag and tracing set only while it is shown.
TEST_F(EntryPointsTest, TheDataFormOpensTheDesignerOnItsSqlAfterThePassword)
{
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Rapor Tasarıma Giriş Şifresi"), QStringLiteral("RAPOR"));
    std::unique_ptr<forms::TFStdDev> form(forms::CreateTableForm(QStringLiteral("SATIS"), QString(), QStringLiteral("Satışlar")));
    form->show();
    Seen seen;
    closeNextDesigner(seen);
    user.answerText(QStringLiteral("YANLIS"));
    form->action(QStringLiteral("ARaporlama"))->trigger();
    EXPECT_FALSE(seen.opened);

    closeNextDesigner(seen);
    user.answerText(QStringLiteral("RAPOR"));
    form->action(QStringLiteral("ARaporlama"))->trigger();
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.memo, QStringList{form->listDataSet().commandText()});
    EXPECT_TRUE(seen.memo.first().contains(QStringLiteral("SATIS")));
    EXPECT_TRUE(seen.flag);
    EXPECT_TRUE(seen.traced);
    EXPECT_FALSE(reports::ReportDesignerOpen());
    EXPECT_FALSE(sdm().SqlTraceOn);
}

TEST_F(EntryPointsTest, AQueryReportFileOpensInTheDesigner)
{
    const QStringList report{QStringLiteral("SELECT * FROM SATIS"), QStringLiteral("0"), QStringLiteral("{[KODU]}")};
    QDir().mkpath(programFile(QStringLiteral("RPR")));
    ASSERT_TRUE(reports::WriteTextLines(programFile(QStringLiteral("RPR/SATIS.RPR")), report));
    Seen seen;
    closeNextDesigner(seen);
    // The bare file name is looked up under RPR. A missing file gives one error and no designer.
    reports::OpenReportDesignerOnFile(QStringLiteral("SATIS.RPR"));
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.memo, report);

    Seen missing;
    closeNextDesigner(missing);
    reports::OpenReportDesignerOnFile(QStringLiteral("YOK.RPR"));
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(user.texts(MessageKind::Error).size(), 1);
}

// Both close() and reject() ask first, and a no keeps the window shown.
TEST_F(EntryPointsTest, ClosingAsksAndEscapeAsksToo)
{
    TFRaporTas& window = designer({QStringLiteral("SELECT 1")});
    user.answerConfirm(false);
    window.close();
    EXPECT_TRUE(window.isVisible());
    user.answerConfirm(false);
    window.reject();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(user.texts(), QStringList(2, QStringLiteral("Kapatılınca Kaydetmediğiniz Değişiklikler Kaybolacaktır  ; Emin misiniz ?")));
}

} // namespace
} // namespace kb::test
