// The subsystems put together: a standard form takes its rights from the
// rights tables and its captions from the sentence store.
#include "FormsFixture.h"

#include "data/SqlLiterals.h"
#include "forms/TFStdDev.h"
#include "forms/TableForms.h"
#include "i18n/TFormML.h"
#include "program/ProgramHooks.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>

namespace kb::test {
namespace {

// Installs the program hooks, adds three guests, and sets the user to group RESEPSIYON at level 7
// with rights checking on, so forms opened here read USERD rows and the level.
class ProgramHooksTest : public FormsTest {
protected:
    ProgramHooksTest()
    {
        InstallProgramHooks();
        fillGuests(3);
        sdm().UserGroup = QStringLiteral("RESEPSIYON");
        sdm().UserLevel = 7;
        sdm().RightsCheckOn = true;
    }

    // A USERD row of the group: LISTE..DETAY as '1' or '0'.
    void grant(const QString& form, const char* rights)
    {
        // Each character becomes ",c", so the text must have nine digits, one per column.
        // "101111111" puts 0 in EKLE and 1 in all the rest.
        QString values;
        for (const char* c = rights; *c; ++c)
            values += QStringLiteral(",") + QLatin1Char(*c);
        exec(QStringLiteral("INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) VALUES "
                            "(N'RESEPSIYON',")
             + QuotedSql(form) + values + QLatin1Char(')'));
    }
};

TEST_F(ProgramHooksTest, EachActionOfAStandardFormFollowsItsOwnRightsColumn)
{
    // Each case clears exactly one column. The eighth column, RAPOR, is the one paired with
    // AListele, and LISTE and DETAY are never cleared.
    const struct {
        const char* rights;  // LISTE EKLE YENILE SIL SEC COGALT YAZDIR RAPOR DETAY
        const char* action;
    } cases[] = {
        {"101111111", "AEkle"},   {"110111111", "AYenile"}, {"111011111", "ASil"},     {"111101111", "ASec"},
        {"111110111", "ACogalt"}, {"111111011", "AYazdir"}, {"111111101", "AListele"},
    };
    for (const auto& c : cases) {
        exec(QStringLiteral("DELETE FROM USERD"));
        // The rights row is keyed by the text Kişiler, while the form is opened as FKISILER on
        // KISILER.
        grant(QStringLiteral("Kişiler"), c.rights);
        auto form = openForm(QStringLiteral("FKISILER"), QStringLiteral("KISILER"));
        for (const auto& other : cases) {
            QAction* action = form->action(QString::fromLatin1(other.action));
            ASSERT_NE(action, nullptr) << other.action;
            // Comparing the addresses of the entries marks the current case, so only its action
            // should be disabled and every other one enabled.
            EXPECT_EQ(action->isEnabled(), &other != &c) << c.rights << ": " << other.action;
        }
    }
}

TEST_F(ProgramHooksTest, WithoutARightsRowTheLevelDecides)
{
    // No USERD row exists here. At level 2, adding stays enabled while AYenile and ASil are
    // disabled.
    sdm().UserLevel = 2;
    auto form = openForm(QStringLiteral("FKISILER"), QStringLiteral("KISILER"));
    EXPECT_TRUE(form->action(QStringLiteral("AEkle"))->isEnabled());
    EXPECT_FALSE(form->action(QStringLiteral("AYenile"))->isEnabled());
    EXPECT_FALSE(form->action(QStringLiteral("ASil"))->isEnabled());
}

TEST_F(ProgramHooksTest, TheFormGetsItsDatabaseMenuAndItsMenuDesigner)
{
    exec(QStringLiteral("INSERT INTO TDMENU (MENUID, FORMADI, CAPTION, USTMENU, TUR, KOMUT) VALUES "
                        "(1, 'FKISILER', 'Raporlar', NULL, '1', '')"));
    auto form = openForm(QStringLiteral("FKISILER"), QStringLiteral("KISILER"));
    const QList<QAction*> items = form->StdMenu->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Raporlar"));

    QString designer;
    // Records the name of the dialog the trigger opens and rejects it, so the test does not block.
    onNextModal([&designer](QDialog& dialog) {
        designer = dialog.objectName();
        dialog.reject();
    });
    form->action(QStringLiteral("AMenuTasarim"))->trigger();
    EXPECT_EQ(designer, QStringLiteral("TFMenuDesigner"));
    EXPECT_TRUE(user.texts(MessageKind::Info).isEmpty()) << "no 'not available' message";
}

TEST_F(ProgramHooksTest, AClosedMultiLanguageDialogLeavesTheBarOfOpenForms)
{
    QWidget mainWindow;
    forms::SetOpenFormsHost(&mainWindow);
    TFormML dialog;
    dialog.setObjectName(QStringLiteral("FOdaSec"));
    forms::AddFormTab(dialog);
    // The dialog's tab is added before it is shown, and closing it must remove that tab again.
    ASSERT_EQ(forms::OpenFormsBar(false)->count(), 1);
    dialog.show();
    dialog.close();
    EXPECT_EQ(forms::OpenFormsBar(false)->count(), 0);
    // Resetting the host keeps later tests from reaching this local window after it is destroyed.
    forms::SetOpenFormsHost(nullptr);
}

} // namespace
} // namespace kb::test
