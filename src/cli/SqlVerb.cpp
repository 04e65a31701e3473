#include "cli/RowPrinter.h"
#include "cli/Verbs.h"

#include "core/UserInterface.h"
#include "db/ConnectionString.h"
#include "session/TFSDM.h"

#include <QTextStream>

namespace kb::cli {

bool refuseUnlessEmbedded(const QString& verb)
{
    // Without logins a statement could reach a shared server unchecked.
    if (db::ConnectionString::parse(FSDM->DB.connectionString()).isEmbedded())
        return true;
    ui().showError(QStringLiteral("The %1 verb runs only on the embedded database.").arg(verb));
    return false;
}

int runSqlVerb(const QStringList& args)
{
    if (args.size() != 1)
        throw UsageError{QStringLiteral("sql takes one statement text")};
    try {
        db::ExecResult result = FSDM->DB.execute(args.first());
        QTextStream out(stdout);
        if (result.cursor)
            printRows(*result.cursor, out);
        else
            out << qMax(0LL, result.rowsAffected) << '\n';
        return Done;
    } catch (const db::SqlError& e) {
        ui().showError(e.text());
        return Failed;
    }
}

} // namespace kb::cli
