/*
 * Starts the station: sets up the dialog layer and program folder, opens the system database
 * through the system data module, installs the translation, report and password hooks, then
 * requires a login before showing the main window. The database operations dialog and the
 * check-list chooser are handed to the system data module as callbacks before DataModuleCreate
 * runs. Any failure before the login ends the program with exit code 1.
 */
#include "app/Initialisation.h"
#include "app/TFDYSec.h"
#include "app/TFLCSecim.h"
#include "core/ProgramFolder.h"
#include "forms/TFFormList.h"
#include "forms/TableForms.h"
#include "i18n/Language.h"
#include "menus/MenuCommands.h"
#include "program/ProgramHooks.h"
#include "reports/ReportWindowsSetup.h"
#include "session/ProgramIdentity.h"
#include "session/TFDM.h"
#include "session/TFSDM.h"
#include "station/TFMain.h"
#include "ui/WidgetUserInterface.h"
#include "users/LoginService.h"
#include "users/PasswordPrompts.h"
#include "users/TFLogin.h"
#include "users/TFSifreGir.h"

#include <QApplication>

using namespace kb;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ApplicationTitle);
    WidgetUserInterface dialogs;
    // Installed first so that errors raised while opening the database can be shown.
    setUserInterface(&dialogs);

    QStringList args = QApplication::arguments().mid(1);
    initProgramFolder(args);

    TFSDM sdm(args);
    sdm.showDatabaseOperations = [] {
        TFDYSec dialog;
        return dialog.exec() == QDialog::Accepted;
    };
    sdm.showCheckList = TFLCSecim::choose;
    try {
        DataModuleCreate(sdm);
        sdm.DB.open();
    } catch (const HaltRequested&) {
        return 1;
    } catch (const std::exception& e) {
        ui().showError(QString::fromUtf8(e.what()));
        return 1;
    }

    TFDM dataModule;
    InstallTranslation();
    InstallProgramHooks();
    InstallReportWindows();
    users::setPasswordPrompt(users::TFSifreGir::ask);

    forms::RegisterFrameworkForms();
    station::TFMain window;
    dialogs.setMainWindow(&window);
    forms::SetOpenFormsHost(&window);
    menus::menuScriptHooks().mainWindow = [&window]() -> QObject* { return &window; };
    users::setMainWindowTranslator([&window](const QString& code) { SwitchLanguage(&window, code); });
    // Nobody reaches the main window without logging in; the login ends the
    // program itself when it is cancelled or closed.
    bool ended = false;
    // The terminator only records the request; main checks the flag after the login and returns
    // before the event loop runs.
    users::setApplicationTerminator([&ended] { ended = true; });
    // A start script may offer a user code, as a re-login offers the previous
    // one; the password is always typed.
    if (const QString offered = qEnvironmentVariable("KARTBAS_USER"); !offered.isEmpty())
        sdm.UserCode = users::LoginInput(offered);
    {
        users::TFLogin login;
        login.exec();
    }
    if (ended || !sdm.LoggedIn)
        return 1;
    window.show();
    return app.exec();
}
