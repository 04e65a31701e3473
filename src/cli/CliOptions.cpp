/*
 * Shared helpers for the verbs. The option readers take a flag and its value out of the argument
 * list, so the verb can then check what remains for leftovers. A gate checks SQL given by the
 * caller, and one helper answers password prompts from an environment variable.
 */
#include "cli/Verbs.h"

#include "core/UserInterface.h"
#include "data/SqlRoutines.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/PasswordPrompts.h"

#include <QProcessEnvironment>
#include <QScopeGuard>

namespace kb::cli {

// Removes the first "name VALUE" pair and returns VALUE. An absent flag and a flag given an empty
// value both come back empty, and a flag in last place is a usage error.
QString textOption(QStringList& args, const QString& name)
{
    const int at = args.indexOf(name);
    if (at < 0)
        return {};
    if (at + 1 >= args.size())
        throw UsageError{name + QStringLiteral(" needs a value")};
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

std::optional<int> intOption(QStringList& args, const QString& name)
{
    const int at = args.indexOf(name);
    if (at < 0)
        return std::nullopt;
    bool ok = false;
    // value() yields an empty string past the end of the list, so a trailing flag also fails the
    // number check and throws.
    const int value = args.value(at + 1).toInt(&ok);
    if (!ok)
        throw UsageError{name + QStringLiteral(" needs a whole number")};
    args.remove(at, 2);
    return value;
}

bool callerSelectAllowed(const QString& sql)
{
    if (FSDM->UserLevel != 7) {
        ui().showError(Translated(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
        return false;
    }
    if (!IsSelectText(sql.trimmed())) {
        ui().showError(QStringLiteral("--sql needs a SELECT statement."));
        return false;
    }
    return true;
}

// When the variable is set, every password question asked during ask() is answered with its value.
// The guard puts back an empty prompt on every exit, exceptions included.
bool withPasswordFrom(const QString& variable, const std::function<bool()>& ask)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(variable))
        return ask();
    const QString password = environment.value(variable);
    users::setPasswordPrompt([password](const QString&) { return std::optional<QString>(password); });
    const auto restore = qScopeGuard([] { users::setPasswordPrompt({}); });
    return ask();
}

} // namespace kb::cli
