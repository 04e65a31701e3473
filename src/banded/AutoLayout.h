#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kb::data {
class DataSet;
}

namespace kb::banded {

class TFFastReport3;

// One column of the automatic layout, from a bracketed field of the
// template's detail line.
struct AlanR {
    QString caption;
    QString fieldName;
    QString alignment;      // "Right" or "Left"
    QString displayFormat;  // "###,###", "###,###.##" ... or empty
    int width = 0;
    bool totalled = false;
};

inline constexpr int kMostAutoLayoutColumns = 51;

struct TemplateLayout {
    QString title;
    QList<AlanR> columns;
    QString groupField;
};

// Reads the title and the columns of a text template's lines (up to the
// first line holding ">>>>>>>>>"); Master resolves ".nn" field numbers.
TemplateLayout ReadTemplateLayout(const QStringList& lines, const data::DataSet* master);

// Builds the host's design from the text template "Tsr/" + T over the
// dataset of slot "frDB": the template design "Sablon.FR3" (made from the
// default design when missing), one column per field scaled to the page,
// landscape above 139 characters, totals and the group of the template.
// Throws reports::TextReportError when the template is missing.
void BuildAutoLayout(TFFastReport3& host, const QString& templateFileName);

} // namespace kb::banded
