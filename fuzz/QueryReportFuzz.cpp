// Any query report file with any filter: the file is read into its statement,
// kind and template, the filter fields are found, and the filter is written
// into the statement or refused with the report's own error. Each filter
// value must reach the statement as a literal, never as statement text.
#include "FuzzDatabase.h"

#include "reports/QueryReportFile.h"
#include "reports/QueryReportFilter.h"
#include "reports/TextReportError.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    kb::fuzz::OpenFuzzDatabase();
    const kb::SqlDialect dialect = data[0] % 2 ? kb::SqlDialect::Jet : kb::SqlDialect::SqlServer;
    // The report file, then after a NUL the person's entries: one value per line, the last the extra condition.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype split = text.indexOf(QChar(0));
    const QStringList fileLines = text.left(split < 0 ? text.size() : split).split(QLatin1Char('\n'));
    QStringList entries = split < 0 ? QStringList() : text.mid(split + 1).split(QLatin1Char('\n'));

    const kb::reports::QueryReportFile report = kb::reports::QueryReportFile::parse(fileLines);
    kb::reports::QueryReportTitle(report.templateLines);
    kb::reports::QueryReportFilter filter;
    const QStringList fields = kb::reports::FilterFields(report.templateLines, data[0] & 2);
    for (qsizetype i = 0; i < fields.size() && i < 7 && entries.size() > 1; ++i) {
        kb::reports::FilterRow row;
        row.field = fields.at(i);
        row.first = entries.takeFirst();
        row.last = i % 2 && entries.size() > 1 ? entries.takeFirst() : QString();
        row.orJoin = i % 3 == 2;
        filter.rows.append(row);
    }
    if (!entries.isEmpty())
        filter.extraCondition = entries.takeLast();
    if (!fields.isEmpty())
        filter.groupField = fields.first();
    try {
        const kb::reports::FilteredQueryReport done =
            kb::reports::ApplyQueryReportFilter(report.sql, report.templateLines, filter, dialect);
        // A value with an apostrophe that was written in must have it doubled.
        for (const kb::reports::FilterRow& row : filter.rows) {
            if (row.first.size() >= 3 && row.first.contains(QLatin1Char('\'')) && !report.sql.contains(row.first)
                && done.sql.contains(row.first)
                && !done.sql.contains(QString(row.first).replace(QLatin1Char('\''), QStringLiteral("''")))) {
                std::fprintf(stderr, "value reached the statement unquoted: %s\n", qPrintable(row.first));
                std::abort();
            }
        }
    } catch (const kb::reports::TextReportError&) {
    }
    return 0;
}
