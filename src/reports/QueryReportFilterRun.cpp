/*
 * Ties the filter to the report run. The filter is applied first, so a refused filter throws
 * before the working template is written or anything runs. Then the template is saved, the shared
 * texts are set and the statement runs.
 */
#include "reports/QueryReportFilterRun.h"

#include "core/ProgramFolder.h"
#include "reports/QueryReportRun.h"
#include "reports/ReportTexts.h"
#include "reports/TemplateFiles.h"
#include "reports/TextReportError.h"

namespace kb {

void RunFilteredQueryReport(const QString& fileName, const reports::QueryReportFile& report,
                            const reports::QueryReportFilter& filter, int outputItem, const QString& title)
{
    const reports::FilteredQueryReport filtered = reports::ApplyQueryReportFilter(report.sql, report.templateLines, filter);
    AppFolder(QStringLiteral("Tsr"));
    const QString templatePath = reports::TemplatePath(fileName);
    if (!reports::WriteTextLines(templatePath, filtered.templateLines))
        throw reports::TextReportError(templatePath + QStringLiteral(": the file cannot be written."));
    ReportConditionsText = filtered.conditionsText;
    // Parenthesised so that it can be joined to other conditions: "A=1 OR B=2" becomes "(A=1 OR
    // B=2)", and an empty condition stays empty.
    QueryFilterCondition = filtered.condition.isEmpty() ? QString() : QLatin1Char('(') + filtered.condition + QLatin1Char(')');
    RunQueryReportSql(fileName, filtered.sql, outputItem, title);
}

void ClearQueryReportFilter()
{
    ReportConditionsText.clear();
    QueryFilterCondition.clear();
}

} // namespace kb
