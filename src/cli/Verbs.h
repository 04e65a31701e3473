#pragma once

#include <QStringList>
#include <functional>
#include <optional>

namespace kb::cli {

enum ExitStatus { Done = 0, Failed = 1, BadCall = 2 };

// A call that is wrong in itself; main prints the text with the usage and exits 2.
struct UsageError {
    QString text;
};

// sql TEXT: a query prints its rows, a command the number of rows it changed.
int runSqlVerb(const QStringList& args);
// demo-db [--rooms N] [--reservations N] [--seed N]: fills the embedded demo database.
int runDemoDbVerb(const QStringList& args);
// upgrade: the start-up sequence has run; nothing more to do.
int runUpgradeVerb(const QStringList& args);
// param get SECTION KEY [DEFAULT] | param set SECTION KEY VALUE
int runParamVerb(const QStringList& args);

// report TEMPLATE [--sql TEXT] [--out FILE | --pdf FILE]: the text report of a
// template in "Tsr" over the statement's rows (or the template's own query
// line); with --pdf its automatic banded layout as a PDF.
int runReportVerb(const QStringList& args);
// fr DESIGN [--sql SELECT] (--pdf FILE | --png PREFIX | --xlsx FILE): a banded
// design of the report folder over the statement's rows, written to a file.
int runFrVerb(const QStringList& args);

// export (--sql TEXT | --table NAME) [--title TEXT] --out FILE: the desk's
// spreadsheet export (.xlsx) or its CSV file (.csv) of the rows.
int runExportVerb(const QStringList& args);

// query-report FILE.RPR [--where FIELD=V1[..V2]]... [--kind N] [--out FILE]:
// a query report completed as its filter dialog completes it, to the output
// kind of the file or --kind (text to --out or standard output; the
// automatic layout and banded designs as PDF, the spreadsheet as .xlsx or
// .csv, XML to --out).
int runQueryReportVerb(const QStringList& args);

// guests [--reservations] [--in-house]: the card station's guest list.
int runGuestsVerb(const QStringList& args);
// card write (--kno N --sira S | --room R --from T --to T) | card read | card erase
// | card clear-number --kno N --sira S [--yes]: the card station's card operations.
int runCardVerb(const QStringList& args);
// keys [--kno N]: the key trail, newest first, after the system password.
int runKeysVerb(const QStringList& args);
// script TEXT: runs a command script with the host functions of the menus.
int runScriptVerb(const QStringList& args);
// user list | user add CODE --group G [--name TEXT] [--level N] | user
// set-password CODE: the user editor's work (level 5, the system password).
int runUserVerb(const QStringList& args);
// group add CODE --level N [--name TEXT]: a rights group.
int runGroupVerb(const QStringList& args);
// rights add-groups FORM: every group gets its rights row for the form.
int runRightsVerb(const QStringList& args);
// log restore LOGID: a deleted record back from the log.
int runLogVerb(const QStringList& args);
// sms credit | sms send --number N --text TEXT: the SMS gateway's credit and
// originators, or one message to one number, after the system password.
int runSmsVerb(const QStringList& args);
// locate KNO: asks the station of this program folder to show the
// reservation; needs no database and no login.
int runLocateVerb(const QStringList& args);

// Options "--name VALUE" taken out of the arguments: the text (empty when
// absent), or a whole number (nullopt when absent). A missing or wrong value
// is a UsageError.
QString textOption(QStringList& args, const QString& name);
std::optional<int> intOption(QStringList& args, const QString& name);

// A statement of the caller's reaches the database as it stands: like the sql
// verb, only the highest rights level may give one, and it must be a query.
// False (the refusal shown) otherwise.
bool callerSelectAllowed(const QString& sql);

// Runs Ask with every password prompt answered from the environment variable
// when it is set (even empty); otherwise the prompts go to the terminal.
// Passwords never come from arguments. Returns what Ask returns.
bool withPasswordFrom(const QString& variable, const std::function<bool()>& ask);

} // namespace kb::cli
