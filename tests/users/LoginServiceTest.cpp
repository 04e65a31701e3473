// The login's rules without its window.
#include "UsersFixture.h"

#include "data/ParameterStore.h"
#include "platform/Locale.h"
#include "session/Messages.h"
#include "users/LoginService.h"

#include <QDir>

namespace kb::test {
namespace {

using users::LoginAttempt;
using users::LoginField;
using users::LoginService;

// Picks the expected message by the system language, since the service shows Turkish or English
// text to match it.
QString byLocale(const char* turkish, const char* english)
{
    return QString::fromUtf8(platform::systemLanguageIsTurkish() ? turkish : english);
}

class LoginServiceTest : public UsersTest {
protected:
    // Records each language the main-window translator is asked for and counts password-change
    // requests, so tests can check both without a window.
    LoginServiceTest()
    {
        users::setMainWindowTranslator([this](const QString& language) { translatedInto.append(language); });
        login.changePassword = [this] { ++passwordChanges; };
    }
    // Clears the translator so no later test calls into this destroyed fixture's lambda.
    ~LoginServiceTest() override { users::setMainWindowTranslator({}); }

    // Calls start() before every attempt, so each attempt runs the start-up steps first.
    LoginAttempt attempt(const QString& code, const QString& password, const QString& language = QString())
    {
        login.start();
        return login.login(code, password, language);
    }

    LoginService login;
    QStringList translatedInto;
    int passwordChanges = 0;
};

TEST_F(LoginServiceTest, AFirstRunMakesGroupAndSupervisorThenJudgesTheTypedCode)
{
    // On an empty user table, start() creates the GENEL group at level 7 and user S inside it.
    // AHMET is neither, so the code is refused and focus goes to the code field.
    const LoginAttempt first = attempt(QStringLiteral("AHMET"), QString());
    EXPECT_FALSE(first.loggedIn());
    EXPECT_EQ(first.error, byLocale("Kullanıcı Kodu Hatalı !", "Wrong User Code !"));
    EXPECT_EQ(first.focus, LoginField::UserCode);
    EXPECT_EQ(user.texts(MessageKind::Info),
              QStringList{byLocale("İlk Kullanıcı Kodu S Olarak Eklenmiştir !", "As the first User Code \"S\" Added!")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT YETKISI FROM [USER] WHERE KODU=N'GENEL' AND YGRUBU=1")).toInt(), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GRUBU FROM [USER] WHERE KODU=N'S' AND YGRUBU=0")).toString(), QStringLiteral("GENEL"));

