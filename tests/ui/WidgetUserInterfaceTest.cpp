/*
 * Checks how the confirmation dialog sizes itself and which buttons it shows, and where
 * WidgetUserInterface writes status text. Every test gets its QApplication through application(),
 * which creates one on first use. The dialog tests only construct forms. The status test builds a
 * real main window and swaps its status bar between the two cases.
 */
#include "ui/TFConfirmMsgForm.h"
#include "ui/WidgetUserInterface.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace kb;

namespace {

// Builds the QApplication once and returns the same one on later calls. argc and argv are static
// because QApplication keeps referring to them for its whole life, so locals would dangle.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

TEST(TFConfirmMsgForm, GrowsThirtyPixelsPerWholeFiftyCharacters)
{
    application();
    const struct {
        int length;
        int growth;
    } cases[] = {{0, 0}, {49, 0}, {50, 30}, {120, 60}, {150, 90}};
    for (const auto& c : cases) {
        TFConfirmMsgForm form(QString(c.length, QLatin1Char('x')), false);
        EXPECT_EQ(form.height() - TFConfirmMsgForm::kDesignedHeight, c.growth) << c.length;
    }
}

TEST(TFConfirmMsgForm, InformationHidesTheNoButton)
{
    application();
    // The second constructor argument selects a question. False gives an information box with only
    // the post button.
    TFConfirmMsgForm info(QStringLiteral("Kayıt edildi"), false);
    TFConfirmMsgForm question(QStringLiteral("Silinsin mi ?"), true);
    EXPECT_TRUE(info.btnNo->isHidden());
    EXPECT_FALSE(question.btnNo->isHidden());
    EXPECT_EQ(question.BtnPost->text(), QStringLiteral("&Evet"));
    EXPECT_EQ(question.btnNo->text(), QStringLiteral("&Hayır"));
    EXPECT_TRUE(question.BtnPost->isDefault());
}

TEST(WidgetUserInterface, StatusTextGoesOnlyToABarNamedSB)
{
    application();
    WidgetUserInterface widgets;
    QMainWindow window;
    auto* other = new QStatusBar(&window);
    other->setObjectName(QStringLiteral("StatusBar1"));
    window.setStatusBar(other);
    window.show();
    // The only bar present is named StatusBar1, so the text must land nowhere.
    widgets.setStatusText(QStringLiteral("görünmez"), 0);
    EXPECT_EQ(other->currentMessage(), QString());

    auto* sb = new QStatusBar(&window);
    sb->setObjectName(QStringLiteral("SB"));
    auto* panel0 = new QLabel(sb);
    auto* panel1 = new QLabel(sb);
    sb->addWidget(panel0);
    sb->addWidget(panel1);
    window.setStatusBar(sb);
    // Index 1 selects the second label added to the bar named SB, and the first label must stay
    // empty.
    widgets.setStatusText(QStringLiteral("bir"), 1);
    EXPECT_EQ(panel1->text(), QStringLiteral("bir"));
    EXPECT_EQ(panel0->text(), QString());
}

} // namespace
