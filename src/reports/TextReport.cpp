/*
 * Turns a text template into report lines and sends them to an output. RunTextReport picks the
 * output kind, may open the template for editing, or skip it for the auto layout and spreadsheet
 * outputs, then reads the file. ExpandTextReport walks the lines: a query mark runs the next line
 * as SQL and replaces the detail dataset, a detail line expands into rows through
 * ExpandDetailBand, and any other line gets its printer codes decoded and header fields filled.
 * The page header lines are cleared for each report and set by each detail band. output then
 * routes the lines to the host by template name and kind.
 */
#include "reports/TextReport.h"

#include "core/ProgramFolder.h"
#include "data/ParameterStore.h"
#include "data/SqlLiterals.h"
#include "data/SqlRoutines.h"
#include "data/dataset/DataSetError.h"
#include "reports/DetailBand.h"
#include "reports/PlainLine.h"
#include "reports/PrinterCodes.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportError.h"
#include "reports/TextReportHost.h"
#include "session/Messages.h"
#include "session/ProgramIdentity.h"
#include "session/TFSDM.h"

#include <QDir>

namespace kb {
namespace {

using reports::TextReportContext;

const QString kQueryMark = QStringLiteral(">>>>>>>>>>>>>>>");

// The test ignores case, so "siparis.rpf" contains ".RPF".
bool has(const QString& fileName, const char* part) { return fileName.toUpper().contains(QLatin1String(part)); }

// The output kind after the rules for ".RPF" templates.
int adjustedKind(const QString& fileName)
{
    // For example, with ListOutputKind 5 an ".RPF" template gets kind 0; with ProgramKind 8 and
    // the direct-output parameter at its default "1", the same template gets kind 9.
    int kind = FSDM ? FSDM->ListOutputKind : 0;
    if (has(fileName, ".RPF") && kind != 9)
        kind = 0;
    if (has(fileName, ".RPF") && ProgramKind == 8
        && GetParam(QStringLiteral("Yazici"), QStringLiteral("Siparis ve Adisyon Direk Dos Ciktisi Ver"), QStringLiteral("1"))
               == QLatin1String("1"))
        kind = 9;
    return kind;
}

// The statement of a query line: the program date for "BUGUN", the open filter
// dialog's condition after every "WHERE".
QString querySql(QString sql)
{
    sql.replace(QStringLiteral("BUGUN"), ProgDateSql());
    const QString condition = textReportHost().filterCondition();
    if (condition.isEmpty())
        return sql;
    const QString insertion = QLatin1Char(' ') + condition + QStringLiteral(" AND");
    // The next search starts after the inserted text, so the same WHERE is not found again. For
    // example, with condition "A=1", "SELECT * FROM T WHERE X=2" becomes "SELECT * FROM T WHERE
    // A=1 AND X=2"; each further WHERE in a subquery gets the same insertion.
    for (qsizetype at = sql.indexOf(QLatin1String("WHERE")); at >= 0;
         at = sql.indexOf(QLatin1String("WHERE"), at + 5 + insertion.size()))
        sql.insert(at + 5, insertion);
    return sql;
}

// Runs the statement of a query line on the shared query; its rows become the detail.
data::DataSet* runQueryLine(const QString& sql)
{
    if (!FSDM)
        throw reports::TextReportError(QStringLiteral("A query line needs a database connection: ") + sql);
    if (!RunSqlWide(querySql(sql)))
        throw data::SilentAbort();  // RunSqlWide has reported the error
    // The shared query of the data module is returned, so a later query line replaces the rows
    // that an earlier one produced.
    return &FSDM->q;
}

bool isFolioTemplate(const QString& fileName)
{
    return has(fileName, "TCIN.RPF") || has(fileName, "FFATURA.RPF") || has(fileName, "OZFAT.RPF");
}

void output(int kind, const QString& fileName, const QStringList& lines, data::DataSet* header,
            data::DataSet* detail, const QString& printerName)
{
    TextReportHost& host = textReportHost();
    // Folio and invoice templates take their output from the station parameter and ignore the
    // kind; values 0 and 2 both show the screen, and any other value outputs nothing.
    if (isFolioTemplate(fileName)) {
        const QString folioKind = GetStationParam(
            QStringLiteral("Printer"), QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
            QStringLiteral("0"));
        if (folioKind == QLatin1String("0") || folioKind == QLatin1String("2"))
            host.showScreen(fileName, lines);
        else if (folioKind == QLatin1String("1"))
            host.printRaw(lines, fileName, printerName);
        else if (folioKind == QLatin1String("3"))
            host.exportSpreadsheet(detail, fileName);
        else if (folioKind == QLatin1String("4"))
            host.saveTextFile(lines);
        return;
    }
    const bool orderTemplate = has(fileName, ".RPF");
    const bool listTemplate = has(fileName, ".LST");
    // Kinds other than 0, 1, 2, 3, 5 and 9 produce no output here.
    switch (kind) {
    case 0:
        host.showScreen(fileName, lines);
        break;
    case 1:
        if (orderTemplate)
            host.showScreen(fileName, lines);
        else
            host.showAutoLayout(fileName, header);
        break;
    case 2:
        host.exportSpreadsheet(detail, fileName);
        break;
    case 3:
        host.saveTextFile(lines);
        break;
    case 5:
        if (listTemplate)
            host.runFastReport(fileName.toUpper().replace(QLatin1String(".LST"), QLatin1String(".FR3")), detail);
        else if (!orderTemplate)
            host.saveXml(detail);
        break;
    case 9:
        // A list template reaches kind 9 only from the start-up default; it
        // goes to the raw printer as every other template does.
        host.printRaw(lines, fileName, printerName);
        break;
    default:
        break;
    }
}

} // namespace

qsizetype ExpandDetailBand(QStringList& lines, qsizetype index, TextReportContext& context, data::DataSet* detail)
{
    const reports::DetailTemplate band = reports::DetailTemplate::parse(lines.at(index));
    // The two lines above the band become the page header; near the top, the missing ones are
    // empty.
    PageHeaderLine1 = index >= 2 ? lines.at(index - 2) : QString();
    PageHeaderLine2 = index >= 1 ? lines.at(index - 1) : QString();
    if ((context.hasExtension(QStringLiteral(".RPR")) || context.hasExtension(QStringLiteral(".LST")))
        && !ReportConditionsText.isEmpty()) {
        // The conditions text goes two lines above the band, cut to the band line's width minus
        // one, with an empty line after it. index grows by 2 so that it still points at the band
        // line.
        const qsizetype at = qMax<qsizetype>(0, index - 2);
        const QString conditions = QLatin1Char(' ') + ReportConditionsText.trimmed();
        lines.insert(at, conditions.left(qMax<qsizetype>(0, band.line.size() - 1)));
        lines.insert(at + 1, QString());
        index += 2;
    }
    // The band line is blanked first, so with no active detail the report keeps an empty line in
    // its place.
    lines[index] = QString();
    if (!detail || !detail->active())
        return index;
    const QStringList produced = reports::DetailBand(context, band, detail).expand();
    QStringList expanded = lines.mid(0, index);
    expanded.reserve(lines.size() + produced.size());
    expanded += produced;
    expanded += lines.mid(index);
    lines = std::move(expanded);
    // For example, a band at index 4 that produces 3 lines leaves the blank line at index 7, which
    // is returned; the caller's loop continues after it.
    return index + produced.size();
}

QStringList ExpandTextReport(const QString& fileName, const QStringList& templateLines, data::DataSet* header,
                             data::DataSet*& detail)
{
    TextReportContext context = TextReportContext::read(fileName);
    PageHeaderLine1.clear();
    PageHeaderLine2.clear();
    QStringList lines = templateLines;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A query mark line and the SQL line after it are both removed. The line that moves into
        // position i is then processed in the same pass, and a mark without a following line ends
        // the loop.
        if (lines.at(i).contains(kQueryMark)) {
            lines.removeAt(i);
            if (i >= lines.size())
                break;
            detail = runQueryLine(lines.at(i));
            lines.removeAt(i);
            if (i >= lines.size())
                break;
        }
        const QString line = lines.at(i);
        if (reports::IsDetailLine(line))
            i = ExpandDetailBand(lines, i, context, detail);
        else
            lines[i] = FillPlainLine(ExpandPrinterCodes(line), header);
    }
    return lines;
}