    // The group itself cannot log in; S with an empty password can.
    EXPECT_FALSE(login.login(QStringLiteral("GENEL"), QString(), QString()).loggedIn());
    // No new start() runs here. The group row, with YGRUBU=1, is refused, while S with no password
    // logs in as GENEL's member.
    ASSERT_TRUE(login.login(QStringLiteral("S"), QString(), QString()).loggedIn());
    EXPECT_EQ(sdm().UserCode, QStringLiteral("S"));
    EXPECT_EQ(sdm().UserGroup, QStringLiteral("GENEL"));
    EXPECT_EQ(sdm().UserLevel, 7);
    EXPECT_EQ(sdm().UserFullName, QStringLiteral("Supervisor"));
    EXPECT_TRUE(sdm().LoggedIn);
    EXPECT_EQ(count(QStringLiteral("[USER]")), 2);  // made once only
}

TEST_F(LoginServiceTest, PasswordsCompareExactlyAndNullIsEmpty)
{
    // A NULL password in the table matches an empty typed password.
    addUser(QStringLiteral("NULLU"), std::nullopt);
    addUser(QStringLiteral("KUCUK"), QStringLiteral("gizli"));
    addUser(QStringLiteral("BUYUK"), QStringLiteral("GIZLI"));
    EXPECT_TRUE(attempt(QStringLiteral("NULLU"), QString()).loggedIn());
    // Whatever is typed reaches the check in upper case, so a lower-case password never matches.
    const LoginAttempt lower = attempt(QStringLiteral("KUCUK"), users::LoginInput(QStringLiteral("gizli")));
    EXPECT_FALSE(lower.loggedIn());
    EXPECT_EQ(lower.error, byLocale("Kullanıcı Şifresi Hatalı !", "Wrong User Password !"));
    EXPECT_EQ(lower.focus, LoginField::Password);
    // A failed attempt leaves the session logged out with level 0.
    EXPECT_FALSE(sdm().LoggedIn);
    EXPECT_EQ(sdm().UserLevel, 0);
    EXPECT_TRUE(attempt(QStringLiteral("BUYUK"), users::LoginInput(QStringLiteral("gizli"))).loggedIn());
    // The trailing space is not trimmed, so it fails the exact comparison.
    EXPECT_FALSE(attempt(QStringLiteral("BUYUK"), QStringLiteral("GIZLI ")).loggedIn());
}

TEST_F(LoginServiceTest, AnEmptyCodeIsAskedForAndEnterInTheCodeFieldOnlyMovesOn)
{
    addUser(QStringLiteral("AYSE"), QStringLiteral("1"));
    login.start();
    // An empty code is refused with the prompt, whatever the password.
    const LoginAttempt empty = login.login(QString(), QStringLiteral("1"), QString());
    EXPECT_EQ(empty.error, QStringLiteral("Kullanıcı Kodunu Giriniz"));
    // The fourth argument true stands for Enter in the code field. The attempt only moves focus to
    // the password and logs no one in.
    const LoginAttempt moved = login.login(QStringLiteral("AYSE"), QStringLiteral("1"), QString(), true);
    EXPECT_EQ(moved.outcome, LoginAttempt::Outcome::MovedToPassword);
    EXPECT_FALSE(sdm().LoggedIn);
}

TEST_F(LoginServiceTest, TheLevelIsTheGroups)
{
    // Group KAT has level 3, so its member's own level of 7 is ignored.
    addGroup(QStringLiteral("KAT"), 3);
    addUser(QStringLiteral("GRUPLU"), QString(), QStringLiteral("KAT"), 7);
    addUser(QStringLiteral("YETIM"), QString(), QStringLiteral("YOK"), 7);
    addUser(QStringLiteral("TEK"), QString(), QString(), 5);
    struct Case {
        QString code, group;
        int level;
    };
    // YETIM's group has no row, so its level is 0. TEK has no group, becomes its own group and
    // keeps its own level of 5.
    const Case cases[] = {{QStringLiteral("GRUPLU"), QStringLiteral("KAT"), 3},
                          {QStringLiteral("YETIM"), QStringLiteral("YOK"), 0},
                          {QStringLiteral("TEK"), QStringLiteral("TEK"), 5}};
    for (const Case& c : cases) {
        ASSERT_TRUE(attempt(c.code, QString()).loggedIn()) << c.code.toStdString();
        EXPECT_EQ(sdm().UserGroup, c.group);
        EXPECT_EQ(sdm().UserLevel, c.level) << c.code.toStdString();
    }
    // A group with no row is not reported as an error.
    EXPECT_TRUE(user.texts(MessageKind::Error).isEmpty());
}

TEST_F(LoginServiceTest, QuotesPercentAndBracketsLogInLikeAnyOtherText)
{
    // Each code holds characters that would alter SQL built from text: quotes, percent signs,
    // underscores, brackets and a comment marker.
    const QString codes[] = {QStringLiteral("O'NEIL"), QStringLiteral("%"), QStringLiteral("[A]'--"),
                             QStringLiteral("A_B%")};
    for (const QString& code : codes)
        addUser(code, code + QStringLiteral("'%[x]"));
    addUser(QStringLiteral("AXB"), QStringLiteral("1"));
    for (const QString& code : codes) {
        EXPECT_TRUE(attempt(code, code + QStringLiteral("'%[x]")).loggedIn()) << code.toStdString();
        EXPECT_EQ(sdm().UserCode, code);
        // The injected-looking password must fail for every code.
        EXPECT_FALSE(attempt(code, QStringLiteral("' OR ''='")).loggedIn()) << code.toStdString();
    }
    // A%B must not reach AXB, so the percent sign is no wildcard in the lookup.
    EXPECT_FALSE(attempt(QStringLiteral("A%B"), QStringLiteral("1")).loggedIn());
    // A code that would climb out of the users' folder stays inside it.
    addUser(QStringLiteral("../X"), QString());
    ASSERT_TRUE(attempt(QStringLiteral("../X"), QString()).loggedIn());
    // The slash becomes an underscore and the dots stay, giving Users/.._X under the program
    // folder.
    EXPECT_EQ(QDir(sdm().UserFolder).absolutePath(), QDir(programFile(QStringLiteral("Users/.._X"))).absolutePath());
}

TEST_F(LoginServiceTest, LanguageChoiceFoldsTurkishToTr)
{
    addUser(QStringLiteral("AYSE"), QString());
    // TR and TURKISH become lower-case tr; other choices are kept as typed.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("TR"), QStringLiteral("tr")},
        {QStringLiteral("TURKISH"), QStringLiteral("tr")},
        {QStringLiteral("EN"), QStringLiteral("EN")},
    };
    for (const auto& [chosen, language] : cases) {
        ASSERT_TRUE(attempt(QStringLiteral("AYSE"), QString(), chosen).loggedIn());
        EXPECT_EQ(sdm().LanguageCode, language);
        // Translation is on for every language except tr, and the database connection gets the
        // same code.
        EXPECT_EQ(sdm().TranslationOn, language != QLatin1String("tr"));
        EXPECT_EQ(sdm().DB.eUserLang, language);
    }
    // After the last case, EN, the report folder is RPR_en and an FR3_en folder exists, so these
    // names take the language in lower case.
    EXPECT_EQ(sdm().RprFolder, QStringLiteral("RPR_en"));
    EXPECT_TRUE(QDir(programFile(QStringLiteral("FR3_en"))).exists());
    // An empty choice keeps the language in force.
    sdm().LanguageCode.clear();
    ASSERT_TRUE(attempt(QStringLiteral("AYSE"), QString()).loggedIn());
    // With the current code cleared and nothing chosen, the result is tr with translation off.
    EXPECT_EQ(sdm().LanguageCode, QStringLiteral("tr"));
    EXPECT_FALSE(sdm().TranslationOn);
}

