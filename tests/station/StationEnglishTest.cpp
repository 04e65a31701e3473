// An English login sees the station and the framework's dialogs in English:
// every text they show has a shipped English row in the sentence store.
#include "StationFixture.h"

#include "addressbook/TFRehber.h"
#include "admin/TFLog.h"
#include "admin/TFUser.h"
#include "admin/TFUserGrup.h"
#include "admin/TFYetkiT.h"
#include "admin/TFYetkiTDev.h"
#include "app/TFDYSec.h"
#include "app/TFLCSecim.h"
#include "data/DatabaseCreation.h"
#include "db/EngineFactory.h"
#include "demo/DemoDataGenerator.h"
#include "forms/TFConfig.h"
#include "forms/TFFormList.h"
#include "forms/TFKolonD.h"
#include "i18n/FormHarvest.h"
#include "i18n/FormTranslationRows.h"
#include "i18n/FormTranslator.h"
#include "i18n/LanguageState.h"
#include "i18n/TFCevir.h"
#include "i18n/TranslatableComponents.h"
#include "langsent/FormTextsHarvest.h"
#include "langsent/TFLangSentD.h"
#include "reports/TFCikti.h"
#include "reports/TFDosCikti.h"
#include "reports/TFLCTuru.h"
#include "reports/TFPrnSetup.h"
#include "reports/TFRSor.h"
#include "reports/TFRaporSec.h"
#include "session/Messages.h"
#include "sms/TFSendSMS.h"
#include "ui/TFConfirmMsgForm.h"
#include "users/TFLogin.h"
#include "users/TFSifreD.h"
#include "users/TFSifreGir.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>

using namespace kb;

namespace {

class StationEnglishTest : public kb::station::test::StationTest {
protected:
    // The order matters. The LANG folder is made and the shipped sentence script is copied beside
    // the program before EnsureSetupDatabase runs. The language is set to EN before the highest
    // LANGSENTID is noted, so any row above firstNewId_ was inserted by the test's own harvesting.
    StationEnglishTest()
    {
        QDir(dir.path()).mkpath(QStringLiteral("LANG"));
        QFile::copy(QDir(QStringLiteral(KB_SOURCE_DIR)).filePath(QStringLiteral("db/LANG/LANGSENT.sql")),
                    programFile(QStringLiteral("LANG/LANGSENT.sql")));
        EnsureSetupDatabase();
        SetLanguage(QStringLiteral("EN"));
        // On an empty LANGSENT, MAX gives NULL, toInt() turns it into 0, and every row would then
        // count as added.
        firstNewId_ = setupScalar(QStringLiteral("SELECT MAX(LANGSENTID) FROM LANGSENT")).toInt();
    }
    // Clears the translator when the fixture is destroyed, so the English language does not stay
    // in place after this fixture.
    ~StationEnglishTest() override { setTranslator({}); }

    // Gives the first column of the first row, or a null QVariant when the query has no cursor or
    // returns no row.
    QVariant setupScalar(const QString& sql)
    {
        const db::ExecResult result = sdm().DBSetup.execute(sql);
        return result.cursor && result.cursor->next() ? result.cursor->value(0) : QVariant();
    }

    // The texts harvesting had to add: those without a shipped English row,
    // one line each ("FORM<tab>COMP<tab>CTYPE<tab>TEXT").
    QStringList addedTexts()
    {
        QStringList lines;
        // The LEFT JOIN keeps sentences that have no EN row. ISNULL turns a missing CTYPE into 0.
        // The ORDER BY keeps the failure listing in insertion order.
        const db::ExecResult result = sdm().DBSetup.execute(
            QStringLiteral("SELECT FORMNAME, COMPNAME, ISNULL(CTYPE,0), LANGSENT, TRANSLATION FROM LANGSENT LEFT JOIN LANGSENTD "
                           "ON LANGSENT.LANGSENTID=LANGSENTD.LANGSENTID AND LANGCODE='EN' WHERE LANGSENT.LANGSENTID > ")
            + QString::number(firstNewId_) + QStringLiteral(" ORDER BY LANGSENT.LANGSENTID, CTYPE"));
        // The loop stops at once when execute gave no cursor, so a failed query yields an empty
        // list.
        while (result.cursor && result.cursor->next())
            lines.append(result.cursor->value(0).toString() + u'\t' + result.cursor->value(1).toString() + u'\t'
                         + result.cursor->value(2).toString() + u'\t' + result.cursor->value(3).toString());
        return lines;
    }

