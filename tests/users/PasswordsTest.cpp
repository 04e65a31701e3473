// The system and operation passwords, and the user's own password change.
#include "UsersFixture.h"

#include "data/ParameterStore.h"
#include "users/PasswordChange.h"
#include "users/PasswordPrompts.h"

namespace kb::test {
namespace {

using namespace users;

// The information text shown each time an entered password does not match, which the tests count.
const QString kRefused = QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !");

class PasswordsTest : public UsersTest {};

TEST_F(PasswordsTest, AnEmptySystemPasswordStillAsksAndAcceptsAnEmptyEntry)
{
    // No system password is stored here, yet the prompt still appears, and an empty answer matches
    // it.
    user.answerText(QString());
    EXPECT_TRUE(AskSystemPassword());
    EXPECT_EQ(user.texts(MessageKind::Question),
              QStringList{QStringLiteral("Please Enter System Password: Sistem Şifrenizi Giriniz.")});
}

TEST_F(PasswordsTest, TheSystemPasswordMatchesExactly)
{
    // The stored value holds a quote and a percent sign, so it must survive SQL quoting and be
    // compared literally rather than as a pattern.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("Gizli'%"));
    // The same letters in upper case are refused, so the comparison is case-sensitive.
    user.answerText(QStringLiteral("GIZLI'%"));
    EXPECT_FALSE(AskSystemPassword());
    // A null answer means the prompt was cancelled; it is refused and counts as a refusal message
    // too.
    user.answerText(std::nullopt);
    EXPECT_FALSE(AskSystemPassword());
    user.answerText(QStringLiteral("Gizli'%"));
    EXPECT_TRUE(AskSystemPassword());
    // Two refusals, the wrong case and the cancel, give exactly two messages; the match adds none.
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList(2, kRefused));
}

TEST_F(PasswordsTest, AnUnprotectedOperationGrantsWithoutAskingOrStoringARow)
{
    // With no CONFIG row for the key, access is granted at once, and asking does not insert a
    // default row for it.
    EXPECT_TRUE(AskOperationPassword(QStringLiteral("Raporlama Şifresi")));
    EXPECT_TRUE(user.texts(MessageKind::Question).isEmpty());
    EXPECT_EQ(count(QStringLiteral("CONFIG"), QStringLiteral("KEYNAME=N'Raporlama Şifresi'")), 0);
}

TEST_F(PasswordsTest, AProtectedOperationAsksWithItsNameAndMatchesExactly)
{
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Manuel Kart Sifresi"), QStringLiteral("4711"));
    user.answerText(QStringLiteral("4712"));
    EXPECT_FALSE(AskOperationPassword(QStringLiteral("Manuel Kart Sifresi")));
    user.answerText(QStringLiteral("4711"));
    EXPECT_TRUE(AskOperationPassword(QStringLiteral("Manuel Kart Sifresi")));
    // The prompt starts with the operation's key name, not with the words used for the system
    // password.
    EXPECT_EQ(user.texts(MessageKind::Question).value(0),
              QStringLiteral("Manuel Kart Sifresi Giriniz: Sistem Şifrenizi Giriniz."));
    // Only the wrong entry "4712" produced a refusal.
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{kRefused});
}

// A password that cannot be read never lets anyone through.
TEST_F(PasswordsTest, APasswordThatCannotBeReadGrantsNothing)
{
    // Dropping CONFIG makes every password read fail.
    exec(QStringLiteral("DROP TABLE CONFIG"));
    // An empty answer is queued so that, if a prompt were shown, it would match; the refusal must
    // therefore come from the failed read.
    user.answerText(QString());
    EXPECT_FALSE(AskSystemPassword());
    EXPECT_FALSE(AskOperationPassword(QStringLiteral("Manuel Kart Sifresi")));
    EXPECT_TRUE(user.texts(MessageKind::Question).isEmpty());
    // Each call shows one read-failure message and no prompt, so there are two messages.
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList(2, QStringLiteral("Şifre okunamadı; işleme izin verilmedi.")));
}

