// The rights rows the editors write in bulk.
#include "AdminFixture.h"

#include "admin/FormRightsRows.h"
#include "core/CodePage.h"
#include "core/UserError.h"
#include "data/ParameterStore.h"
#include "data/TDDSet.h"

#include <QFile>

namespace kb::test {
namespace {

// Every test has groups RESEPSIYON (level 2) and MUHASEBE (level 4), the base fixture's YONETIM
// (7), and one user ALI. No rights rows exist at the start.
class FormRightsRowsTest : public AdminTest {
protected:
    FormRightsRowsTest()
    {
        addGroup(QStringLiteral("RESEPSIYON"), 2);
        addGroup(QStringLiteral("MUHASEBE"), 4);
        addUser(QStringLiteral("ALI"), QStringLiteral("X"), QStringLiteral("RESEPSIYON"));
    }

    void writeUsersCfg(const QStringList& captions)
    {
        // Writes the captions one per CRLF line, encoded as Windows-1254, to Users.Cfg in the
        // program folder, where AddAllModules reads them.
        QFile file(programFile(QStringLiteral("Users.Cfg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(CodePage::encode(captions.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), CodePage::Id::Windows1254));
    }
};

TEST_F(FormRightsRowsTest, GroupsAreAddedOnceAndARowWithTurkishLettersCounts)
{
    // MUHASEBE's row was written with plain capitals: it is the same form.
    addRights(QStringLiteral("MUHASEBE"), QStringLiteral("CEK GIRISI"), "100000000");
    // Returns 2: YONETIM and RESEPSIYON get a row. MUHASEBE already has "CEK GIRISI", which
    // matches "Çek Girişi" once the Turkish letters are folded. New rows get all nine rights.
    EXPECT_EQ(admin::AddGroupsToForm(QStringLiteral("Çek Girişi")), 2);
    EXPECT_EQ(rightsOf(QStringLiteral("YONETIM"), QStringLiteral("Çek Girişi")), QStringLiteral("111111111"));
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("Çek Girişi")), QStringLiteral("111111111"));
    EXPECT_EQ(rightsOf(QStringLiteral("MUHASEBE"), QStringLiteral("CEK GIRISI")), QStringLiteral("100000000"));
    // Only group rows are added; the user ALI gets none.
    EXPECT_EQ(count(QStringLiteral("USERD"), QStringLiteral("KODU='ALI'")), 0);

    // A second call finds every group present and adds nothing, leaving three rows.
    EXPECT_EQ(admin::AddGroupsToForm(QStringLiteral("Çek Girişi")), 0);
    EXPECT_EQ(count(QStringLiteral("USERD")), 3);

    // AddUsersToForm is the separate call that adds user rows, here only ALI.
    EXPECT_EQ(admin::AddUsersToForm(QStringLiteral("Çek Girişi")), 1);
    EXPECT_EQ(rightsOf(QStringLiteral("ALI"), QStringLiteral("Çek Girişi")), QStringLiteral("111111111"));
}

TEST_F(FormRightsRowsTest, AllModulesFollowTheGroupLevelAndTheMenuRowsGetEverything)
{
    writeUsersCfg({QStringLiteral("Kişiler"), QStringLiteral("Konfigürasyon Tablosu")});
    addRights(QStringLiteral("RESEPSIYON"), QStringLiteral("Konfigürasyon Tablosu"), "000000000");
    // Returns 1, though two rows are added: only caption rows are counted, not their "Menu" rows.
    // At level 2, Kişiler gets "110011111", while the menu row gets all rights.
    EXPECT_EQ(admin::AddAllModules(QStringLiteral("RESEPSIYON"), 2), 1);
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("Kişiler")), QStringLiteral("110011111"));
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("Kişiler Menu")), QStringLiteral("111111111"));
    // An existing row stays as it was and gets no menu row.
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("Konfigürasyon Tablosu")), QStringLiteral("000000000"));
    // Three rows: Kişiler, Kişiler Menu and the old Konfigürasyon row.
    EXPECT_EQ(count(QStringLiteral("USERD"), QStringLiteral("KODU='RESEPSIYON'")), 3);
    EXPECT_EQ(admin::AddAllModules(QStringLiteral("RESEPSIYON"), 2), 0);
}

TEST_F(FormRightsRowsTest, WithoutTheParameterTheCaptionRowsStayEmpty)
{
    // With this parameter at "0", caption rows are added with every right NULL ("nnnnnnnnn"). Menu
    // rows still get all nine.
    SetParam(QStringLiteral("Yetkilendirme"), QStringLiteral("Hakların Sil haric hepsi TRUE gelsin"), QStringLiteral("0"));
    writeUsersCfg({QStringLiteral("Kişiler")});
    admin::AddAllModules(QStringLiteral("MUHASEBE"), 4);
    EXPECT_EQ(rightsOf(QStringLiteral("MUHASEBE"), QStringLiteral("Kişiler")), QStringLiteral("nnnnnnnnn"));
    EXPECT_EQ(rightsOf(QStringLiteral("MUHASEBE"), QStringLiteral("Kişiler Menu")), QStringLiteral("111111111"));
}

TEST_F(FormRightsRowsTest, AllModulesNeedUsersCfg)
{
    try {
        admin::AddAllModules(QStringLiteral("RESEPSIYON"), 2);
        ADD_FAILURE() << "no Users.Cfg, no refusal";
    } catch (const UserError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Modül Tanımlama Dosyası Users.Cfg Bulunamıyor, Çalışma Parametrelerinden Form Adı "
                                               "Kaydet Modunu Aktif hale getiriniz."));
    }
    // The refusal comes before any row is written.
    EXPECT_EQ(count(QStringLiteral("USERD")), 0);
}

TEST_F(FormRightsRowsTest, ARowButtonSetsTheNineRightsAndMovesOn)
{
    addRights(QStringLiteral("RESEPSIYON"), QStringLiteral("A"), "000000000");
    addRights(QStringLiteral("RESEPSIYON"), QStringLiteral("B"), "000000000");
    data::TDDSet rows;
    rows.setConnection(&sdm().DB);
    rows.eTableName = QStringLiteral("USERD");
    // Ordered by FORM, so A is current after open and B follows.
    rows.eOrder = QStringLiteral("FORM");
    rows.open();
    // Sets all nine rights on A, writes them, and moves to B, whose rights stay as they were.
    EXPECT_TRUE(admin::SetCurrentRowRights(rows, true));
    EXPECT_EQ(rows.fieldByName(QStringLiteral("FORM")).asString(), QStringLiteral("B"));
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("A")), QStringLiteral("111111111"));
    EXPECT_EQ(rightsOf(QStringLiteral("RESEPSIYON"), QStringLiteral("B")), QStringLiteral("000000000"));

    // The filter leaves no rows, so there is no current row and the call returns false.
    rows.eFilter = QStringLiteral("1=0");
    data::ReopenDataSet(rows);
    EXPECT_FALSE(admin::SetCurrentRowRights(rows, true));
}

} // namespace
} // namespace kb::test
