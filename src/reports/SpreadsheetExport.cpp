/*
 * Exports a dataset to the EXPORT folder, as an xlsx workbook or as a semicolon CSV. writeWorkbook
 * picks the fields, checks the sheet limits, and writes the three-row sheet header, the caption
 * row and typed cells. It tracks each column's widest shown text to size the columns at the end,
 * and it reports progress, which can cancel the export before commit. Switches in the "Excel"
 * parameters choose CSV over xlsx and whether the finished file is opened.
 */
#include "reports/SpreadsheetExport.h"

#include "core/CodePage.h"
#include "core/ProgramFolder.h"
#include "core/UserError.h"
#include "core/UserInterface.h"
#include "data/ParameterStore.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/Field.h"
#include "core/FileWriteError.h"
#include "reports/XlsxWorkbook.h"
#include "session/TFSDM.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QThread>
#include <algorithm>
#include <vector>

namespace kb::reports {
namespace {

// Rows 0 to 2 are written by writeSheetHeader; captions go on row 4 and the first record on row 5.
constexpr int kCaptionRow = 4;   // 0-based: rows 1-3 hold the header, row 4 stays empty
// Column widths, in characters, never exceed this.
constexpr double kMaxWidth = 60;

// Only the exact text "1" turns a switch on; a missing key reads as "0".
bool stationSwitch(const QString& key) { return GetStationParam(QStringLiteral("Excel"), key, QStringLiteral("0")) == QLatin1String("1"); }

QString exportFolder() { return AppFolder(QStringLiteral("EXPORT")); }

// Column formats by field type; numbers keep a display format a form gave them.
struct Formats {
    // Each stays -1 until makeFormats stores the index that addFormat returned.
    int caption = -1;
    int text = -1;
    int integer = -1;
    int money = -1;
    int real = -1;
    int date = -1;
    int dateTime = -1;
};

Formats makeFormats(XlsxWorkbook& book, bool backgrounds)
{
    constexpr int white = 0xFFFFFF;
    // Without backgrounds, every data format is given a white fill; with them, the background
    // stays as CellFormat leaves it.
    const auto cell = [&](const QString& numberFormat) {
        CellFormat format;
        format.numberFormat = numberFormat;
        if (!backgrounds)
            format.background = white;
        return book.addFormat(format);
    };
    Formats f;
    CellFormat caption;
    caption.bold = true;
    caption.border = true;
    caption.background = backgrounds ? 0xD9D9D9 : white;
    f.caption = book.addFormat(caption);
    f.text = cell(QStringLiteral("@"));
    f.integer = cell(QStringLiteral("0"));
    f.money = cell(QStringLiteral("#,##0.00"));
    f.real = cell(QStringLiteral("General"));
    f.date = cell(QStringLiteral("dd.mm.yyyy"));
    f.dateTime = cell(QStringLiteral("dd.mm.yyyy hh:mm"));
    return f;
}

// The sheet header above the data: L is the last exported column (0-based).
void writeSheetHeader(XlsxWorkbook& book, int last, const QString& title)
{
    CellFormat small;
    small.fontSize = 8;
    const int smallFormat = book.addFormat(small);
    small.alignment = Qt::AlignRight;
    const int smallRight = book.addFormat(small);
    CellFormat big;
    big.fontSize = 14;
    big.fontColour = 0x000080;   // navy
    big.alignment = Qt::AlignHCenter;
    const int titleFormat = book.addFormat(big);

    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    // Row 0 shows the product name on the left and today's date right-aligned in the last column.
    // Row 1 shows the hotel name, which is empty without FSDM, and the time. Row 2 merges the
    // title across all columns.
    book.setRowFormat(0, smallFormat);
    book.writeText(0, 0, QStringLiteral("Zenvaro"), smallFormat);
    book.writeText(0, last, locale.toString(now.date(), QLocale::ShortFormat), smallRight);
    book.setRowFormat(1, smallFormat);
    book.writeText(1, 0, FSDM ? FSDM->HotelName : QString(), smallFormat);
    book.writeText(1, last, locale.toString(now.time(), QLocale::LongFormat), smallRight);
    book.mergeText(2, 0, last, title.trimmed(), titleFormat);
}

void writeCell(XlsxWorkbook& book, const Formats& f, int row, int column, const data::Field& field, const QVariant& value)
{
    // Null values leave the cell empty, so blanks stay blank rather than becoming 0 or an empty
    // text.
    if (value.isNull() || !value.isValid())
        return;
    switch (field.dataType()) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    case db::FieldType::Largeint:
    case db::FieldType::AutoInc:
        book.writeNumber(row, column, value.toDouble(), f.integer);
        return;
    case db::FieldType::Currency:
        book.writeNumber(row, column, value.toDouble(), f.money);
        return;
    case db::FieldType::Float:
    case db::FieldType::BCD:
        book.writeNumber(row, column, value.toDouble(), f.real);
        return;
    case db::FieldType::DateTime: {
        const QDateTime at = value.toDateTime();
        if (!at.isValid())
            return;
        // A time of exactly midnight is taken as a plain date: a value at 00:00 gets the
        // dd.mm.yyyy format, while one at 09:30 gets the date-and-time format.
        book.writeDateTime(row, column, at, at.time() == QTime(0, 0) ? f.date : f.dateTime);
        return;
    }
    default:
        // Every other type goes out as the field's display text under the "@" text format.
        book.writeText(row, column, field.displayTextOf(value), f.text);
    }
}

// Characters a value shows, for the column width.
int shownLength(const data::Field& field, const QVariant& value)
{
    // Date cells count as 16 characters, the length of dd.mm.yyyy hh:mm, whatever the value.
    if (field.dataType() == db::FieldType::DateTime)
        return 16;
    return int(field.displayTextOf(value).size());
}

bool writeWorkbook(data::DataSet& dataSet, const QString& path, const QString& sheet, const QString& title,
                   bool visibleOnly, const ExportProgress& progress)
{
    std::vector<const data::Field*> fields;
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        if (!visibleOnly || dataSet.field(i).visible())
            fields.push_back(&dataSet.field(i));
    if (fields.empty())
        throw UserError(QStringLiteral("Gönderilecek alan yok"));
    const int rows = dataSet.recordCount();
    // The sheet needs the header block and the caption row plus one row per record, so 100 records
    // use rows 0 to 104, 105 in all.
    if (rows + kCaptionRow + 1 > XlsxWorkbook::MaxRows || int(fields.size()) > XlsxWorkbook::MaxColumns)
        throw UserError(QStringLiteral("Liste Excel'in sınırlarını aşıyor: ") + QString::number(rows) + QStringLiteral(" satır, ")
                        + QString::number(fields.size()) + QStringLiteral(" sütun"));

    XlsxWorkbook book(path, sheet);
    const bool backgrounds = !FSDM || FSDM->ExcelBackgroundColours;
    const Formats formats = makeFormats(book, backgrounds);
    writeSheetHeader(book, int(fields.size()) - 1, title);

    std::vector<int> widths(fields.size());
    for (size_t c = 0; c < fields.size(); ++c) {
        book.writeText(kCaptionRow, int(c), fields[c]->displayLabel(), formats.caption);
        widths[c] = int(fields[c]->displayLabel().size());
    }
    for (int r = 0; r < rows; ++r) {
        for (size_t c = 0; c < fields.size(); ++c) {
            const QVariant value = dataSet.valueAt(r, *fields[c]);
            writeCell(book, formats, kCaptionRow + 1 + r, int(c), *fields[c], value);
            widths[c] = std::max(widths[c], shownLength(*fields[c], value));
        }
        // Progress is reported after every 1000th row and after the last (done = 1000, 2000, ...,
        // rows); a false answer returns before commit.
        if (progress && (r % 1000 == 999 || r == rows - 1) && !progress(r + 1, rows))
            return false;
    }
    for (size_t c = 0; c < fields.size(); ++c)
        book.setColumnWidth(int(c), std::min(kMaxWidth, widths[c] + 2.0));
    book.commit();
    return true;
}

void openUnlessKept(const QString& path, bool keepClosed)
{
    // A file that cannot be opened only brings a warning; the export still counts as written.
    if (!keepClosed && !ui().openWithAssociatedProgram(path))
        ui().showWarning(QStringLiteral("Dosya açılamadı: ") + QDir::toNativeSeparators(path));
}

} // namespace

