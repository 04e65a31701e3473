/*
 * Turns finished report pages into files in six formats behind the common PageExport interface. A
 * caller gets an export from MakeExport, hands it each page in order through addPage, then calls
 * finish once and reads error() if finish returns false. Each export keeps its first error in
 * error_, and all but PngExport ignore later pages once one is set. PDF and PNG paint the page's
 * items. HTML rebuilds each item as an absolutely placed block. CSV, plain text and XLSX reduce
 * the page to text rows through PageRows.
 */
#include "banded/Exports.h"

#include "banded/PagePainter.h"
#include "banded/PdfDocument.h"
#include "banded/PdfPage.h"
#include "core/UserError.h"

#include <QMap>
#include <QPageLayout>
#include <QPageSize>

namespace kb::banded {
namespace {

// Builds the PDF page layout from the page size. The size is converted to millimetres and put in
// portrait order so QPageSize can fuzzy-match it to a standard size, and the orientation then
// restores landscape. For a page of 297 × 210 mm the portrait size is 210 × 297 and the layout is
// landscape, so fullRectPoints() gives the wide size in points.
QPageLayout layoutOf(const Page& page)
{
    const QSizeF millimetres = page.size / kPixelsPerMillimetre;
    const QSizeF portrait(qMin(millimetres.width(), millimetres.height()), qMax(millimetres.width(), millimetres.height()));
    const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, page.landscape || millimetres.width() > millimetres.height() ? QPageLayout::Landscape
                                                                                           : QPageLayout::Portrait,
                       QMarginsF());
}

// Escapes markup and turns each line break into <br>, so "a<b\nc" becomes "a&lt;b<br>c".
QString htmlEscaped(const QString& text) { return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")); }

// Quotes a field only when it holds the separator ';', a double quote or a line break, and doubles
// every inner quote: the text say "hi" becomes "say ""hi""" with the outer quotes added.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

PdfExport::PdfExport(const QString& path) : path_(path) {}

PdfExport::~PdfExport() = default;

void PdfExport::addPage(const Page& page)
{
    if (!error_.isEmpty())
        return;
    // The document is created and opened only when the first page arrives. A failed open is kept
    // as the error and no page writer is made, so later pages are skipped.
    if (!pdf_) {
        pdf_ = std::make_unique<PdfDocument>(path_);
        if (!pdf_->open()) {
            error_ = path_ + QStringLiteral(": the file cannot be written.");
            return;
        }
        pages_ = std::make_unique<PdfPageWriter>(*pdf_);
    }
    // Each page is written at once with its own paper size in points, so pages of different sizes
    // and orientations can share one file.
    pages_->write(page, layoutOf(page).fullRectPoints().size());
}

bool PdfExport::finish()
{
    // pdf_ stays null only when addPage was never called, because it is created before the open is
    // tried.
    if (!pdf_ && error_.isEmpty())
        error_ = path_ + QStringLiteral(": the report has no pages.");
    // The document is finished only when every page went in, and its own error text is appended in
    // parentheses.
    if (pdf_ && error_.isEmpty() && !pdf_->finish())
        error_ = path_ + QStringLiteral(": the file cannot be written (") + pdf_->errorString() + QLatin1Char(')');
    return error_.isEmpty();
}

PngExport::PngExport(const QString& prefix, int dotsPerInch) : prefix_(prefix), dotsPerInch_(dotsPerInch) {}

void PngExport::addPage(const Page& page)
{
    // The scale is dotsPerInch_/96, so page units are taken as 96 per inch. At 300 dpi a page 794
    // units wide becomes 794 × 3.125 = 2481.25, which rounds to 2481 pixels.
    const double scale = dotsPerInch_ / 96.0;
    QImage image((page.size * scale).toSize(), QImage::Format_RGB32);
    // The image is filled white first because a new RGB32 image holds undefined pixels and the
    // page paints only its own items.
    image.fill(Qt::white);
    // There are 0.0254 metres to an inch, so 96 dpi is stored as int(3779.5) = 3779 dots per
    // metre.
    image.setDotsPerMeterX(int(dotsPerInch_ / 0.0254));
    image.setDotsPerMeterY(int(dotsPerInch_ / 0.0254));
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter painter(&image);
        painter.scale(scale, scale);
        PaintPage(painter, page);
    }
    // Files are numbered from 1 by how many names are already listed: the prefix out gives
    // out-1.png, then out-2.png.
    const QString file = QStringLiteral("%1-%2.png").arg(prefix_).arg(files.size() + 1);
    if (!image.save(file, "PNG"))
        error_ = file + QStringLiteral(": the file cannot be written.");
    // The name is listed whether or not the save succeeded, so the next page still takes the next
    // number.
    files << file;
}

QList<QList<const PageItem*>> PageRows(const Page& page)
{
    // Rows are keyed by the rounded top. Texts whose tops round alike share a row (tops 12.4 and
    // 11.6 both go to row 12), and the map yields the rows from top to bottom. Only text items
    // with non-empty text are taken.
    QMap<int, QList<const PageItem*>> rows;
    for (const PageItem& item : page.items)
        if (item.kind == PageItem::Kind::Text && !item.text.isEmpty())
            rows[qRound(item.rect.top())] << &item;
    QList<QList<const PageItem*>> result;
    for (auto& row : rows) {
        // The stable sort keeps page order among items with the same left edge.
        std::stable_sort(row.begin(), row.end(), [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
        result << row;
    }
    return result;
}

TextFileExport::TextFileExport(const QString& path, Format format) : file_(path), format_(format)
{
    // A file that cannot be opened is kept as the error; addPage then writes nothing and finish
    // returns false.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = path + QStringLiteral(": the file cannot be written.");
        return;
    }
    out_.setDevice(&file_);
    out_.setEncoding(QStringConverter::Utf8);
    // HTML gets its header and the page and item styles once; each page then adds only its own
    // positioned blocks.
    if (format_ == Format::Html)
        out_ << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><style>"
                ".page{position:relative;background:#fff;margin:8px auto;border:1px solid #999}"
                ".page div{position:absolute;overflow:hidden;white-space:pre-wrap}</style></head><body>\n";
}

void TextFileExport::addPage(const Page& page)
{
    if (!error_.isEmpty())
        return;
    ++pages_;
    if (format_ == Format::Html) {
        out_ << QStringLiteral("<div class=\"page\" style=\"width:%1px;height:%2px\">\n").arg(qRound(page.size.width())).arg(qRound(page.size.height()));
        for (const PageItem& item : page.items) {
            // Each item becomes a block placed by its rounded rectangle. Width and height are at
            // least 1 pixel, so a line of zero height still shows.
            QString style = QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
                                .arg(qRound(item.rect.left())).arg(qRound(item.rect.top()))
                                .arg(qMax(1, qRound(item.rect.width()))).arg(qMax(1, qRound(item.rect.height())));
            if (item.fill.isValid())
                style += QStringLiteral("background:%1;").arg(item.fill.name());
            // Lines and framed non-image items get a zero-width border in the frame colour. Only a
            // Line then widens its top border to 1 pixel, which draws the line.
            if (item.kind == PageItem::Kind::Line || (item.frame.sides && item.kind != PageItem::Kind::Image))
                style += QStringLiteral("border:0 solid %1;").arg(item.frame.color.name());
            if (item.kind == PageItem::Kind::Line)
                style += QStringLiteral("border-top-width:1px;");
            if (item.kind == PageItem::Kind::Text) {
                // The font shorthand is built as style, weight, size and family, for example
                // italic bold 10pt 'Arial'. Alignment is tested for right before center, and
                // anything else is left.
                style += QStringLiteral("font:%1%2%3pt '%4';color:%5;text-align:%6;")
                             .arg(item.font.italic ? QStringLiteral("italic ") : QString(),
                                  item.font.bold ? QStringLiteral("bold ") : QString())
                             .arg(item.font.pointSize).arg(item.font.family, item.font.color.name(),
                                  item.alignment & Qt::AlignRight ? QStringLiteral("right")
                                  : item.alignment & Qt::AlignHCenter ? QStringLiteral("center") : QStringLiteral("left"));
                out_ << QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, htmlEscaped(item.text));
            } else {
                out_ << QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
            }
        }
        out_ << "</div>\n";
        return;
    }
    for (const QList<const PageItem*>& row : PageRows(page)) {
        QString line;
        for (const PageItem* item : row) {
            // Line breaks inside a text become spaces, so one text never splits a row of the
            // output.
            const QString text = QString(item->text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (format_ == Format::Csv) {
                line += (line.isEmpty() ? QString() : QStringLiteral(";")) + csvField(text);
            } else {
                // Seven pixels to a character keeps the columns of the page.
                const int column = qRound(item->rect.left() / 7);
                // The line is padded to the item's column, but always at least one space past the
                // previous text. With "Amount" (6 characters) on the line and a next item at left
                // 28 (column 4), the line is padded to 7, so the text starts after one space.
                line = line.leftJustified(qMax<qsizetype>(column, line.size() + (line.isEmpty() ? 0 : 1)));
                line += text;
            }
        }
        out_ << line << '\n';
    }
    // Plain text ends each page with a form feed on its own line.
    if (format_ == Format::Text)
        out_ << QChar(0x0C) << '\n';
}

bool TextFileExport::finish()
{
    if (!error_.isEmpty())
        return false;
    if (format_ == Format::Html)
        out_ << "</body></html>\n";
    // The stream is flushed and the file closed before the file's error is checked, so a failure
    // while writing the buffered rest is still reported.
    out_.flush();
    file_.close();
    if (file_.error() != QFile::NoError)
        error_ = file_.fileName() + QStringLiteral(": the file cannot be written.");
    return error_.isEmpty();
}

XlsxExport::XlsxExport(const QString& path)
{
    // A workbook that cannot be created leaves book_ null with the reason in error_. addPage then
    // does nothing and finish returns false.
    try {
        book_ = std::make_unique<reports::XlsxWorkbook>(path, QStringLiteral("Rapor"));
    } catch (const UserError& error) {
        error_ = error.text();
    }
}

XlsxExport::~XlsxExport() = default;

void XlsxExport::addPage(const Page& page)
{
    if (!book_ || !error_.isEmpty())
        return;
    try {
        // The rows of all pages follow each other on the one sheet, with row_ carrying the
        // position across calls.
        for (const QList<const PageItem*>& row : PageRows(page)) {
            // Reaching the sheet's row limit sets the error, and the page's remaining rows are not
            // written.
            if (row_ >= reports::XlsxWorkbook::MaxRows) {
                error_ = QStringLiteral("The report has more rows than a sheet holds (%1).").arg(reports::XlsxWorkbook::MaxRows);
                return;
            }
            int column = 0;
            for (const PageItem* item : row) {
                // Items past the last column are dropped without an error.
                if (column >= reports::XlsxWorkbook::MaxColumns)
                    break;
                // Items carrying a number are written as numbers; all others are written as their
                // text.
                if (item->number)
                    book_->writeNumber(row_, column++, *item->number);
                else
                    book_->writeText(row_, column++, item->text);
            }
            ++row_;
        }
    } catch (const UserError& error) {
        error_ = error.text();
    }
}

bool XlsxExport::finish()
{
    if (!book_ || !error_.isEmpty())
        return false;
    try {
        book_->commit();
    } catch (const UserError& error) {
        error_ = error.text();
    }
    return error_.isEmpty();
}

// PNG takes the path as its file prefix and uses the default 96 dpi. A format value outside the
// listed cases gives null.
std::unique_ptr<PageExport> MakeExport(ExportFormat format, const QString& path)
{
    switch (format) {
    case ExportFormat::Pdf: return std::make_unique<PdfExport>(path);
    case ExportFormat::Png: return std::make_unique<PngExport>(path);
    case ExportFormat::Html: return std::make_unique<TextFileExport>(path, TextFileExport::Format::Html);
    case ExportFormat::Csv: return std::make_unique<TextFileExport>(path, TextFileExport::Format::Csv);
    case ExportFormat::Text: return std::make_unique<TextFileExport>(path, TextFileExport::Format::Text);
    case ExportFormat::Xlsx: return std::make_unique<XlsxExport>(path);
    }
    return nullptr;
}

} // namespace kb::banded