    // Harvests one form's translatable components into EN, under the form name EditorFormName
    // derives from the object name. It also passes whether the form is a standard data form.
    void harvest(QWidget& form)
    {
        HarvestForm(EditorFormName(form.objectName()), IsStandardDataForm(&form), TranslatableComponents(form),
                    QStringLiteral("EN"));
    }

private:
    int firstNewId_ = 0;
};

// Harvests the station, a bare standard form and every listed dialog. It then expects that
// harvesting added no sentence row, which means each text already had a shipped English row.
TEST_F(StationEnglishTest, EveryTextOfTheStationAndTheDialogsHasAShippedEnglishRow)
{
    // A guest on the panel: the guest's data is not a text to translate.
    exec(QStringLiteral("DELETE FROM ACENTA"));
    // A separate engine on the station's connection lets the demo generator fill the same database
    // that the station then reads.
    auto engine = db::createEngine(sdm().DB.connectionString(), sdm().DB.environment());
    engine->open();
    demo::DemoOptions options;
    options.rooms = 10;
    options.reservations = 5;
    demo::DemoDataGenerator(*engine).generate(options);
    station::TFMain& main = openStation();
    // A non-empty guest name shows the panel is on a guest, so guest data is really on the form
    // while it is harvested.
    ASSERT_FALSE(main.lblAdi->text().isEmpty());
    QStringList statuses;
    // The callback collects each status text the harvest reports. Exactly one status for FMAIN
    // means no other form was harvested with it.
    langsent::HarvestFormTexts(main, [&statuses](const QString& text) { statuses.append(text); }, {});
    // The shared rows are shipped, so only the station itself is harvested.
    EXPECT_EQ(statuses, QStringList{QStringLiteral("FMAIN Cevriliyor...")});
    // A bare TFStdDev named FSTDDEV is harvested on its own, so the texts of the plain standard
    // form are checked as well.
    forms::TFStdDev bare;
    bare.setObjectName(QStringLiteral("FSTDDEV"));
    harvest(bare);

    data::DataSet query;
    // The dialogs are only constructed, never shown. Harvesting reads their components, and the
    // unique_ptrs destroy them at the end of the test.
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.push_back(std::make_unique<users::TFLogin>());
    dialogs.push_back(std::make_unique<users::TFSifreGir>());
    dialogs.push_back(std::make_unique<users::TFSifreD>());
    dialogs.push_back(std::make_unique<TFConfirmMsgForm>(QStringLiteral("?"), true));
    dialogs.push_back(std::make_unique<TFCevir>());
    dialogs.push_back(std::make_unique<forms::TFKolonD>(QStringList(), QStringList()));
    dialogs.push_back(std::make_unique<forms::TFConfig>());
    dialogs.push_back(std::make_unique<forms::TFFormList>());
    dialogs.push_back(std::make_unique<admin::TFUser>());
    dialogs.push_back(std::make_unique<admin::TFUserGrup>());
    dialogs.push_back(std::make_unique<admin::TFYetkiTDev>());
    dialogs.push_back(std::make_unique<admin::TFYetkiT>());
    dialogs.push_back(std::make_unique<admin::TFLog>());
    dialogs.push_back(std::make_unique<TFRaporSec>(TFRaporSec::Sources{}));
    dialogs.push_back(std::make_unique<TFCikti>(QString(), QStringList()));
    dialogs.push_back(std::make_unique<TFDosCikti>());
    dialogs.push_back(std::make_unique<TFLCTuru>());
    dialogs.push_back(std::make_unique<TFPrnSetup>());
    dialogs.push_back(std::make_unique<TFRSor>());
    dialogs.push_back(std::make_unique<TFDYSec>());
    dialogs.push_back(std::make_unique<TFLCSecim>(QStringList(), QList<bool>()));
    dialogs.push_back(std::make_unique<langsent::TFLangSentD>(nullptr));
    dialogs.push_back(std::make_unique<addressbook::TFRehber>());
    dialogs.push_back(std::make_unique<sms::TFSendSMS>());
    for (const auto& dialog : dialogs) {
        // Tags any failure raised inside harvest with the object name of the dialog being
        // harvested.
        SCOPED_TRACE(dialog->objectName().toStdString());
        harvest(*dialog);
    }
    const QStringList added = addedTexts();
    // On failure, prints each added text on its own line in the FORM, COMP, CTYPE, TEXT form that
    // addedTexts builds.
    EXPECT_TRUE(added.isEmpty()) << added.join(u'\n').toStdString();
}

// A picture of the station as an English login sees it, for a person to look
// at: written only when KB_LANG_SCREENSHOTS names a folder.
TEST_F(StationEnglishTest, ScreenshotOfTheStationInEnglish)
{
    const QString folder = qEnvironmentVariable("KB_LANG_SCREENSHOTS");
    if (folder.isEmpty())
        GTEST_SKIP() << "KB_LANG_SCREENSHOTS is not set";
    // Agencies are deleted first because the demo data brings its own.
    exec(QStringLiteral("DELETE FROM ACENTA"));
    auto engine = db::createEngine(sdm().DB.connectionString(), sdm().DB.environment());
    engine->open();
    demo::DemoOptions options;
    options.rooms = 30;
    options.reservations = 30;
    demo::DemoDataGenerator(*engine).generate(options);
    station::TFMain& main = openStation();
    // Translates the main form into EN explicitly before it is pictured.
    TranslateForm(&main, QStringLiteral("EN"));
    main.showNormal();
    // showNormal and a fixed 1280x640 size give the picture a known size. processEvents lets
    // layout and painting finish before grab.
    main.resize(1280, 640);
    QApplication::processEvents();
    QDir().mkpath(folder);
    EXPECT_TRUE(main.grab().save(QDir(folder).filePath(QStringLiteral("TFMain-en.png"))));
    // The menu pops up 40,20 pixels inside the window's top-left corner and is pictured on its
    // own. It is hidden afterwards so it does not stay open.
    main.mnuAyarlar->popup(main.mapToGlobal(QPoint(40, 20)));
    QApplication::processEvents();
    EXPECT_TRUE(main.mnuAyarlar->grab().save(QDir(folder).filePath(QStringLiteral("TFMain-en-Ayarlar.png"))));
    main.mnuAyarlar->hide();
}

} // namespace