TEST_F(LoginServiceTest, TheUsersLanguageIsLookedUpByCode)
{
    // The code is inserted with its quote doubled, as SQL text needs. languageOf must find it from
    // the plain form.
    exec(QStringLiteral("INSERT INTO [USER] (KODU,DIL,YGRUBU) VALUES (N'O''NEIL',N'DE',0)"));
    EXPECT_EQ(login.languageOf(QStringLiteral("O'NEIL")), QStringLiteral("DE"));
    // An unknown code gives an empty language rather than an error.
    EXPECT_EQ(login.languageOf(QStringLiteral("NOBODY")), QString());
    // languageChanged folds TURKISH to tr just as a login choice does.
    login.languageChanged(QStringLiteral("TURKISH"));
    EXPECT_EQ(sdm().LanguageCode, QStringLiteral("tr"));
}

TEST_F(LoginServiceTest, TheConnectionCarriesTheAuditIdentityUnlessSwitchedOff)
{
    addUser(QStringLiteral("AYSE"), QString());
    sdm().HostName = QStringLiteral("RESEPSIYON1");
    ASSERT_TRUE(attempt(QStringLiteral("AYSE"), QString()).loggedIn());
    // The audit identity is the user code followed by the host name in parentheses.
    EXPECT_EQ(sdm().DB.eUserCode, QStringLiteral("AYSE (RESEPSIYON1)"));
    // Setting the LogTut parameter to 0 makes the next login clear the identity.
    SetParam(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("0"));
    ASSERT_TRUE(attempt(QStringLiteral("AYSE"), QString()).loggedIn());
    EXPECT_EQ(sdm().DB.eUserCode, QString());
}

TEST_F(LoginServiceTest, TheAccessIsRecordedBeforeAndAfter)
{
    addUser(QStringLiteral("AYSE"), QString());
    ASSERT_TRUE(attempt(QStringLiteral("AYSE"), QString()).loggedIn());
    const QString userId = scalar(QStringLiteral("SELECT USERID FROM [USER] WHERE KODU=N'AYSE'")).toString();
    // After a successful login, the user's row in ERISIM has status A.
    EXPECT_EQ(scalar(QStringLiteral("SELECT STATU FROM ERISIM WHERE USERID=") + userId).toString(), QStringLiteral("A"));
}

