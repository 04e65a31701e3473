// The single-right checks against rights rows on the embedded engine, whose
// text comparison is the Turkish case-insensitive one.
#include "UsersFixture.h"

#include "users/FormRights.h"

namespace kb::test {
namespace {

using users::FoldedFormName;
using users::HasListRight;
using users::HasSelectRight;
using users::HasUpdateRight;

TEST(FoldedFormName, CapitalsWithTurkishLettersFoldedToLatin)
{
    // Folding upper-cases and maps Ç, Ğ, İ, ı, Ö, Ş and Ü to Latin capitals. Digits, spaces and
    // brackets pass through unchanged.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Çek Girişi"), QStringLiteral("CEK GIRISI")},
        {QStringLiteral("Kullanıcı Tanımları"), QStringLiteral("KULLANICI TANIMLARI")},
        {QStringLiteral("Gözlük ÖĞÜŞİ"), QStringLiteral("GOZLUK OGUSI")},
        {QStringLiteral("Oda 12 [A]"), QStringLiteral("ODA 12 [A]")},
    };
    for (const auto& [caption, folded] : cases)
        EXPECT_EQ(FoldedFormName(caption), folded) << caption.toStdString();
}

class FormRightsTest : public UsersTest {};

TEST_F(FormRightsTest, RowsMatchTheCaptionWhateverItsTurkishLettersAndCase)
{
    logInAs(QStringLiteral("KAT"), 0);
    // Each pair is a stored form name and the caption asked for. They differ in case, in Turkish
    // letters or both, and each must still find its row.
    const std::pair<QString, QString> stored[] = {
        {QStringLiteral("CEK GIRISI"), QStringLiteral("Çek Girişi")},
        {QStringLiteral("GOZLUK"), QStringLiteral("gözlük")},
        {QStringLiteral("Kullanıcı Tanımları"), QStringLiteral("Kullanıcı Tanımları")},
        {QStringLiteral("kullanici tanimlari 2"), QStringLiteral("KULLANICI TANIMLARI 2")},
        {QStringLiteral("İç Şirket Ödeme"), QStringLiteral("IC SIRKET ODEME")},
    };
    for (const auto& [form, caption] : stored) {
        // Rows accumulate across the loop, but each caption is checked right after its own row is
        // added.
        addRights(QStringLiteral("KAT"), form, QStringLiteral("111111111"));
        EXPECT_TRUE(HasListRight(QStringLiteral("KAT"), caption)) << form.toStdString() << " / " << caption.toStdString();
    }
    // Level 0 and no row: a caption that matches no row is refused.
    EXPECT_FALSE(HasListRight(QStringLiteral("KAT"), QStringLiteral("Çek Girişleri")));
}

TEST_F(FormRightsTest, ARowDecidesEvenAgainstLevelSevenAndTrueIsOneOrMinusOne)
{
    logInAs(QStringLiteral("GENEL"), 7);
    // At level 7 the first character, '0', still refuses listing. Update reads the YENILE column,
    // which holds '1'.
    addRights(QStringLiteral("GENEL"), QStringLiteral("Odalar"), QStringLiteral("0-1n11111"));
    EXPECT_FALSE(HasListRight(QStringLiteral("GENEL"), QStringLiteral("Odalar")));
    EXPECT_TRUE(HasUpdateRight(QStringLiteral("GENEL"), QStringLiteral("Odalar")));
    // Here '-' in the first column counts as a grant, while 'n' in the YENILE and SEC columns
    // refuses.
    addRights(QStringLiteral("GENEL"), QStringLiteral("Acenteler"), QStringLiteral("-0n0n1111"));
    EXPECT_TRUE(HasListRight(QStringLiteral("GENEL"), QStringLiteral("Acenteler")));
    EXPECT_FALSE(HasUpdateRight(QStringLiteral("GENEL"), QStringLiteral("Acenteler")));
    EXPECT_FALSE(HasSelectRight(QStringLiteral("GENEL"), QStringLiteral("Acenteler")));
}

TEST_F(FormRightsTest, WithoutARowTheLevelDecides)
{
    struct Case {
        int level;
        bool list, update, select;
    };
    // Without a row, level 0 refuses all three rights and levels 1 and 2 allow listing only. Level
    // 3 and above allow all three.
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, false, false},
                          {3, true, true, true},    {7, true, true, true}};
    for (const Case& c : cases) {
        logInAs(QStringLiteral("KAT"), c.level);
        EXPECT_EQ(HasListRight(QStringLiteral("KAT"), QStringLiteral("Odalar")), c.list) << c.level;
        EXPECT_EQ(HasUpdateRight(QStringLiteral("KAT"), QStringLiteral("Odalar")), c.update) << c.level;
        EXPECT_EQ(HasSelectRight(QStringLiteral("KAT"), QStringLiteral("Odalar")), c.select) << c.level;
    }
}

