// The rules of user and group rows, shared by the editors and the command line.
#include "AdminFixture.h"

#include "admin/UserAccounts.h"
#include "core/UserError.h"
#include "users/LoginService.h"

namespace kb::test {
namespace {

using admin::AccountRow;

// Starts every test with a group RESEPSIYON at level 3 and its user ALI (password ESKI), next to
// the base fixture's YONETIM. That way both a user code and a group code are already taken.
class AccountRulesTest : public AdminTest {
protected:
    AccountRulesTest()
    {
        addGroup(QStringLiteral("RESEPSIYON"), 3);
        addUser(QStringLiteral("ALI"), QStringLiteral("ESKI"), QStringLiteral("RESEPSIYON"));
    }

    // Returns the text of the UserError that CheckAccountRow throws, or an empty string when the
    // row is accepted. Other exceptions go on to the test.
    QString refusal(const AccountRow& row)
    {
        try {
            admin::CheckAccountRow(row);
        } catch (const UserError& error) {
            return error.text();
        }
        return {};
    }

    // Runs a whole login through a fresh LoginService, passing the language looked up for the
    // code. It closes the service before returning only whether the user got in.
    bool logsIn(const QString& code, const QString& typedPassword)
    {
        users::LoginService login;
        login.start();
        const bool in = login.login(code, users::LoginInput(typedPassword), login.languageOf(code)).loggedIn();
        login.close();
        return in;
    }
};

TEST_F(AccountRulesTest, BadRowsAreRefusedWithTheirMessage)
{
    // Row fields in order: code, group, level, a group flag, and an id. 'ali' clashes with ALI, so
    // codes are compared without case. A code of two spaces counts as empty. KODUONBESTENUZUN has
    // 16 characters, one over the limit. A group field naming the user ALI is "not found", because
    // only group rows count as groups.
    const struct {
        AccountRow row;
        const char* message;
    } cases[] = {
        {{QStringLiteral("ALI"), QStringLiteral("RESEPSIYON"), std::nullopt}, "Bu Kod Başka Bir Kullanıcı veya Grup Tarafından Kullanılıyor : ALI"},
        {{QStringLiteral("ali"), QString(), std::nullopt}, "Bu Kod Başka Bir Kullanıcı veya Grup Tarafından Kullanılıyor : ALI"},
        {{QStringLiteral("RESEPSIYON"), QString(), std::nullopt}, "Bu Kod Başka Bir Kullanıcı veya Grup Tarafından Kullanılıyor : RESEPSIYON"},
        {{QStringLiteral("  "), QString(), std::nullopt}, "Kullanıcı Kodu Boş Olamaz"},
        {{QString(), QString(), 3, true}, "Grup Kodu Boş Olamaz"},
        {{QStringLiteral("KODUONBESTENUZUN"), QString(), std::nullopt}, "Kod en fazla 15 karakter olabilir"},
        {{QStringLiteral("YENI"), QString(), 8, true}, "Yetki Seviyesi 0 ile 7 arasında olmalıdır"},
        {{QStringLiteral("YENI"), QString(), -1, true}, "Yetki Seviyesi 0 ile 7 arasında olmalıdır"},
        {{QStringLiteral("VELI"), QStringLiteral("YOK"), std::nullopt}, "Yetki Grubu Bulunamadı : YOK"},
        {{QStringLiteral("VELI"), QStringLiteral("ALI"), std::nullopt}, "Yetki Grubu Bulunamadı : ALI"},
    };
    // The row's code is streamed with each failure, so a failing case can be told apart.
    for (const auto& c : cases)
        EXPECT_EQ(refusal(c.row), QString::fromUtf8(c.message)) << c.row.code.toStdString();
    // A row does not clash with itself.
    const qlonglong aliId = scalar(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU='ALI'")).toLongLong();
    // With ALI's own USERID as the id, the same code no longer clashes. The uniqueness check skips
    // the row being edited.
    EXPECT_EQ(refusal({QStringLiteral("ALI"), QStringLiteral("RESEPSIYON"), std::nullopt, false, aliId}), QString());
    // Levels 0 and 7 are the accepted bounds. The cases above show -1 and 8 refused.
    EXPECT_EQ(refusal({QStringLiteral("YENI"), QString(), 0, true}), QString());
    EXPECT_EQ(refusal({QStringLiteral("YENI"), QString(), 7, true}), QString());
}

TEST_F(AccountRulesTest, ARefusedUserLeavesTheTableAsItWas)
{
    const int before = count(QStringLiteral("[USER]"));
    EXPECT_THROW(admin::AddUser({QStringLiteral("ALI"), QStringLiteral("RESEPSIYON"), std::nullopt}, QStringLiteral("Ali"), QStringLiteral("X")),
                 UserError);
    EXPECT_THROW(admin::AddGroup(QStringLiteral("G8"), 8), UserError);
    // Neither refused call added a row, so the checks run before any insert.
    EXPECT_EQ(count(QStringLiteral("[USER]")), before);
}

TEST_F(AccountRulesTest, APasswordGivenInLowerCaseIsStoredAsTheLoginTypesIt)
{
    // Captures every statement text from here on, so the password can be searched for in them.
    recordStatements();
    admin::AddUser({QStringLiteral("VELI"), QStringLiteral("RESEPSIYON"), std::nullopt}, QStringLiteral("Veli"), QStringLiteral("gizli"));
    // "gizli" is stored as GIZLI.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='VELI'")).toString(), QStringLiteral("GIZLI"));
    // No statement text carries the password (the SQL monitor shows them).
    EXPECT_FALSE(statements().join(u'\n').contains(QStringLiteral("GIZLI"), Qt::CaseInsensitive));
    admin::SetUserPassword(QStringLiteral("VELI"), QStringLiteral("q7zx"));
    EXPECT_FALSE(statements().join(u'\n').contains(QStringLiteral("Q7ZX"), Qt::CaseInsensitive));
    // Logging in with "gizli" then works against the stored GIZLI, so the typed password is
    // upper-cased before the compare.
    admin::SetUserPassword(QStringLiteral("VELI"), QStringLiteral("gizli"));
    EXPECT_TRUE(logsIn(QStringLiteral("VELI"), QStringLiteral("gizli")));
    EXPECT_FALSE(logsIn(QStringLiteral("VELI"), QStringLiteral("baska")));
    // A password stored in lower case by other means can never be typed.
    exec(QStringLiteral("UPDATE [USER] SET SIFRESI='gizli' WHERE KODU='VELI'"));
    // The compare is not case-insensitive: the typed "gizli" becomes GIZLI and no longer matches
    // the lower-case stored value.
    EXPECT_FALSE(logsIn(QStringLiteral("VELI"), QStringLiteral("gizli")));
}

TEST_F(AccountRulesTest, SettingAPasswordNeedsAUserNotAGroup)
{
    admin::SetUserPassword(QStringLiteral("ALI"), QStringLiteral("yeni"));
    // "yeni" was stored upper-cased, so typing YENI logs in.
    EXPECT_TRUE(logsIn(QStringLiteral("ALI"), QStringLiteral("YENI")));
    // A group code and an unknown code are both refused, and the group row keeps its NULL
    // password.
    EXPECT_THROW(admin::SetUserPassword(QStringLiteral("RESEPSIYON"), QStringLiteral("X")), UserError);
    EXPECT_THROW(admin::SetUserPassword(QStringLiteral("YOK"), QStringLiteral("X")), UserError);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT SIFRESI FROM [USER] WHERE KODU='RESEPSIYON'")).isNull());
}

TEST_F(AccountRulesTest, TheUserEditorNeedsLevelFive)
{
    // Level 4 is refused with the level in the message; level 5 is the lowest that passes.
    logInAs(QStringLiteral("RESEPSIYON"), 4);
    try {
        admin::RequireUserEditorLevel();
        ADD_FAILURE() << "level 4 passed";
    } catch (const UserError& error) {
        EXPECT_EQ(error.text(), QStringLiteral("Yetki Seviyeniz 4 ten büyük olmalıdır"));
    }
    logInAs(QStringLiteral("RESEPSIYON"), 5);
    EXPECT_NO_THROW(admin::RequireUserEditorLevel());
}

} // namespace
} // namespace kb::test
