#pragma once

#include "data/TDDSet.h"

#include <QString>
#include <functional>

namespace kb::users {

// The field a refused attempt sends the person back to.
enum class LoginField { UserCode, Password };

struct LoginAttempt {
    enum class Outcome { LoggedIn, Refused, MovedToPassword };
    Outcome outcome = Outcome::Refused;
    QString error;  // the refusal as the person reads it
    LoginField focus = LoginField::UserCode;
    bool loggedIn() const { return outcome == Outcome::LoggedIn; }
};

// Turns the main window into a language; installed by the translation
// subsystem. Until then the login leaves the main window as it is.
using MainWindowTranslator = std::function<void(const QString& languageCode)>;
void setMainWindowTranslator(MainWindowTranslator translator);

// Ends the program after a login that was cancelled or closed. The default
// quits the application's event loop as soon as it runs.
void setApplicationTerminator(std::function<void()> terminator);
void TerminateApplication();

// Text typed into the login's fields: both force upper case, so the command
// line types the same way.
QString LoginInput(const QString& typed);

// The password an administrator hands out for a first login; logging in with
// it forces a change ("Sistem" / "Geçici Şifre").
QString TemporaryPassword();

// The rules of the login dialog without its window, so that the dialog and
// the command-line program log in the same way. Works on the system data
// module's login state.
class LoginService {
public:
    LoginService();

    // What the dialog does when it is shown: the one-time USER upgrade, the
    // access record "P", the state logged out, the language list opened.
    // Returns the previous user's code, offered for a re-login.
    QString start();
    // The language list (LANGCODE, LANGNAME); offered only on SQL Server.
    bool languageListShown() const;
    data::TDDSet& languages() { return languages_; }
    // The preferred language of a user code; empty for a code without a row.
    QString languageOf(const QString& code) const;
    // The language combo changed.
    void languageChanged(const QString& languageCode);

    // OK with the typed code, password and chosen language. With the focus
    // still in the code field it only moves on to the password.
    LoginAttempt login(const QString& code, const QString& password, const QString& languageCode,
                       bool codeFieldFocused = false);
    // After the dialog closed on a successful login: the forced password
    // change for the temporary password, then the main window's language.
    void finish(const QString& typedPassword);
    // Opens the password change when the temporary password was used.
    std::function<void()> changePassword;

    // Cancel: true when the person confirmed that the program ends.
    bool cancel();
    // The dialog closes: true when nobody logged in, so the program ends.
    bool close();

private:
    void upgradeUserTable();
    void openLanguageList();
    void firstRun();
    void takeLanguage(const QString& chosen);
    void prepareFolders();
    void checkMessages();

    data::TDDSet languages_;
};

} // namespace kb::users
