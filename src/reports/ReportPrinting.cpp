/*
 * Paints laid-out text lines onto a printer page by page, starting a new page when the paper is
 * full or where the layout ends one.
 */
#include "reports/ReportPrinting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace kb::reports {

bool PrintReportLines(QPrinter& printer, const QList<PrintedLine>& lines, const WindowsPrintSettings& settings)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    QFont normal(settings.fontName, settings.fontSize > 0 ? settings.fontSize : 9);
    if (settings.fixedPitch) {
        normal.setStyleHint(QFont::TypeWriter);
        normal.setFixedPitch(true);
    }
    QFont bold = normal;
    bold.setBold(true);
    // Every line advances by the normal font's spacing, bold lines included, so bold and plain
    // lines keep the same pitch.
    const int lineHeight = QFontMetrics(normal, &printer).lineSpacing();
    const int pageHeight = painter.viewport().height();
    int y = 0;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        const PrintedLine& line = lines.at(at);
        if (y + lineHeight > pageHeight) {
            printer.newPage();
            y = 0;
        }
        painter.setFont(line.bold ? bold : normal);
        painter.drawText(0, y + QFontMetrics(painter.font(), &printer).ascent(), line.text);
        y += lineHeight;
        // A page end on the last line adds no page, so no blank sheet trails the report.
        if (line.pageEnd && at + 1 < lines.size()) {
            printer.newPage();
            y = 0;
        }
    }
    return painter.end();
}

} // namespace kb::reports
