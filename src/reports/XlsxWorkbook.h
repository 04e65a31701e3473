#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

namespace kb::reports {

// How a cell looks. Zero or empty members keep the workbook's default.
struct CellFormat {
    bool bold = false;
    double fontSize = 0;
    int fontColour = -1;   // 0xRRGGBB
    int background = -1;   // 0xRRGGBB
    Qt::Alignment alignment;
    QString numberFormat;   // Excel's notation: "#,##0.00", "dd.mm.yyyy"
    bool border = false;
};

// An .xlsx workbook written row by row with one sheet, in constant memory:
// rows must be written in order (cells of one row in any order). Nothing
// appears at the path until commit() succeeds; a workbook dropped before
// leaves no file behind. Failures throw UserError naming the file and why.
class XlsxWorkbook {
public:
    XlsxWorkbook(const QString& path, const QString& sheetName);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // A format made once and used for many cells.
    int addFormat(const CellFormat& format);

    void writeText(int row, int column, const QString& text, int format = -1);
    void writeNumber(int row, int column, double value, int format = -1);
    void writeDateTime(int row, int column, const QDateTime& value, int format = -1);
    void writeBlank(int row, int column, int format);
    // One cell over the range, holding Text.
    void mergeText(int row, int firstColumn, int lastColumn, const QString& text, int format = -1);
    // Width in characters of the default font.
    void setColumnWidth(int column, double width);
    // The format of a whole row's empty cells.
    void setRowFormat(int row, int format);

    // Writes the file (over an existing one only when all went well).
    void commit();

    // Excel's limits.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;

private:
    struct Private;
    std::unique_ptr<Private> d_;
};

} // namespace kb::reports