class PasswordChangeTest : public UsersTest {
protected:
    // Each test starts with the user AYSE, whose password is ESKI.
    PasswordChangeTest() { addUser(QStringLiteral("AYSE"), QStringLiteral("ESKI")); }
    // Reads the stored password straight from the table, bypassing the change routine.
    QString stored() { return scalar(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU=N'AYSE'")).toString(); }
};

TEST_F(PasswordChangeTest, RefusalsLeaveThePasswordAsItWas)
{
    struct Case {
        QString code, oldPassword, newPassword, repeated;
        PasswordChangeResult::Outcome outcome;
        QString error;
    };
    using O = PasswordChangeResult::Outcome;
    // The cases are a missing code with no error text, a repeat that differs only by the dotted
    // capital İ, an unknown user, and an old password in the wrong case.
    const Case cases[] = {
        {{}, QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI"), O::CodeMissing, {}},
        {QStringLiteral("AYSE"), QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENİ"), O::Refused,
         QStringLiteral("Kontrol Amacıyla Girdiğiniz Yeni Şifre Yanlış; Lütfen Düzeltiniz.")},
        {QStringLiteral("FATMA"), QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI"), O::Refused,
         QStringLiteral("Kullanıcı Kodu Geçersiz.")},
        {QStringLiteral("AYSE"), QStringLiteral("eski"), QStringLiteral("YENI"), QStringLiteral("YENI"), O::Refused,
         QStringLiteral("Eski Şifreniz Hatalı")},
    };
    for (const Case& c : cases) {
        const PasswordChangeResult result = ChangePassword(c.code, c.oldPassword, c.newPassword, c.repeated);
        EXPECT_EQ(result.outcome, c.outcome) << c.code.toStdString();
        EXPECT_EQ(result.error, c.error);
    }
    // Even when every check passes, declining the confirmation returns Declined, and after all
    // five attempts the password is still ESKI.
    user.answerConfirm(false);
    EXPECT_EQ(ChangePassword(QStringLiteral("AYSE"), QStringLiteral("ESKI"), QStringLiteral("YENI"), QStringLiteral("YENI")).outcome,
              O::Declined);
    EXPECT_EQ(stored(), QStringLiteral("ESKI"));
    // The user table is left closed whichever way the change ended.
    EXPECT_FALSE(sdm().tUser.active());
}

TEST_F(PasswordChangeTest, AConfirmedChangeIsStoredAndNeverLogged)
{
    sdm().DB.eUserCode = QStringLiteral("AYSE (PC1)");
    user.answerConfirm(true);
    // The new password holds a quote, a percent sign and brackets, which are special in SQL
    // literals and LIKE patterns; it must be stored exactly as typed.
    const auto result = ChangePassword(QStringLiteral("AYSE"), QStringLiteral("ESKI"), QStringLiteral("YENI'%[]"),
                                       QStringLiteral("YENI'%[]"));
    EXPECT_EQ(result.outcome, PasswordChangeResult::Outcome::Changed);
    EXPECT_EQ(stored(), QStringLiteral("YENI'%[]"));
    EXPECT_EQ(user.texts(MessageKind::Info), QStringList{QStringLiteral("Şifreniz Başarı ile Değiştirildi")});
    // There is exactly one update log row, and no log column contains the old or the new password.
    EXPECT_EQ(count(QStringLiteral("LOG"), QStringLiteral("ISLEM=N'YENILE'")), 1);
    EXPECT_EQ(count(QStringLiteral("LOG"), QStringLiteral("ICERIK1 LIKE N'%ESKI%' OR ICERIK1 LIKE N'%YENI%' "
                                                          "OR DEGISIKLIK LIKE N'%YENI%'")),
              0);
    EXPECT_FALSE(sdm().tUser.active());
}

} // namespace
} // namespace kb::test
