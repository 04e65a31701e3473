/*
 * Writes a one-sheet .xlsx through libxlsxwriter. The constructor starts the workbook on
 * "<path>.part" beside the target, the write methods fill its sheet, and commit closes it and
 * renames it onto the target. Formats belong to the workbook and are reached by the index
 * addFormat returns. Library errors become UserErrors that name the target path.
 */
#include "reports/XlsxWorkbook.h"

#include "core/UserError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>
#include <xlsxwriter.h>

namespace kb::reports {

struct XlsxWorkbook::Private {
    QString path;
    QString partialPath;
    QByteArray tmpDir;
    // Non-null only while the workbook is open and uncommitted; only then does the destructor free
    // it and remove the .part file.
    lxw_workbook* book = nullptr;
    lxw_worksheet* sheet = nullptr;
    std::vector<lxw_format*> formats;
};

namespace {

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw UserError(QStringLiteral("Excel dosyası yazılamadı: ") + QDir::toNativeSeparators(path) + QStringLiteral(" (")
                    + reason + QLatin1Char(')'));
}

void check(lxw_error error, const QString& path)
{
    if (error != LXW_NO_ERROR)
        fail(path, QString::fromUtf8(lxw_strerror(error)));
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const QString& path, const QString& sheetName) : d_(std::make_unique<Private>())
{
    d_->path = path;
    d_->partialPath = path + QStringLiteral(".part");
    // Row data waits in temporary files beside the workbook, not in memory.
    d_->tmpDir = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options{};
    // In constant-memory mode the library flushes each row once a later row starts, which is why
    // rows must arrive in order. zip64 lets the archive grow past 4 GB.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = d_->tmpDir.data();
    options.use_zip64 = LXW_TRUE;
    // A .part file left by an earlier run is removed before the library creates its own.
    QFile::remove(d_->partialPath);
    d_->book = workbook_new_opt(QFile::encodeName(d_->partialPath).constData(), &options);
    if (!d_->book)
        fail(path, QStringLiteral("the workbook could not be started"));
    d_->sheet = workbook_add_worksheet(d_->book, sheetName.toUtf8().constData());
    if (!d_->sheet) {
        // The workbook is freed here because the destructor does not run when a constructor
        // throws.
        lxw_workbook_free(d_->book);
        d_->book = nullptr;
        fail(path, QStringLiteral("sheet name \"") + sheetName + QStringLiteral("\" refused"));
    }
}

XlsxWorkbook::~XlsxWorkbook()
{
    if (d_->book) {
        lxw_workbook_free(d_->book);
        QFile::remove(d_->partialPath);
    }
}

int XlsxWorkbook::addFormat(const CellFormat& format)
{
    // Each format is freed with the workbook. The index returned is the format's position in the
    // list, so the first call returns 0.
    lxw_format* made = workbook_add_format(d_->book);
    if (format.bold)
        format_set_bold(made);
    if (format.fontSize > 0)
        format_set_font_size(made, format.fontSize);
    if (format.fontColour >= 0)
        format_set_font_color(made, lxw_color_t(format.fontColour));
    if (format.background >= 0) {
        format_set_pattern(made, LXW_PATTERN_SOLID);
        format_set_bg_color(made, lxw_color_t(format.background));
    }
    // Right wins over centre and centre over left. Vertical centre is added on its own, so
    // AlignRight|AlignVCenter sets both.
    if (format.alignment & Qt::AlignRight)
        format_set_align(made, LXW_ALIGN_RIGHT);
    else if (format.alignment & Qt::AlignHCenter)
        format_set_align(made, LXW_ALIGN_CENTER);
    else if (format.alignment & Qt::AlignLeft)
        format_set_align(made, LXW_ALIGN_LEFT);
    if (format.alignment & Qt::AlignVCenter)
        format_set_align(made, LXW_ALIGN_VERTICAL_CENTER);
    if (!format.numberFormat.isEmpty())
        format_set_num_format(made, format.numberFormat.toUtf8().constData());
    if (format.border)
        format_set_border(made, LXW_BORDER_THIN);
    d_->formats.push_back(made);
    return int(d_->formats.size()) - 1;
}

namespace {

lxw_format* formatAt(const std::vector<lxw_format*>& formats, int index)
{
    // The default -1, like any index addFormat never returned, gives nullptr, which the library
    // treats as the default format.
    return index >= 0 && index < int(formats.size()) ? formats[size_t(index)] : nullptr;
}

} // namespace

void XlsxWorkbook::writeText(int row, int column, const QString& text, int format)
{
    // The UTF-8 buffer lives until the end of the full expression, so the pointer stays valid for
    // the call.
    check(worksheet_write_string(d_->sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                                 formatAt(d_->formats, format)),
          d_->path);
}

void XlsxWorkbook::writeNumber(int row, int column, double value, int format)
{
    check(worksheet_write_number(d_->sheet, lxw_row_t(row), lxw_col_t(column), value, formatAt(d_->formats, format)), d_->path);
}

void XlsxWorkbook::writeDateTime(int row, int column, const QDateTime& value, int format)
{
    const QDate date = value.date();
    const QTime time = value.time();
    // Milliseconds go into fractional seconds: 12:30:15.250 becomes second 15.25.
    lxw_datetime cell{date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
    check(worksheet_write_datetime(d_->sheet, lxw_row_t(row), lxw_col_t(column), &cell, formatAt(d_->formats, format)),
          d_->path);
}

void XlsxWorkbook::writeBlank(int row, int column, int format)
{
    check(worksheet_write_blank(d_->sheet, lxw_row_t(row), lxw_col_t(column), formatAt(d_->formats, format)), d_->path);
}

void XlsxWorkbook::mergeText(int row, int firstColumn, int lastColumn, const QString& text, int format)
{
    // A one-column range, or one whose last column comes before the first, is written as a plain
    // text cell at firstColumn.
    if (lastColumn <= firstColumn) {
        writeText(row, firstColumn, text, format);
        return;
    }
    check(worksheet_merge_range(d_->sheet, lxw_row_t(row), lxw_col_t(firstColumn), lxw_row_t(row), lxw_col_t(lastColumn),
                                text.toUtf8().constData(), formatAt(d_->formats, format)),
          d_->path);
}

void XlsxWorkbook::setColumnWidth(int column, double width)
{
    check(worksheet_set_column(d_->sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr), d_->path);
}

void XlsxWorkbook::setRowFormat(int row, int format)
{
    check(worksheet_set_row(d_->sheet, lxw_row_t(row), LXW_DEF_ROW_HEIGHT, formatAt(d_->formats, format)), d_->path);
}

void XlsxWorkbook::commit()
{
    lxw_workbook* book = d_->book;
    // The pointer is nulled before closing because workbook_close frees the workbook even when it
    // fails, so the destructor must not free it again.
    d_->book = nullptr;
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        QFile::remove(d_->partialPath);
        fail(d_->path, QString::fromUtf8(lxw_strerror(closed)));
    }
    // The target is removed first because QFile::rename does not overwrite an existing file.
    QFile::remove(d_->path);
    if (!QFile::rename(d_->partialPath, d_->path)) {
        QFile::remove(d_->partialPath);
        fail(d_->path, QStringLiteral("the file is in use or the folder is read-only"));
    }
}

} // namespace kb::reports
