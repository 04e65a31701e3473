// Pictures of the translation editors for a person to look at: written only
// when the environment variable KB_LANG_SCREENSHOTS names a folder.
#include "LangSentFixture.h"

#include "langsent/TFLangSentD.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>

namespace kb::test {
namespace {

// SetUp runs after the base constructor, so the setup database is built even when the test is
// skipped.
class LangSentScreenshotTest : public LangSentTest {
protected:
    void SetUp() override
    {
        folder_ = qEnvironmentVariable("KB_LANG_SCREENSHOTS");
        if (folder_.isEmpty())
            GTEST_SKIP() << "KB_LANG_SCREENSHOTS is not set";
        QDir().mkpath(folder_);
    }

    // The editor of the dialog in Language after "Tercüme et", saved as File.
    void shoot(const QString& language, const QString& file)
    {
        useLanguage(language);
        RoomDialog dialog;
        dialog.show();
        bool saved = false;
        // The handler runs on the next modal dialog, which is the editor that the Ctrl+Alt+L below
        // opens. It therefore runs inside keyClick.
        onNextModal([&](QDialog& modal) {
            // For Georgian this is TFLangSentD2, which the static_cast treats through its
            // TFLangSentD base.
            auto& editor = static_cast<langsent::TFLangSentD&>(modal);
            editor.resize(1100, 560);
            // "Tercüme et" fills the list with the dialog's texts before the picture is taken.
            editor.findChild<QAction*>(QStringLiteral("mnuTercumeEt"))->trigger();
            editor.listDataSet().first();
            // Lets the resized editor and its refilled list lay out and paint before grab.
            QApplication::processEvents();
            saved = editor.grab().save(QDir(folder_).filePath(file));
            // Closing the modal lets keyClick return, so saved can be checked.
            modal.done(0);
        });
        QTest::keyClick(&dialog, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(saved);
    }

    QString folder_;
};

TEST_F(LangSentScreenshotTest, TheEditorInGermanAndInGeorgian)
{
    addFormRow(QStringLiteral("FODASEC"), QStringLiteral("lblKat"), QStringLiteral("Kat No"), QStringLiteral("EN"),
               QStringLiteral("Floor"));
    // Gives every FODASEC sentence, here only lblKat's row, a German translation "Etage".
    sdm().DBSetup.execute(QStringLiteral("INSERT INTO LANGSENTD (LANGSENTID,LANGCODE,TRANSLATION,CTYPE) "
                                         "SELECT LANGSENTID,'de','Etage',0 FROM LANGSENT WHERE FORMNAME='FODASEC'"));
    shoot(QStringLiteral("de"), QStringLiteral("TFLangSentD-de.png"));
    shoot(QStringLiteral("EN"), QStringLiteral("TFLangSentD-en.png"));
    // Georgian opens the TFLangSentD2 editor, hence the different file name.
    shoot(QStringLiteral("ka"), QStringLiteral("TFLangSentD2-ka.png"));
}

} // namespace
} // namespace kb::test
