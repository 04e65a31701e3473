// Pictures of the administration forms for a person to look at: written only
// when the environment variable KB_ADMIN_SCREENSHOTS names a folder.
#include "AdminFixture.h"

#include "admin/TFLog.h"
#include "admin/TFUser.h"
#include "admin/TFUserGrup.h"
#include "admin/TFYetkiT.h"
#include "admin/TFYetkiTDev.h"
#include "data/TDDSet.h"
#include "forms/TableForms.h"

#include <QAction>
#include <QApplication>
#include <QDir>

namespace kb::test {
namespace {

// Each test is skipped unless the environment names a folder. Otherwise it fills the tables with
// two groups, a user in each and three rights rows, so the forms have something to show.
class AdminScreenshotTest : public AdminTest {
protected:
    void SetUp() override
    {
        // The check comes before any rows are added, so a skipped test writes nothing.
        folder_ = qEnvironmentVariable("KB_ADMIN_SCREENSHOTS");
        if (folder_.isEmpty())
            GTEST_SKIP() << "KB_ADMIN_SCREENSHOTS is not set";
        addGroup(QStringLiteral("RESEPSIYON"), 2);
        addGroup(QStringLiteral("MUHASEBE"), 4);
        addUser(QStringLiteral("ALI"), QStringLiteral("GIZLI"), QStringLiteral("RESEPSIYON"));
        addUser(QStringLiteral("AYSE"), QStringLiteral("GIZLI"), QStringLiteral("MUHASEBE"));
        // "110011111" gives RESEPSIYON a mixed row, so the rights grid shows both ticked and
        // cleared boxes.
        addRights(QStringLiteral("RESEPSIYON"), QStringLiteral("Kişiler"), "110011111");
        addRights(QStringLiteral("RESEPSIYON"), QStringLiteral("Kişiler Menu"), "111111111");
        addRights(QStringLiteral("MUHASEBE"), QStringLiteral("Kişiler"), "111111111");
    }

    void grab(QWidget& form, const char* name)
    {
        // Every picture has the same size. processEvents lets the form lay out and paint before
        // the grab, and the assert fails when the file cannot be written to the folder.
        form.resize(900, 520);
        form.show();
        QApplication::processEvents();
        ASSERT_TRUE(form.grab().save(QDir(folder_).filePath(QString::fromLatin1(name))));
    }

    QString folder_;
};

TEST_F(AdminScreenshotTest, UserForm)
{
    admin::TFUser form;
    form.show();
    QApplication::processEvents();
    // Moves to ALI's row and triggers AYenile so the picture shows that record in the edit page.
    // The cancel afterwards leaves the row unsaved.
    form.listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("ALI")});
    form.action(QStringLiteral("AYenile"))->trigger();
    grab(form, "TFUser.png");
    form.listDataSet().cancel();
}

TEST_F(AdminScreenshotTest, GroupForm)
{
    admin::TFUserGrup form;
    form.show();
    QApplication::processEvents();
    form.listDataSet().locate(QStringLiteral("KODU"), {QStringLiteral("RESEPSIYON")});
    form.action(QStringLiteral("AYenile"))->trigger();
    grab(form, "TFUserGrup.png");
    form.listDataSet().cancel();
    // After the cancel, the detail action is pictured as a second image.
    form.action(QStringLiteral("ADetay"))->trigger();
    grab(form, "TFUserGrup-detail.png");
}

TEST_F(AdminScreenshotTest, RightsForm)
{
    // The caption is set before the form is built, and the filter keeps only the two Kişiler rows
    // added in SetUp.
    forms::EditedRightsCaption() = QStringLiteral("Kişiler");
    admin::TFYetkiTDev form;
    form.listDataSet().eFilter = QStringLiteral("(FORM='Kişiler' OR FORM='Kişiler Menu')");
    grab(form, "TFYetkiTDev.png");
}

TEST_F(AdminScreenshotTest, ClassicRightsForm)
{
    forms::EditedRightsCaption() = QStringLiteral("Kişiler");
    admin::TFYetkiT form;
    form.listDataSet().eFilter = QStringLiteral("(FORM='Kişiler' OR FORM='Kişiler Menu')");
    grab(form, "TFYetkiT.png");
}

TEST_F(AdminScreenshotTest, LogViewer)
{
    // One delete row and one update row, with the delete's field list in the \r-separated form
    // that the record page shows.
    exec(QStringLiteral("INSERT INTO [LOG] (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
                        "('03.10.2026','10:00:00','S(PC1)','SIL','KISILER','7','BD','ID          : 7\rADI         : KISI 007\r"
                        "ODANO       : 107\rTARIH       : 07.03.2026\r')"));
    exec(QStringLiteral("INSERT INTO [LOG] (TARIH,SAAT,[USER],ISLEM,[TABLE],KAYITNO,DEGISIKLIK,ICERIK1) VALUES "
                        "('03.10.2026','10:05:00','S(PC1)','YENILE','KISILER','8','BP : ODANO:108->110 / ','ODANO 108 --> 110')"));
    admin::TFLog form;
    grab(form, "TFLog.png");
    form.listDataSet().locate(QStringLiteral("ISLEM"), {QStringLiteral("SIL")});
    // AGor opens the located delete row, giving the second picture.
    form.action(QStringLiteral("AGor"))->trigger();
    grab(form, "TFLog-record.png");
}

} // namespace
} // namespace kb::test