TEST_F(LoginServiceTest, UnreadMessagesAreCountedForTheUserOnly)
{
    addUser(QStringLiteral("O'NEIL"), QString());
    SetParam(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"), QStringLiteral("1"));
    // O'NEIL gets two unread messages, one read one, and AYSE one unread; only O'NEIL's unread
    // ones count, giving 2.
    exec(QStringLiteral("INSERT INTO MESAJ (MESAJID,ALAN,OKUNDU) VALUES (1,N'O''NEIL',0)"));
    exec(QStringLiteral("INSERT INTO MESAJ (MESAJID,ALAN,OKUNDU) VALUES (2,N'O''NEIL',0)"));
    exec(QStringLiteral("INSERT INTO MESAJ (MESAJID,ALAN,OKUNDU) VALUES (3,N'O''NEIL',1)"));
    exec(QStringLiteral("INSERT INTO MESAJ (MESAJID,ALAN,OKUNDU) VALUES (4,N'AYSE',0)"));
    ASSERT_TRUE(attempt(QStringLiteral("O'NEIL"), QString()).loggedIn());
    // The login comes before the main window: the balloon waits for it.
    EXPECT_FALSE(user.balloonVisible());
    // Once a main window exists, ShowPendingBalloon shows the message that was waiting.
    user.setMainWindow(QSize(1024, 768));
    ShowPendingBalloon();
    EXPECT_TRUE(user.balloonVisible());
    // In a 1024-pixel window the balloon sits at x 804, 220 pixels from the right edge, and is at
    // most 200 wide.
    EXPECT_EQ(user.lastBalloon().x, 804);
    EXPECT_EQ(user.lastBalloon().caption, QStringLiteral("Mesaj Sistemi"));
    EXPECT_EQ(user.lastBalloon().text, QStringLiteral("2 Adet Okunmamış Mesajınız Var"));
    EXPECT_EQ(user.lastBalloon().maxWidth, 200);
}

TEST_F(LoginServiceTest, TheTemporaryPasswordForcesAChangeThenTheMainWindowIsTranslated)
{
    // The password the service treats as temporary is three characters long.
    const QString temporary = users::TemporaryPassword();
    EXPECT_EQ(temporary.size(), 3);
    addUser(QStringLiteral("YENI"), temporary);
    ASSERT_TRUE(attempt(QStringLiteral("YENI"), temporary, QStringLiteral("EN")).loggedIn());
    // finish() after a login with the temporary password requests one change, shows the notice and
    // translates the main window into the chosen EN.
    login.finish(temporary);
    EXPECT_EQ(passwordChanges, 1);
    EXPECT_EQ(user.texts(MessageKind::Info),
              QStringList{QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız.")});
    EXPECT_EQ(translatedInto, QStringList{QStringLiteral("EN")});

    // The value is a setting.
    SetParam(QStringLiteral("Sistem"), QStringLiteral("Geçici Şifre"), QStringLiteral("909"));
    // The setting now holds a different value, so finishing with the old password forces no
    // further change.
    login.finish(temporary);
    EXPECT_EQ(passwordChanges, 1);
}

TEST_F(LoginServiceTest, CancelEndsOnlyWhenConfirmedAndCloseEndsWithoutALogin)
{
    user.answerConfirm(false);
    // Cancel asks for confirmation and ends only when the answer is yes.
    EXPECT_FALSE(login.cancel());
    user.answerConfirm(true);
    EXPECT_TRUE(login.cancel());
    EXPECT_EQ(user.texts(MessageKind::Question).value(0), QStringLiteral("Program Kapanacaktır ; Emin misiniz ?"));
    login.start();
    // Before any login, close() agrees to end the program.
    EXPECT_TRUE(login.close());
    addUser(QStringLiteral("AYSE"), QString());
    ASSERT_TRUE(attempt(QStringLiteral("AYSE"), QString()).loggedIn());
    // After a login, close() returns false and the user table is no longer active.
    EXPECT_FALSE(login.close());
    EXPECT_FALSE(sdm().tUser.active());
}

TEST_F(LoginServiceTest, TheUserTableIsUpgradedOnce)
{
    login.start();
    // The first start() marks the user-table upgrade as done by setting the Guncelleme parameter
    // to 1.
    EXPECT_EQ(GetParam(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu 4Guncellendi"), QStringLiteral("0")),
              QStringLiteral("1"));
    exec(QStringLiteral("INSERT INTO [USER] (KODU) VALUES (N'ESKI')"));
    login.start();
    // A second start() leaves the new row's KVR NULL, so the upgrade did not run again.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT KVR FROM [USER] WHERE KODU=N'ESKI'")).isNull());
}

} // namespace
} // namespace kb::test
