/*
 * Writes the rows of a caller's query or of one table to a CSV or XLSX file. The options are read
 * first, and anything left over is a usage error. A rights check then depends on the source: a
 * query needs UserLevel 7 and SELECT text, and a table needs a plain name and the list right of
 * its form. The rows are opened on the session's connection and handed to the spreadsheet writer
 * inside RunShowingErrors.
 */
#include "cli/Verbs.h"

#include "core/UserError.h"
#include "core/UserInterface.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "data/dataset/DataSetError.h"
#include "reports/SpreadsheetExport.h"
#include "session/Messages.h"
#include "session/TFSDM.h"
#include "users/FormRights.h"

#include <QRegularExpression>

namespace kb::cli {
namespace {

bool refuse()
{
    ui().showError(Translated(QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !")));
    return false;
}

// A statement of the caller's reaches the database as it stands: like the sql
// verb, only the highest level may give one, and it must be a query.
bool maySelect(const QString& sql)
{
    if (FSDM->UserLevel != 7)
        return refuse();
    if (!IsSelectText(sql.trimmed())) {
        ui().showError(QStringLiteral("--sql needs a SELECT statement."));
        return false;
    }
    return true;
}

// A table is listed as its list form at the desk shows it: with that form's list right.
bool mayList(const QString& table)
{
    // Only a bare identifier passes, so the name can serve as a table name and be quoted into the
    // caption lookup.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plainName.match(table).hasMatch()) {
        ui().showError(QStringLiteral("--table needs a table name."));
        return false;
    }
    QString caption = SQLLookup(QStringLiteral("SELECT CAPTION FROM FORMLAR WHERE FORMADI = ") + QuotedSql(table));
    // A table without a FORMLAR row is checked under the caption "NAME Listesi".
    if (caption.isEmpty())
        caption = table + QStringLiteral(" Listesi");
    // refuse() shows the error and yields false, so the result is true only when rights checks are
    // off or the list right is held.
    return !FSDM->RightsCheckOn || users::HasListRight(FSDM->UserGroup, caption) || refuse();
}

} // namespace

int runExportVerb(const QStringList& arguments)
{
    QStringList args = arguments;
    const QString sql = textOption(args, QStringLiteral("--sql"));
    const QString table = textOption(args, QStringLiteral("--table"));
    const QString title = textOption(args, QStringLiteral("--title"));
    const QString out = textOption(args, QStringLiteral("--out"));
    const bool csv = out.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    // sql.isEmpty() == table.isEmpty() rejects giving both or neither. The file type comes only
    // from a .csv or .xlsx ending, in any letter case.
    if (!args.isEmpty() || sql.isEmpty() == table.isEmpty() || out.isEmpty()
        || !(csv || out.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)))
        throw UsageError{QStringLiteral("export (--sql \"SELECT ...\" | --table NAME) [--title TEXT] --out FILE.xlsx|FILE.csv")};
    if (!(sql.isEmpty() ? mayList(table) : maySelect(sql)))
        return Failed;
    const bool finished = data::RunShowingErrors([&] {
        data::TDDSet rows;
        rows.setConnection(&FSDM->DB);
        if (sql.isEmpty())
            rows.eTableName = table;
        else
            rows.setCommandText(sql);
        rows.open();
        if (csv)
            reports::WriteCsvFile(out, rows);
        else
            reports::WriteExportWorkbook(rows, title, reports::SheetName(title), true, out);
    });
    return finished ? Done : Failed;
}

} // namespace kb::cli