QString ColumnLetter(int n)
{
    // Worked cases: 1 gives A, 26 gives Z, 27 gives AA, 52 gives AZ (a multiple of 26 takes one
    // off the first letter and ends in Z), and 702 gives ZZ.
    if (n <= 0)
        return QStringLiteral("A");
    if (n <= 26)
        return QString(QChar(64 + n));
    if (n <= 702) {
        const QChar first(n % 26 == 0 ? 63 + n / 26 : 64 + n / 26);
        const QChar second(n % 26 == 0 ? u'Z' : QChar(64 + n % 26));
        return QString(first) + second;
    }
    return QStringLiteral("ZZ");
}

QString SheetName(const QString& title)
{
    QString name = title;
    // Each listed character is removed everywhere before the cut to 30, so "Satış (Ocak)" becomes
    // "Satış Ocak".
    for (const QChar c : QStringLiteral(",\\/*[]?():\"'"))
        name.remove(c);
    // Blanks around a name only get in the way; a title without a usable
    // character still names something.
    name = name.left(30).trimmed();
    return name.isEmpty() ? QStringLiteral("Zenvaro") : name;
}

void WriteCsvFile(const QString& path, data::DataSet& dataSet)
{
    // Every item, the last of a line included, is quoted and followed by a semicolon.
    const auto item = [](const QString& text) { return QLatin1Char('"') + text + QStringLiteral("\";"); };
    QString header;
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        header += item(dataSet.field(i).fieldName());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(path, file.errorString());
    file.write(CodePage::encode(header + QStringLiteral("\r\n"), CodePage::Id::Windows1254));
    // Writing starts at index recNo() - 1, never below 0, and runs to the last record, while the
    // header always lists every field.
    for (int r = std::max(0, dataSet.recNo() - 1); r < dataSet.recordCount(); ++r) {
        QString line;
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            const data::Field& field = dataSet.field(i);
            line += item(field.displayTextOf(dataSet.valueAt(r, field)));
        }
        file.write(CodePage::encode(line + QStringLiteral("\r\n"), CodePage::Id::Windows1254));
    }
    if (!file.commit())
        throw FileWriteError(path, file.errorString());
}

