// The print form chooser of the classic grid form's record print.
#include "DesignerFixture.h"

#include "data/ParameterStore.h"
#include "reportdesign/TFRPFSec.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace kb::test {
namespace {

using reports::TFRPFSec;

// Each button gets a fresh chooser with the same two forms, and the dialog's result must match the
// constant for that button. Row 1 of the list is "Makbuz", and it has to be readable from
// selectedForm() before either button closes the dialog.
TEST_F(DesignerTest, ThePrintFormChooserEndsWithElevenOrTen)
{
    const QStringList forms{QStringLiteral("Fatura"), QStringLiteral("Makbuz")};
    struct Case {
        const char* button;
        int result;
    };
    for (const Case c : {Case{"btnHazirla", TFRPFSec::PrepareResult}, Case{"btnVazgec", TFRPFSec::CancelResult}}) {
        SCOPED_TRACE(c.button);
        TFRPFSec chooser(forms, programFile(QStringLiteral("Rpf/FORMLAR.TXT")));
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Formu Seçiniz"));
        QString chosen;
        // exec() blocks until a button ends the dialog, so the selection and the click are queued
        // before it and run once the dialog is shown.
        onNextModal([&](QDialog& dialog) {
            auto& opened = static_cast<TFRPFSec&>(dialog);
            opened.LBForms->setCurrentRow(1);
            // chosen stays empty unless the list holds the focus, so this also checks that the
            // list, not a button, has the focus in the open dialog.
            chosen = opened.focusWidget() == opened.LBForms ? opened.selectedForm() : QString();
            QTest::mouseClick(opened.findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
        });
        EXPECT_EQ(chooser.exec(), c.result);
        EXPECT_EQ(chosen, QStringLiteral("Makbuz"));
    }
}

TEST_F(DesignerTest, ANewPrintFormNeedsTheSystemPassword)
{
    // The new-form button checks the answer against this system password. The first answer does
    // not match, so nothing opens. The second matches and opens the list file given to the
    // chooser.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("GIZLI"));
    const QString listFile = programFile(QStringLiteral("Rpf/FORMLAR.TXT"));
    TFRPFSec chooser({QStringLiteral("Fatura")}, listFile);
    // show() instead of exec(): the clicks are sent directly, and no modal loop has to be entered.
    chooser.show();
    user.answerText(QStringLiteral("YANLIS"));
    QTest::mouseClick(chooser.btnYeni, Qt::LeftButton);
    EXPECT_TRUE(user.openedFiles().isEmpty());
    user.answerText(QStringLiteral("GIZLI"));
    QTest::mouseClick(chooser.btnYeni, Qt::LeftButton);
    EXPECT_EQ(user.openedFiles(), QStringList{listFile});
}

} // namespace
} // namespace kb::test
