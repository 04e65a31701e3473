/*
 * Entry point of the command-line program. It builds a Qt application, a graphical one only for
 * verbs that draw, installs the terminal user interface, reads the global options and dispatches
 * the first remaining word to a verb function. Help, version and locate are answered before any
 * database work. Every other verb runs only after the system data module has read its settings and
 * opened the database and the user has logged in. A UsageError thrown anywhere on that path prints
 * its text and the usage to standard error and exits 2, while verbs return Done or Failed
 * themselves.
 */
#include "cli/CliLogin.h"
#include "cli/CliUserInterface.h"
#include "cli/Verbs.h"

#include "app/Initialisation.h"
#include "core/ProgramFolder.h"
#include "session/DatabaseSettings.h"
#include "session/ProgramIdentity.h"
#include "session/TFDM.h"
#include "session/TFSDM.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <functional>
#include <map>
#include <memory>

using namespace kb;

namespace {

// Printed in full for --help and after every usage error; it lists the verbs of the dispatch map
// in main plus locate, which main handles on its own.
const char* const kUsage =
    "usage: kartbas-cli [--program-dir DIR] [--user CODE] VERB ...\n"
    "       kartbas-cli --help | -h | --version\n"
    "the password comes from KARTBAS_PASSWORD, else from a prompt on the terminal;\n"
    "the database is the one of Database.Ini in the program folder (SQL Server or embedded)\n"
    "verbs:\n"
    "  sql TEXT                         run a statement on the configured database\n"
    "  demo-db [--rooms N] [--reservations N] [--seed N]\n"
    "                                   fill the embedded demo database with a hotel\n"
    "  upgrade                          run the start-up sequence on the configured database\n"
    "  param get SECTION KEY [DEFAULT]  print a parameter\n"
    "  param set SECTION KEY VALUE      change a parameter and print it\n"
    "  report TEMPLATE [--sql TEXT] [--out FILE | --pdf FILE]\n"
    "                                   run the text report of a template in Tsr\n"
    "                                   (--pdf: its automatic banded layout)\n"
    "  fr DESIGN [--sql SELECT] (--pdf FILE | --png PREFIX | --xlsx FILE)\n"
    "                                   render a banded design of the report folder\n"
    "  export (--sql TEXT | --table NAME) [--title TEXT] --out FILE.xlsx|FILE.csv\n"
    "                                   write the rows as the desk's spreadsheet export\n"
    "  query-report FILE.RPR [--where FIELD=V1[..V2]]... [--kind N] [--out FILE]\n"
    "                                   run a query report of RPR with the filter dialog's conditions\n"
    "  script TEXT                      run a command script with the menus' functions\n"
    "  guests [--reservations] [--in-house]\n"
    "                                   list the card station's guests\n"
    "  card write --kno N --sira S      write the guest's card\n"
    "  card write --room R --from YYYY-MM-DDTHH:MM --to YYYY-MM-DDTHH:MM\n"
    "                                   write a card by hand\n"
    "  card read | card erase           read or erase the card in the encoder\n"
    "  card clear-number --kno N --sira S [--yes]\n"
    "                                   clear the guest's card number\n"
    "  keys [--kno N]                   print the key trail, newest first\n"
    "  user list                        list the users and groups (no passwords)\n"
    "  user add CODE --group G [--name TEXT] [--level N]\n"
    "                                   add a user; the password from KARTBAS_NEW_PASSWORD or the terminal\n"
    "  user set-password CODE           set a user's password (KARTBAS_NEW_PASSWORD or the terminal)\n"
    "  group add CODE --level N [--name TEXT]\n"
    "                                   add a rights group of level 0..7\n"
    "  rights add-groups FORM           give every group without one a rights row for the form\n"
    "  log restore LOGID                put a deleted record back from the log\n"
    "  sms credit                       print the SMS gateway's credit and originators\n"
    "  sms send --number N --text TEXT  send one text message (KARTBAS_SMS_PASSWORD when none is set)\n"
    "  locate KNO                       show the reservation on the running station (no login)\n";

// Start-up as the station does it, without windows: settings, connection.
bool startSystemDataModule(TFSDM& sdm)
{
    // HaltRequested from start-up is reported as a missing database configuration, and any other
    // std::exception, from the settings or from opening the connection, is shown with its own
    // text; both give false.
    try {
        DataModuleCreate(sdm);
        sdm.DB.open();
        return true;
    } catch (const HaltRequested&) {
        ui().showError(QStringLiteral("No database is configured: run the station once, or write Database.Ini."));
    } catch (const std::exception& e) {
        ui().showError(QString::fromUtf8(e.what()));
    }
    return false;
}

// The banded reports draw text, which needs the graphical side of Qt; the
// command line never shows a window, so it draws off screen.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char* argv[])
{
    // Every argument is scanned, not just the verb, so "report T --pdf out.pdf" also gets the
    // graphical application; a value that equals one of these words counts as well.
    bool banded = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        banded = banded || arg == "fr" || arg == "--pdf" || arg == "query-report";
    }
    if (!banded)
        return std::make_unique<QCoreApplication>(argc, argv);
    // The offscreen platform is set only when the caller chose none, so an explicit
    // QT_QPA_PLATFORM wins; it must be in place before QGuiApplication is constructed, because
    // that constructor reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char* argv[])
{
    // Created first because QCoreApplication::arguments and setApplicationName need the instance;
    // argc is passed by reference because Qt keeps a reference to it for the application's
    // lifetime.
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(ApplicationTitle);
    // The terminal interface lives on main's stack for the whole run, so every error shown by
    // later steps, including the start-up catch handlers, goes to it.
    cli::CliUserInterface terminal;
    setUserInterface(&terminal);

    // Drops the program name; the option readers below work on this list.
    QStringList args = QCoreApplication::arguments().mid(1);
    // Maps each verb word to its handler; locate is not in the map because it is handled before
    // database start-up.
    const std::map<QString, std::function<int(const QStringList&)>> verbs = {
        {QStringLiteral("sql"), cli::runSqlVerb},
        {QStringLiteral("demo-db"), cli::runDemoDbVerb},
        {QStringLiteral("upgrade"), cli::runUpgradeVerb},
        {QStringLiteral("param"), cli::runParamVerb},
        {QStringLiteral("report"), cli::runReportVerb},
        {QStringLiteral("fr"), cli::runFrVerb},
        {QStringLiteral("export"), cli::runExportVerb},
        {QStringLiteral("query-report"), cli::runQueryReportVerb},
        {QStringLiteral("guests"), cli::runGuestsVerb},
        {QStringLiteral("card"), cli::runCardVerb},
        {QStringLiteral("keys"), cli::runKeysVerb},
        {QStringLiteral("script"), cli::runScriptVerb},
        {QStringLiteral("user"), cli::runUserVerb},
        {QStringLiteral("group"), cli::runGroupVerb},
        {QStringLiteral("rights"), cli::runRightsVerb},
        {QStringLiteral("log"), cli::runLogVerb},
        {QStringLiteral("sms"), cli::runSmsVerb},
    };
    try {
        // The program folder and the user code are read from args before the help and verb checks,
        // so args.first() below is expected to be the verb word.
        initProgramFolder(args);
        const QString userCode = cli::takeUserOption(args);
        // Help and version count only as the first word after the global options, and they need
        // neither a database nor a login.
        if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
            QTextStream(stdout) << kUsage;
            return cli::Done;
        }
        if (!args.isEmpty() && args.first() == QLatin1String("--version")) {
            QTextStream(stdout) << "kartbas-cli " << KB_VERSION << '\n';
            return cli::Done;
        }
        // A missing verb is a usage error with exit 2, not a run failure.
        if (args.isEmpty())
            throw cli::UsageError{QStringLiteral("no verb given")};
        // locate gets the words after its name and runs before the verb lookup, the database and
        // the login.
        if (args.first() == QLatin1String("locate"))
            return cli::runLocateVerb(args.mid(1));
        // An unknown verb is rejected here, before the database is opened, so a mistyped verb
        // never needs a connection or a password.
        const auto verb = verbs.find(args.first());
        if (verb == verbs.end())
            throw cli::UsageError{QStringLiteral("unknown verb: ") + args.first()};

        // The system data module and TFDM stay on main's stack until the verb returns, so the
        // verb's database work can use them: settings and connection first, then the data module,
        // then login.
        TFSDM sdm({});
        if (!startSystemDataModule(sdm))
            return cli::Failed;
        TFDM dataModule;
        // Every verb runs for a logged-in user, as the station does.
        if (!cli::logIn(userCode, args))
            return cli::Failed;
        // The verb sees only the words after its name, and its return value becomes the exit
        // status.
        return verb->second(args.mid(1));
    } catch (const cli::UsageError& e) {
        // A UsageError from option parsing or from any verb ends here: its text, then the full
        // usage, on standard error.
        QTextStream err(stderr);
        err << e.text << '\n' << kUsage;
        return cli::BadCall;
    }
}