TEST_F(FormRightsTest, AnotherGroupsRowDoesNotCount)
{
    logInAs(QStringLiteral("KAT"), 1);
    // The refusing row belongs to ON BURO, so KAT falls back on level 1, which allows listing.
    addRights(QStringLiteral("ON BURO"), QStringLiteral("Odalar"), QStringLiteral("000000000"));
    EXPECT_TRUE(HasListRight(QStringLiteral("KAT"), QStringLiteral("Odalar")));
}

TEST_F(FormRightsTest, QuotesPercentAndBracketsInCodesAndCaptionsAreValues)
{
    // The group code holds a quote, a percent sign, brackets and an underscore, all characters
    // with special meaning in SQL text or LIKE patterns.
    const QString group = QStringLiteral("O'N%[B]_");
    logInAs(group, 7);
    addRights(group, QStringLiteral("Kasa's [%]"), QStringLiteral("011111111"));
    // The row's '0' refuses listing even at level 7, which shows that the quoted, bracketed
    // caption found its row.
    EXPECT_FALSE(HasListRight(group, QStringLiteral("Kasa's [%]")));
    EXPECT_TRUE(HasUpdateRight(group, QStringLiteral("Kasa's [%]")));
    // A pattern-looking code matches only itself.
    addRights(QStringLiteral("O'NX[B]Y"), QStringLiteral("Oteller"), QStringLiteral("000000000"));
    // The look-alike code's all-refusing row must not apply to the real group, so level 7 still
    // grants listing. No error message may appear.
    EXPECT_TRUE(HasListRight(group, QStringLiteral("Oteller")));
    EXPECT_EQ(user.texts(MessageKind::Error), QStringList());
}

TEST_F(FormRightsTest, ChecksSayWhatTheyCheckedOnTheStatusLine)
{
    logInAs(QStringLiteral("KAT"), 1);
    HasListRight(QStringLiteral("KAT"), QStringLiteral("Odalar"));
    // Each check overwrites status panel 0 with the group, the caption and the Turkish name of the
    // right.
    EXPECT_EQ(user.statusText(0), QStringLiteral("KAT İçin Odalar Formunda Listeleme Yetkisi Kontrol Edildi"));
    HasUpdateRight(QStringLiteral("KAT"), QStringLiteral("Odalar"));
    EXPECT_EQ(user.statusText(0), QStringLiteral("KAT İçin Odalar Formunda Yenileme Yetkisi Kontrol Edildi"));
}

TEST_F(FormRightsTest, CheckedCaptionsAreRecordedInSaveMode)
{
    logInAs(QStringLiteral("KAT"), 1);
    // Save mode writes each checked caption to Users.Cfg in the program folder.
    sdm().SaveFormNameMode = true;
    HasListRight(QStringLiteral("KAT"), QStringLiteral("Odalar"));
    HasUpdateRight(QStringLiteral("KAT"), QStringLiteral("Odalar"));
    HasSelectRight(QStringLiteral("KAT"), QStringLiteral("Acenteler"));
    QFile file(programFile(QStringLiteral("Users.Cfg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Odalar was checked twice but appears once, and each line ends in CRLF.
    EXPECT_EQ(QString::fromLatin1(file.readAll()), QStringLiteral("Odalar\r\nAcenteler\r\n"));
}

} // namespace
} // namespace kb::test
