/*
 * Implements the command line's user, group, rights and log verbs on top of the admin routines.
 * Each verb first checks its arguments and throws UsageError, then runs its work through run.
 * Inside the work, requireAllowed asks the system password and checks the rights on the matching
 * administration form before anything is changed. A refusal throws the local Refused type after
 * its message has been given, so run only turns it into Failed; any other exception is shown and
 * also gives Failed. New passwords come from newPassword, which both adding a user and setting a
 * password use.
 */
#include "cli/RowPrinter.h"
#include "cli/Verbs.h"

#include "admin/AdminRights.h"
#include "admin/DeletedRecordRestore.h"
#include "admin/FormRightsRows.h"
#include "admin/UserAccounts.h"
#include "core/UserError.h"
#include "core/UserInterface.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

#include <QProcessEnvironment>
#include <QTextStream>

namespace kb::cli {
namespace {

// The administration forms open from the settings menu behind the system
// password, and their actions need the form's rights: so do these verbs.
// A refusal that has been said already.
struct Refused {};

void requireAllowed(const QString& caption, std::initializer_list<users::Right> rights)
{
    // A refused password ends the verb without adding a message here.
    if (!withPasswordFrom(QStringLiteral("KARTBAS_SYSTEM_PASSWORD"), [] { return users::AskSystemPassword(); }))
        throw Refused();
    // Rights are checked in the order given; the first one missing is reported and stops the
    // check.
    for (users::Right right : rights) {
        if (!admin::HoldsFormRight(caption, right)) {
            ui().showError(Translated(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
            throw Refused();
        }
    }
}

// Runs a verb's work: refusals and the database's errors end it with 1.
int run(const std::function<void()>& work)
{
    // The verbs throw UsageError before they call run, so a usage mistake does not pass through
    // these handlers.
    try {
        work();
        return Done;
    } catch (const Refused&) {
        return Failed;
    } catch (const std::exception& error) {
        ui().showError(QString::fromUtf8(error.what()));
        return Failed;
    }
}

// The new password from KARTBAS_NEW_PASSWORD, else typed twice on the terminal.
std::optional<QString> newPassword()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A value set in the environment is taken as given, without the confirming second entry.
    if (environment.contains(QStringLiteral("KARTBAS_NEW_PASSWORD")))
        return environment.value(QStringLiteral("KARTBAS_NEW_PASSWORD"));
    const QString caption = QStringLiteral("Sifre Degistirme");
    const std::optional<QString> first = ui().askText(caption, QStringLiteral("Yeni Şifre"), QString(), true);
    if (!first)
        return std::nullopt;
    const std::optional<QString> again = ui().askText(caption, QStringLiteral("Yeni Şifre (Tekrar)"), QString(), true);
    // Both entries are compared in their stored form, so texts that store alike count as equal; a
    // cancelled repeat is treated as a mismatch.
    if (!again || admin::StoredPassword(*again) != admin::StoredPassword(*first)) {
        ui().showError(Translated(QStringLiteral("Kontrol Amacıyla Girdiğiniz Yeni Şifre Yanlış; Lütfen Düzeltiniz.")));
        return std::nullopt;
    }
    return first;
}

int listUsers(const QStringList& args)
{
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("user list takes no arguments")};
    return run([] {
        admin::RequireUserEditorLevel();
        requireAllowed(admin::UserEditorCaption, {users::Right::List});
        db::ExecResult result = FSDM->DB.execute(admin::AccountListSql());
        QTextStream out(stdout);
        printRows(*result.cursor, out);
    });
}

int addUser(const QStringList& arguments)
{
    // runUserVerb only sends add here with a code that does not start with --, so the first
    // argument is the code.
    QStringList args = arguments;
    const QString code = args.value(0);
    args.removeFirst();
    admin::AccountRow row;
    row.code = code;
    row.group = textOption(args, QStringLiteral("--group"));
    const QString name = textOption(args, QStringLiteral("--name"));
    row.level = intOption(args, QStringLiteral("--level"));
    // A missing group, or any argument still in the list after the options are read, makes the
    // call a usage error.
    if (row.group.isEmpty() || !args.isEmpty())
        throw UsageError{QStringLiteral("user add CODE --group G [--name TEXT] [--level N]")};
    return run([&] {
        admin::RequireUserEditorLevel();
        requireAllowed(admin::UserEditorCaption, {users::Right::Add});
        admin::CheckAccountRow(row);
        // The password is asked only after the level, rights and row checks pass, so a rejected
        // row never prompts for one.
        const std::optional<QString> password = newPassword();
        if (!password)
            throw Refused();
        admin::AddUser(row, name, *password);
        ShowInfo(QStringLiteral("Kullanıcı eklendi : ") + row.code.trimmed());
    });
}

int setPassword(const QStringList& args)
{
    if (args.size() != 1)
        throw UsageError{QStringLiteral("user set-password CODE")};
    return run([&] {
        admin::RequireUserEditorLevel();
        requireAllowed(admin::UserEditorCaption, {users::Right::Change});
        const std::optional<QString> password = newPassword();
        // A cancelled or mismatched entry ends the verb as refused, and SetUserPassword is not
        // called.
        if (!password)
            throw Refused();
        admin::SetUserPassword(args.at(0), *password);
        ShowInfo(QStringLiteral("Şifreniz Başarı ile Değiştirildi"));
    });
}

} // namespace

int runUserVerb(const QStringList& args)
{
    const QString action = args.value(0);
    if (action == QLatin1String("list"))
        return listUsers(args.mid(1));
    // An add with no code, or with an option where the code should be, falls through to the usage
    // error.
    if (action == QLatin1String("add") && args.size() >= 2 && !args.at(1).startsWith(QLatin1String("--")))
        return addUser(args.mid(1));
    if (action == QLatin1String("set-password"))
        return setPassword(args.mid(1));
    throw UsageError{QStringLiteral("user list | user add CODE --group G [--name TEXT] [--level N] | user set-password CODE")};
}

int runGroupVerb(const QStringList& arguments)
{
    QStringList args = arguments;
    if (args.value(0) != QLatin1String("add") || args.size() < 2 || args.at(1).startsWith(QLatin1String("--")))
        throw UsageError{QStringLiteral("group add CODE --level N [--name TEXT]")};
    const QString code = args.at(1);
    args.remove(0, 2);
    const std::optional<int> level = intOption(args, QStringLiteral("--level"));
    const QString name = textOption(args, QStringLiteral("--name"));
    if (!level || !args.isEmpty())
        throw UsageError{QStringLiteral("group add CODE --level N [--name TEXT]")};
    return run([&] {
        // Adding a group checks only the group editor's Add right; the user editor level is not
        // required here.
        requireAllowed(admin::GroupEditorCaption, {users::Right::Add});
        admin::AddGroup(code, *level, name);
        ShowInfo(QStringLiteral("Grup eklendi : ") + code.trimmed());
    });
}

int runRightsVerb(const QStringList& args)
{
    if (args.size() != 2 || args.at(0) != QLatin1String("add-groups") || args.at(1).trimmed().isEmpty())
        throw UsageError{QStringLiteral("rights add-groups FORM")};
    return run([&] {
        // Adding groups to a form needs both List and Add on the rights editor; the number of rows
        // added is printed alone on standard output.
        requireAllowed(admin::RightsEditorCaption, {users::Right::List, users::Right::Add});
        const long long added = admin::AddGroupsToForm(args.at(1));
        QTextStream(stdout) << added << '\n';
    });
}

int runLogVerb(const QStringList& args)
{
    bool ok = false;
    const qlonglong logId = args.value(1).toLongLong(&ok);
    // args.value(1) yields empty text when the id is absent, so the conversion fails and gives the
    // usage error, as zero or a negative id does.
    if (args.size() != 2 || args.at(0) != QLatin1String("restore") || !ok || logId <= 0)
        throw UsageError{QStringLiteral("log restore LOGID")};
    return run([&] {
        requireAllowed(admin::LogViewerCaption, {users::Right::List});
        // A restore that returns false ends with Failed but adds no message here.
        if (!admin::RestoreDeletedRecord(logId))
            throw Refused();
    });
}

} // namespace kb::cli
