#pragma once

#include <QString>
#include <QStringList>

namespace kb::data {
class DataSet;
}

namespace kb {

namespace reports {
struct TextReportContext;
}

// Produces one text report from the template "Tsr/" + FileName and hands it to
// the output of the output kind (ListOutputKind, adjusted for ".RPF"
// templates). The header dataset fills the plain lines, the detail dataset the
// detail band (a query line in the template replaces it). PrinterName, when
// given, preselects the raw printer. False when the template was opened for
// editing instead, true otherwise. A missing template, a broken one or a field
// the user would not do without throws reports::TextReportError; a failing
// query line has reported its error and throws data::SilentAbort.
bool RunTextReport(const QString& fileName, data::DataSet* header, data::DataSet* detail,
                   const QString& printerName = QString());

// The lines of the template expanded: query lines run, printer codes decoded,
// plain lines filled and every detail band expanded. A query line replaces
// Detail by its result.
QStringList ExpandTextReport(const QString& fileName, const QStringList& templateLines, data::DataSet* header,
                             data::DataSet*& detail);

// Expands the detail line at Index of Lines in place: the band's lines are
// inserted before it and the template line becomes an empty line. Sets the
// page header lines. Returns the new index of that empty line.
qsizetype ExpandDetailBand(QStringList& lines, qsizetype index, reports::TextReportContext& context,
                           data::DataSet* detail);

} // namespace kb
