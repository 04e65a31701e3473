/*
 * Runs the one statement text on the open database and prints its rows through printRows or its
 * affected-row count; a database error is shown and gives exit 1.
 */
#include "cli/RowPrinter.h"
#include "cli/Verbs.h"

#include "core/UserInterface.h"
#include "session/TFSDM.h"

#include <QTextStream>

namespace kb::cli {

int runSqlVerb(const QStringList& args)
{
    if (args.size() != 1)
        throw UsageError{QStringLiteral("sql takes one statement text")};
    try {
        db::ExecResult result = FSDM->DB.execute(args.first());
        QTextStream out(stdout);
        // A negative count prints as 0.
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
