/*
 * Carries out the login dialog's steps on the system data module's state, so a window and a
 * command line share them. start logs the previous user out, upgrades the USER table once and
 * opens the language list. login checks the code and password, then fills the session fields from
 * the user's row and its group's row. finish runs after a successful login, and cancel and close
 * decide whether the program ends. The main-window translator and the terminator are process-wide
 * hooks held in function-local statics.
 */
#include "users/LoginService.h"

#include "core/ProgramFolder.h"
#include "data/AccessLog.h"
#include "data/DatabaseCreation.h"
#include "data/ParameterStore.h"
#include "data/Schema.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/StatusLine.h"
#include "platform/Locale.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/UserTable.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>

namespace kb::users {
namespace {

const QString kTurkish = QStringLiteral("tr");

MainWindowTranslator& mainWindowTranslator()
{
    // A function-local static, so the hook exists before any caller installs one and starts out
    // empty.
    static MainWindowTranslator translator;
    return translator;
}

// Returned by reference, so setApplicationTerminator replaces the default for all later calls.
std::function<void()>& terminator()
{
    static std::function<void()> end = [] {
        // Queued, so that it also ends a loop that only starts after the dialog.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return end;
}

QString byLocale(const QString& turkish, const QString& english)
{
    // Chooses by the operating system's language, not by the language picked in the dialog.
    return platform::systemLanguageIsTurkish() ? turkish : english;
}

LoginAttempt refused(const QString& error, LoginField focus)
{
    // outcome stays Refused by the struct's default; only error and focus are filled.
    LoginAttempt attempt;
    attempt.error = error;
    attempt.focus = focus;
    return attempt;
}

// A user code names a folder; characters that would lead elsewhere are replaced.
QString folderNameOf(const QString& userCode)
{
    QString name = userCode;
    for (QChar& c : name) {
        // Each path separator, wildcard, quote or control character becomes an underscore, e.g.
        // "A/B:1" gives "A_B_1".
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = u'_';
    }
    // "." and ".." would name the Users folder itself or its parent, so they become "_".
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("_");
    return name;
}

// True only when the table was read and holds no row; a failing read never
// counts as a first run.
bool userTableEmpty()
{
    try {
        const db::ExecResult result = FSDM->DB.execute(QStringLiteral("SELECT * FROM [USER] "));
        // A cursor that yields no first row means empty; a null cursor means the table was not
        // read, so the result is false.
        return result.cursor && !result.cursor->next();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void setMainWindowTranslator(MainWindowTranslator translator) { mainWindowTranslator() = std::move(translator); }

void setApplicationTerminator(std::function<void()> end) { terminator() = std::move(end); }

void TerminateApplication()
{
    // An empty function set through setApplicationTerminator makes this do nothing.
    if (terminator())
        terminator()();
}

// Upper-cases by Qt's locale-independent rules, so 'i' becomes 'I' rather than the Turkish dotted
// capital.
QString LoginInput(const QString& typed) { return typed.toUpper(); }

// Read from the parameter store, with a built-in default when none is stored.
QString TemporaryPassword() { return GetParam(QStringLiteral("Sistem"), QStringLiteral("Geçici Şifre"), QStringLiteral("753")); }

LoginService::LoginService()
{
    // Only the query is set here; start opens it, and only on SQL Server.
    languages_.setObjectName(QStringLiteral("tLangCode"));
    languages_.setConnection(&FSDM->DBSetup);
    languages_.setCommandText(QStringLiteral("SELECT LANGCODE, LANGNAME FROM LangCode ORDER BY LANGNAME"));
}

QString LoginService::start()
{
    TFSDM& sdm = *FSDM;
    upgradeUserTable();
    // The previous code is taken before the user fields are cleared, so it can be offered for a
    // re-login.
    const QString previousUser = sdm.UserCode;
    RefreshStatusLine();
    // The access record "P" is written before the user fields are cleared; login writes "A" at its
    // end.
    RecordAccess(QStringLiteral("P"));
    sdm.UserLevel = 0;
    sdm.UserCode.clear();
    sdm.UserGroup.clear();
    sdm.UserFullName.clear();
    sdm.LoggedIn = false;
    if (sdm.IsSqlServer)
        openLanguageList();
    return previousUser;
}

void LoginService::upgradeUserTable()
{
    const QString section = QStringLiteral("Guncelleme");
    const QString key = QStringLiteral("User Tablosu 4Guncellendi");
    // A parameter flag makes the upgrade one-time: any stored value other than "0" skips it, and
    // it is set to "1" only after all statements ran.
    if (GetParam(section, key, QStringLiteral("0")) != QLatin1String("0"))
        return;
    if (FSDM->IsSqlServer) {
        // SQL Server and Jet need different statements for the auto-numbered USERID column and the
        // KVR column.
        RunSql(QStringLiteral("ALTER TABLE dbo.[USER] ADD USERID int NOT NULL IDENTITY (1, 1)"));
        RunSql(QStringLiteral("ALTER TABLE dbo.[USER] ADD KVR tinyint "));
    } else {
        RunSql(QStringLiteral("ALTER TABLE [USER] ADD COLUMN USERID COUNTER "));
        RunSql(QStringLiteral("ALTER TABLE [USER] ADD COLUMN KVR SMALLINT "));
    }
    EnsureDataSetTable(UserTable());
    // Existing rows get 1 where these columns are NULL, so older rows hold 1 rather than NULL.
    RunSql(QStringLiteral("UPDATE [USER] SET KVR=1 WHERE KVR IS NULL "));
    RunSql(QStringLiteral("UPDATE [USER] SET ONBURO=1 WHERE ONBURO IS NULL "));
    RunSql(QStringLiteral("UPDATE [USER] SET PERSONEL=1 WHERE PERSONEL IS NULL "));
    RunSql(QStringLiteral("UPDATE [USER] SET MUHASEBE=1 WHERE MUHASEBE IS NULL "));
    SetParam(section, key, QStringLiteral("1"));
}

void LoginService::openLanguageList()
{
    auto open = [this] {
        try {
            languages_.close();
            languages_.open();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    };
    // A failed first open is retried once after EnsureSetupDatabase; a second failure leaves the
    // list closed without an error.
    if (!open()) {
        EnsureSetupDatabase();
        open();
    }
}

// Matches start, which opens the list only on SQL Server.
bool LoginService::languageListShown() const { return FSDM->IsSqlServer; }

QString LoginService::languageOf(const QString& code) const
{
    return SQLLookup(QStringLiteral("SELECT DIL FROM [USER] WHERE KODU=") + QuotedSql(code));
}

void LoginService::languageChanged(const QString& languageCode)
{
    TFSDM& sdm = *FSDM;
    if (!languageCode.isEmpty())
        sdm.LanguageCode = languageCode;
    // An empty code and "TURKISH" both mean Turkish; translation is on for every other code, e.g.
    // "EN" turns it on and "tr" turns it off.
    if (sdm.LanguageCode.isEmpty() || sdm.LanguageCode == QLatin1String("TURKISH"))
        sdm.LanguageCode = kTurkish;
    sdm.TranslationOn = sdm.LanguageCode != kTurkish;
}

void LoginService::firstRun()
{
    // The first users get the system language, "TR" or "EN"; takeLanguage later maps "TR" to "tr".
    const QString language = platform::systemLanguageIsTurkish() ? QStringLiteral("TR") : QStringLiteral("EN");
    const QString group = QuotedSql(QStringLiteral("GENEL"));
    // Inserts the group row GENEL with level 7; YGRUBU 1 marks it as a group, which login's user
    // query excludes.
    RunSql(QStringLiteral("INSERT INTO [USER] (KODU,ADI,YETKISI,YGRUBU,SUBEID,ONBURO,STOK,SANTRAL,POS,MUHASEBE,KVR,"
                          "PERSONEL,RAPORLAR,SATINALMA,TICSET,TORVEL) VALUES  (")
           + group + QLatin1Char(',') + group + QStringLiteral(",7,1,1,1,1,1,1,1,1,1,1,1,1,1)"));
    // Then the user S, a member of GENEL with YGRUBU 0, so the login query finds it and its level
    // comes from GENEL's 7.
    RunSqlWide(QStringLiteral("INSERT INTO [USER] (KODU,ADI,DIL,GRUBU,YETKISI,SUBEID,ONBURO,KVR,PERSONEL,YGRUBU) VALUES  (")
               + QuotedSql(QStringLiteral("S")) + QLatin1Char(',') + QuotedSql(QStringLiteral("Supervisor")) + QLatin1Char(',')
               + QuotedSql(language) + QLatin1Char(',') + group + QStringLiteral(",7,1,1,1,1,0)"));
    ShowInfo(byLocale(QStringLiteral("İlk Kullanıcı Kodu S Olarak Eklenmiştir !"),
                      QStringLiteral("As the first User Code \"S\" Added!")));
    // Used by takeLanguage when the dialog passes no chosen language.
    FSDM->LanguageCode = language;
}

void LoginService::takeLanguage(const QString& chosen)
{
    TFSDM& sdm = *FSDM;
    if (!chosen.isEmpty())
        sdm.LanguageCode = chosen;
    // Unlike languageChanged, "TR" also maps to "tr"; the result is handed to the database object
    // as its user language too.
    if (sdm.LanguageCode.isEmpty() || sdm.LanguageCode == QLatin1String("TURKISH") || sdm.LanguageCode == QLatin1String("TR"))
        sdm.LanguageCode = kTurkish;
    sdm.TranslationOn = sdm.LanguageCode != kTurkish;
    sdm.DB.eUserLang = sdm.LanguageCode;
}

void LoginService::prepareFolders()
{
    TFSDM& sdm = *FSDM;
    // With translation on, the report folders get the language as a suffix, e.g. "EN" gives
    // RPR_en, FR3_en and FRF_en; in Turkish they keep the plain names.
    const QString suffix = sdm.TranslationOn ? QLatin1Char('_') + sdm.LanguageCode.toLower() : QString();
    sdm.RprFolder = QStringLiteral("RPR") + suffix;
    sdm.Fr3Folder = QStringLiteral("FR3") + suffix;
    sdm.FrfFolder = QStringLiteral("FRF") + suffix;
    for (const QString& folder : {sdm.RprFolder, sdm.Fr3Folder, sdm.FrfFolder})
        AppFolder(folder);
}

LoginAttempt LoginService::login(const QString& code, const QString& password, const QString& languageCode,
                                 bool codeFieldFocused)
{
    TFSDM& sdm = *FSDM;
    // The level is zeroed first, so any refusal below leaves the session without rights.
    sdm.UserLevel = 0;
    if (code.isEmpty())
        return refused(Translated(QStringLiteral("Kullanıcı Kodunu Giriniz")), LoginField::UserCode);
    // OK pressed while the code field has the focus only moves on; nothing is checked beyond a
    // non-empty code.
    if (codeFieldFocused) {
        LoginAttempt moved;
        moved.outcome = LoginAttempt::Outcome::MovedToPassword;
        moved.focus = LoginField::Password;
        return moved;
    }
    // A readable but empty user table is seeded before the lookup, so the first login can use S.
    if (userTableEmpty())
        firstRun();

    std::unique_ptr<data::TDDSet> user;
    // Group rows are excluded, so a group code cannot log in; a code without a matching row gives
    // the wrong-code refusal.
    if (!OpenNewQuery(user, QStringLiteral("SELECT * FROM [USER] WHERE ((YGRUBU IS NULL) OR (YGRUBU=0)) AND KODU=")
                                + QuotedSql(code)))
        return refused(byLocale(QStringLiteral("Kullanıcı Kodu Hatalı !"), QStringLiteral("Wrong User Code !")),
                       LoginField::UserCode);
    auto text = [&user](const char* column) { return user->fieldByName(QString::fromLatin1(column)).asString(); };
    const QString storedPassword = text("SIFRESI");
    // An exact, case-sensitive comparison of the typed text with the stored text.
    if (storedPassword != password)
        return refused(byLocale(QStringLiteral("Kullanıcı Şifresi Hatalı !"), QStringLiteral("Wrong User Password !")),
                       LoginField::Password);

    // Language and folders are set only after the password matched.
    takeLanguage(languageCode);
    prepareFolders();
    sdm.UserCode = text("KODU");
    sdm.UserFolder = AppFolder(QStringLiteral("Users/") + folderNameOf(sdm.UserCode));
    // With database logging on (default "1"), the database object gets the user code with the host
    // name, e.g. "S (PC1)"; otherwise it is cleared.
    if (GetParam(QStringLiteral("Log"), QStringLiteral("Database LogTut Aktif"), QStringLiteral("1")) == QLatin1String("1"))
        sdm.DB.eUserCode = sdm.UserCode + QStringLiteral(" (") + sdm.HostName + QLatin1Char(')');
    else
        sdm.DB.eUserCode.clear();
    sdm.UserGroup = text("GRUBU");
    // A user without a group is its own group, so its level then comes from its own row.
    if (sdm.UserGroup.isEmpty())
        sdm.UserGroup = sdm.UserCode;
    sdm.UserPassword = storedPassword;

    std::unique_ptr<data::TDDSet> group;
    // The level comes from the group's row, not the user's; a group code without a row gives level
    // 0.
    sdm.UserLevel = OpenNewQuery(group, QStringLiteral("SELECT * FROM [USER] WHERE KODU=") + QuotedSql(sdm.UserGroup))
                      ? int(group->fieldByName(QStringLiteral("YETKISI")).asInteger())
                      : 0;
    // This program kind works without branches.
    sdm.UserBranchCodes = text("SKODU");
    // Branch state is reset to no branch and to a filter that matches every row.
    sdm.DB.eSUBEID.clear();
    sdm.BranchFilter = QStringLiteral("1=1");
    sdm.LoginBranchId.clear();
    sdm.LoginBranchCode.clear();
    sdm.LoginBranchName.clear();

    sdm.UserTitle = text("GOREVI");
    sdm.UserFullName = text("ADI");
    sdm.LoggedIn = true;
    checkMessages();
    RecordAccess(QStringLiteral("A"));
    RefreshStatusLine();
    LoginAttempt done;
    done.outcome = LoginAttempt::Outcome::LoggedIn;
    return done;
}

void LoginService::checkMessages()
{
    // Off unless the parameter is exactly "1"; the default "0" keeps the check off.
    if (GetParam(QStringLiteral("Mesaj"), QStringLiteral("Login Yaptığında Mesajları Kontrol Et"), QStringLiteral("0"))
        != QLatin1String("1"))
        return;
    std::unique_ptr<data::TDDSet> unread;
    OpenNewQuery(unread, QStringLiteral("SELECT * FROM MESAJ WHERE ALAN=") + QuotedSql(FSDM->UserCode)
                             + QStringLiteral(" AND OKUNDU = 0 "));
    // A failed or inactive query counts as zero unread messages; the balloon is shown in either
    // case, also for 0.
    const int count = unread && unread->active() ? unread->recordCount() : 0;
    ShowBalloon(-1, -1, QStringLiteral("Mesaj Sistemi"),
                QString::number(count) + QLatin1Char(' ') + Translated(QStringLiteral("Adet Okunmamış Mesajınız Var")),
                QString(), 10, 200);
}

void LoginService::finish(const QString& typedPassword)
{
    // Compared with the typed password, not the stored one; the change runs only when a handler
    // was installed.
    if (typedPassword == TemporaryPassword()) {
        ShowInfo(QStringLiteral("Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız."));
        if (changePassword)
            changePassword();
    }
    // The main window is translated after any password change, into the language chosen at login.
    if (mainWindowTranslator())
        mainWindowTranslator()(FSDM->LanguageCode);
}

bool LoginService::cancel()
{
    // The level is dropped even when the person then declines to end the program.
    FSDM->UserLevel = 0;
    return Confirm(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?"));
}

bool LoginService::close()
{
    // The shared user table is closed when open; the result depends only on whether a login
    // succeeded.
    if (FSDM->tUser.active())
        FSDM->tUser.close();
    return !FSDM->LoggedIn;
}

} // namespace kb::users
