/*
 * Sends the statement of a query report and hands its rows to the output chosen in the filter
 * dialog. PrepareQueryReportSql rewrites the text, and isQuery decides between opening a data set
 * and running a command. routeOutput then sends the open set, by output item, to the text report,
 * spreadsheet, chart or FastReport host. The busy state and FSDM's connection are shared, and
 * ListOutputKind is set before the query opens.
 */
#include "reports/QueryReportRun.h"

#include "core/ProgramFolder.h"
#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/TDDSet.h"
#include "reports/QueryReportFile.h"
#include "reports/ReportTexts.h"
#include "reports/SpreadsheetExport.h"
#include "reports/TextReport.h"
#include "reports/TextReportError.h"
#include "reports/TextReportHost.h"
#include "session/Messages.h"
#include "session/TFSDM.h"

#include <QDir>

namespace kb {
namespace {

// The hourglass for the whole run, also when it fails.
class Hourglass {
public:
    Hourglass() { ui().setBusy(true); }
    ~Hourglass() { ui().setBusy(false); }
};

bool isQuery(const QString& sql)
{
    // Only the first occurrence counts, and the match is case-sensitive. "  SELECT ..." gives 2
    // and is a query; "INSERT INTO T SELECT ..." gives 14 and runs as a command.
    const qsizetype select = sql.indexOf(QLatin1String("SELECT"));
    const qsizetype transform = sql.indexOf(QLatin1String("TRANSFORM"));
    return (select >= 0 && select <= 3) || (transform >= 0 && transform <= 8);
}

int reportTimeout()
{
    bool isNumber = false;
    const int seconds =
        GetParam(QStringLiteral("Raporlar"), QStringLiteral("Zaman Asimi Suresi"), QStringLiteral("300")).trimmed().toInt(&isNumber);
    // A parameter that is not a whole number falls back to 300 seconds, so "5 min" gives 300.
    return isNumber ? seconds : 300;
}

// The immediate spreadsheet: the rows saved in the user's folder under the
// report's name and opened at once with the desktop's program.
void saveAndOpenSpreadsheet(data::DataSet& query, const QString& fileName, const QString& title)
{
    // Uses the user's folder when a session has one, else the program folder. The file is named
    // from the report's base name in upper case.
    const QString folder = FSDM && !FSDM->UserFolder.isEmpty() ? FSDM->UserFolder : programFolder();
    const QString path = folder + reports::QueryReportBaseName(fileName).toUpper() + QStringLiteral(".xlsx");
    const QString sheetTitle = title.isEmpty() ? fileName : title;
    // A workbook that cannot be written ends the export quietly; only a failed open raises.
    if (!reports::WriteExportWorkbook(query, sheetTitle, reports::SheetName(sheetTitle), true, path))
        return;
    if (!ui().openWithAssociatedProgram(path))
        throw reports::TextReportError(QStringLiteral("Dosya açılamadı: ") + QDir::toNativeSeparators(path));
}

void routeOutput(const QString& fileName, data::TDDSet& query, int item, const QString& title)
{
    TextReportHost& host = textReportHost();
    switch (item) {
    case 0:
    case 1:
    case 3:
    case 5:
        // The marker is matched anywhere in the upper-cased name, so "stok.sbl" is produced once
        // per row.
        if (fileName.toUpper().contains(QLatin1String(".SBL"))) {
            // One report per row; the detail stays unused so that the rows are not moved under the loop.
            const QString printer = GetStationParam(QStringLiteral("Printer"), QStringLiteral("Şablon Standart Printer"), QString());
            for (query.first(); !query.eof(); query.next())
                RunTextReport(fileName, &query, nullptr, printer);
        } else {
            RunTextReport(fileName, &query, &query);
        }
        break;
    case 2:
        // The workbook is saved and opened only when the station parameter is exactly "1";
        // otherwise the host exports it.
        if (GetStationParam(QStringLiteral("Excel"), QStringLiteral("Excel Ciktisini Once Kaydedip Sonra Goster"), QStringLiteral("0"))
            == QLatin1String("1")) {
            ReportTitleText = title;
            saveAndOpenSpreadsheet(query, fileName, title);
        } else {
            host.exportSpreadsheet(&query, fileName);
        }
        break;
    case 4:
        host.showChart(&query);
        break;
    case 6:
    case 7:
        ReportTitleText = title;
        host.runFastReport(reports::QueryReportBaseName(fileName) + QStringLiteral(".FR3"), &query);
        break;
    default:
        // Items outside 0 to 7 raise instead of producing nothing.
        throw reports::TextReportError(QStringLiteral("Unknown output kind %1").arg(item));
    }
}

} // namespace

QString PrepareQueryReportSql(QString sql, bool jet)
{
    if (sql.contains(QLatin1String("BUGUN")))
        sql.replace(QStringLiteral("BUGUN"), ProgDateSql());
    // Runs before the quote replacement, so DATEDIFF(d,... ends up as DATEDIFF('d',...).
    if (jet)
        sql.replace(QStringLiteral("DATEDIFF(d"), QStringLiteral("DATEDIFF(\"d\""));
    sql.replace(QLatin1Char('"'), QLatin1Char('\''));
    // Runs after double quotes became apostrophes, so LIKE "AB*" also turns into LIKE 'AB%'.
    sql.replace(QStringLiteral("*'"), QStringLiteral("%'"));
    return sql;
}

void RunQueryReportSql(const QString& fileName, const QString& sql, int outputItem, const QString& title)
{
    Hourglass hourglass;
    // Jet applies only when a session exists and is not SQL Server; without a session the Jet
    // rewrite is skipped.
    const QString text = PrepareQueryReportSql(sql, FSDM && !FSDM->IsSqlServer);
    if (FSDM && FSDM->ShowSqlWithFilters)
        ui().showMessage(text);
    // A non-query runs before the session check and needs no data set, output item or time-out.
    if (!isQuery(text)) {
        RunSqlWide(text);
        return;
    }
    if (!FSDM)
        throw reports::TextReportError(QStringLiteral("A query report needs a database connection: ") + fileName);
    FSDM->ListOutputKind = outputItem;
    data::TDDSet query;
    query.setConnection(&FSDM->DB);
    query.setCommandTimeout(reportTimeout());
    query.setCommandText(text);
    query.open();
    routeOutput(fileName, query, outputItem, title);
}

} // namespace kb