bool RunTextReport(const QString& fileName, data::DataSet* header, data::DataSet* detail, const QString& printerName)
{
    const int kind = adjustedKind(fileName);
    const QString path = reports::TemplatePath(fileName);
    // When the password is refused, the report runs normally with kind 4.
    if ((has(fileName, ".RPF") || has(fileName, ".LST")) && kind == 4
        && textReportHost().askOperationPassword(QStringLiteral("Liste Çıktı Tasarımı"))) {
        textReportHost().editTemplate(path);
        return false;
    }
    // With kinds 1 and 2, ".RPR" templates go to their output from the datasets alone, without
    // reading or expanding the template.
    if (has(fileName, ".RPR") && (kind == 2 || kind == 1)) {
        if (kind == 2)
            textReportHost().exportSpreadsheet(detail, fileName);
        else
            textReportHost().showAutoLayout(fileName, header);
        return true;
    }
    const std::optional<QStringList> templateLines = reports::ReadTextLines(path);
    if (!templateLines)
        throw reports::TextReportError(QDir::toNativeSeparators(programFolder() + QStringLiteral("Tsr/") + fileName)
                                       + QLatin1Char(' ') + Translated(QStringLiteral("Form Dosyasi Bulunamadi")));
    // detail is passed by reference, so a query line in the template also changes the dataset
    // handed to output.
    const QStringList lines = ExpandTextReport(fileName, *templateLines, header, detail);
    output(kind, fileName, lines, header, detail, printerName);
    return true;
}

} // namespace kb