QString WriteCsv(const QString& fileName, data::DataSet& dataSet)
{
    // Only the file's own name is upper-cased: folders keep their case on this system.
    const QFileInfo info(fileName);
    QString base = info.fileName().toUpper();
    // The removals act on every occurrence in the upper-cased name: "kasa.xls" becomes "KASA.csv".
    base.remove(QStringLiteral(".XLS")).remove(QStringLiteral(".RPR"));
    const QString path = info.path() + QLatin1Char('/') + base + QStringLiteral(".csv");
    WriteCsvFile(path, dataSet);
    if (stationSwitch(QStringLiteral("CSV formatini Open Office ile ac"))) {
        QThread::msleep(1000);
        openUnlessKept(path, false);
    }
    return path;
}

bool WriteExportWorkbook(data::DataSet& dataSet, const QString& title, const QString& sheetName, bool visibleOnly,
                         const QString& path, const ExportProgress& progress)
{
    return writeWorkbook(dataSet, path, sheetName, title, visibleOnly, progress);
}

QString ExportDataSet(data::DataSet& dataSet, const QString& title, const ExportProgress& progress)
{
    const QString sheet = SheetName(title);
    if (stationSwitch(QStringLiteral("CSV formatinda kaydet")))
        return WriteCsv(exportFolder() + sheet, dataSet);
    const QString path = exportFolder() + sheet + QStringLiteral(".xlsx");
    // A cancelled export returns an empty path and opens nothing.
    if (!writeWorkbook(dataSet, path, sheet, title, true, progress))
        return {};
    openUnlessKept(path, stationSwitch(QStringLiteral("Exceli acmadan kaydet")));
    return path;
}

QString ExportDetailDataSet(data::DataSet& dataSet, const QString& title, const ExportProgress& progress)
{
    const QString path = exportFolder() + SheetName(title) + QStringLiteral(".xlsx");
    // Unlike ExportDataSet, this writes every field, and its open switch comes from GetParam
    // rather than from the station parameters.
    if (!writeWorkbook(dataSet, path, QStringLiteral("Zenvaro"), title, false, progress))
        return {};
    openUnlessKept(path, GetParam(QStringLiteral("Excel"), QStringLiteral("Exceli Açmadan Kaydet"), QStringLiteral("0"))
                             == QLatin1String("1"));
    return path;
}

} // namespace kb::reports
