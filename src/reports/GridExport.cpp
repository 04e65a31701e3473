/*
 * Exports what a grid view shows to a spreadsheet, HTML, XML or plain text file. tableOf first
 * flattens the view into a Table: the visible columns whose field the model knows, their captions
 * and field names, and, through the recursive collect, one Line per group caption or record in
 * model order, with group footers dropped. Each writer then renders that same Table. The text
 * formats build the whole output in memory and hand it to writeText, while workbook goes back to
 * the model for each cell's typed value. ExportGrid picks the writer and returns the path it
 * wrote.
 */
#include "reports/GridExport.h"

#include "core/UserError.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/Field.h"
#include "grid/GridModel.h"
#include "grid/GridTableView.h"
#include "core/FileWriteError.h"
#include "reports/XlsxWorkbook.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace kb::reports {
namespace {

// A line of the export: a group's caption or a record's cells.
struct Line {
    // A group's depth, counted from 0 at the top level; a record line keeps -1, and every writer
    // tells the two kinds apart by testing for a value of 0 or more.
    int groupLevel = -1;   // -1: a record
    QString caption;
    // The model's record number of a record line, which the workbook uses to read the typed value;
    // -1 for group lines.
    int record = -1;
    // The displayed texts, one per entry of Table::columns and in the same order.
    QStringList cells;
};

// The flattened grid; columns, captions and fieldNames are parallel lists, so index i of each
// names the same column.
struct Table {
    std::vector<int> columns;   // model columns, left to right
    QStringList captions;
    QStringList fieldNames;
    std::vector<Line> lines;
};

// Walks parent's rows depth first, so a group's caption is followed by all its nested groups and
// records before its next sibling; level is the depth of parent's children.
void collect(const grid::GridModel& model, const QModelIndex& parent, int level, Table& table)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        switch (model.rowKind(index)) {
        case grid::GridModel::RowKind::Group:
            // A group caption comes from the row's column-0 data; the recursion then adds the
            // group's children one level deeper.
            table.lines.push_back({level, model.data(index).toString(), -1, {}});
            collect(model, index, level + 1, table);
            break;
        case grid::GridModel::RowKind::Record: {
            Line line;
            line.record = model.recordAt(index);
            // Cells are read only for the exported columns, in table order, so every record line
            // has exactly table.columns.size() cells.
            for (int column : table.columns)
                line.cells << model.data(model.index(row, column, parent)).toString();
            table.lines.push_back(line);
            break;
        }
        // Group footers are skipped, so none of the formats contains them.
        case grid::GridModel::RowKind::GroupFooter:
            break;
        }
    }
}

Table tableOf(const grid::GridTableView& view)
{
    const grid::GridModel& model = view.model();
    Table table;
    // Columns follow the view's order; a hidden column, or one whose field the model has no column
    // for (columnOf below 0), is skipped.
    for (const grid::GridColumn& column : view.columns()) {
        const int at = model.columnOf(column.fieldName);
        if (!column.visible || at < 0)
            continue;
        table.columns.push_back(at);
        table.captions << model.captionAt(at);
        table.fieldNames << column.fieldName;
    }
    // An invalid index starts the walk at the model's top-level rows.
    collect(model, {}, 0, table);
    return table;
}

void writeText(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed export
    // leaves any earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileWriteError(path, file.errorString());
    file.write(text.toUtf8());
    // commit also reports write errors that write itself did not return.
    if (!file.commit())
        throw FileWriteError(path, file.errorString());
}

QString html(const Table& table, const QString& title)
{
    QString out;
    QTextStream s(&out);
    s << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" << title.toHtmlEscaped()
      << "</title></head><body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>";
    for (const QString& caption : table.captions)
        s << "<th>" << caption.toHtmlEscaped() << "</th>";
    s << "</tr>\n";
    for (const Line& line : table.lines) {
        // A group becomes one bold cell spanning all columns, indented 16 pixels per level: level
        // 2 gives padding-left:32px.
        if (line.groupLevel >= 0) {
            s << "<tr><td colspan=\"" << table.captions.size() << "\" style=\"padding-left:" << line.groupLevel * 16
              << "px\"><b>" << line.caption.toHtmlEscaped() << "</b></td></tr>\n";
            continue;
        }
        s << "<tr>";
        for (const QString& cell : line.cells)
            s << "<td>" << cell.toHtmlEscaped() << "</td>";
        s << "</tr>\n";
    }
    s << "</table>\n</body></html>\n";
    return out;
}

QString xml(const Table& table)
{
    QString out;
    QTextStream s(&out);
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rows>\n";
    for (const Line& line : table.lines) {
        if (line.groupLevel >= 0) {
            // The HTML escaper also covers the XML special characters in captions and cell texts.
            s << "  <group level=\"" << line.groupLevel << "\">" << line.caption.toHtmlEscaped() << "</group>\n";
            continue;
        }
        s << "  <row>";
        // Cell i is named after fieldNames[i]; the lists line up because collect reads the cells
        // in column order.
        for (qsizetype i = 0; i < line.cells.size(); ++i)
            s << "<cell name=\"" << table.fieldNames[i].toHtmlEscaped() << "\">" << line.cells[i].toHtmlEscaped() << "</cell>";
        s << "</row>\n";
    }
    s << "</rows>\n";
    return out;
}

// Columns side by side, each as wide as its widest text, without separators.
QString plainText(const Table& table)
{
    // Each width starts at its caption's length and grows to fit the longest cell below it: a
    // caption "Ad" over the cells "Ali" and "Mehmet" gives 6.
    std::vector<qsizetype> widths;
    for (const QString& caption : table.captions)
        widths.push_back(caption.size());
    for (const Line& line : table.lines)
        for (qsizetype i = 0; i < line.cells.size(); ++i)
            widths[size_t(i)] = std::max(widths[size_t(i)], line.cells[i].size());
    const auto row = [&widths](const QStringList& cells) {
        QString text;
        for (qsizetype i = 0; i < cells.size(); ++i)
            text += cells[i].leftJustified(widths[size_t(i)] + 1);
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text + QLatin1Char('\n');
    };
    QString out = row(table.captions);
    for (const Line& line : table.lines)
        out += line.groupLevel >= 0 ? QString(line.groupLevel * 2, QLatin1Char(' ')) + line.caption + QLatin1Char('\n') : row(line.cells);
    return out;
}

void workbook(const grid::GridTableView& view, const Table& table, const QString& path)
{
    // Row 0 holds the bold captions; data rows start at 1.
    XlsxWorkbook book(path, QStringLiteral("Liste"));
    CellFormat bold;
    bold.bold = true;
    const int captionFormat = book.addFormat(bold);
    CellFormat dateFormat;
    dateFormat.numberFormat = QStringLiteral("dd.mm.yyyy");
    const int date = book.addFormat(dateFormat);
    for (qsizetype c = 0; c < table.captions.size(); ++c) {
        book.writeText(0, int(c), table.captions[c], captionFormat);
        // A column's width is its caption's length plus 4, capped at 60.
        book.setColumnWidth(int(c), std::min(60.0, table.captions[c].size() + 4.0));
    }
    int row = 1;
    for (const Line& line : table.lines) {
        if (line.groupLevel >= 0) {
            // A group caption fills only column 0 of its row, indented two spaces per level, in
            // the bold caption format.
            book.writeText(row++, 0, QString(line.groupLevel * 2, QLatin1Char(' ')) + line.caption, captionFormat);
            continue;
        }
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const data::Field* field = view.model().fieldAt(table.columns[c]);
            // The value is read from the field's dataset at the line's record rather than from the
            // displayed text, so numbers and dates keep their type in the sheet.
            const QVariant value = field ? field->dataSet().valueAt(line.record, *field) : QVariant();
            // Null values and model columns without a field fall back to the displayed text.
            // Numeric types other than Boolean become numbers, and valid DateTime values become
            // dates in the dd.mm.yyyy format. Everything else is written as text.
            if (!field || value.isNull())
                book.writeText(row, int(c), line.cells[qsizetype(c)]);
            else if (db::isNumeric(field->dataType()) && field->dataType() != db::FieldType::Boolean)
                book.writeNumber(row, int(c), value.toDouble());
            else if (field->dataType() == db::FieldType::DateTime && value.toDateTime().isValid())
                book.writeDateTime(row, int(c), value.toDateTime(), date);
            else
                book.writeText(row, int(c), line.cells[qsizetype(c)]);
        }
        ++row;
    }
    book.commit();
}

} // namespace

// The empty result is reached only for a value outside the enumeration.
QString GridExportExtension(GridExportFormat format)
{
    switch (format) {
    case GridExportFormat::Spreadsheet: return QStringLiteral(".xlsx");
    case GridExportFormat::Html: return QStringLiteral(".html");
    case GridExportFormat::Xml: return QStringLiteral(".xml");
    case GridExportFormat::Text: return QStringLiteral(".txt");
    }
    return {};
}

QString ExportGrid(const grid::GridTableView& view, GridExportFormat format, const QString& basePath)
{
    // The extension is always appended, so basePath comes without one: "list" with Html gives
    // "list.html".
    const QString path = basePath + GridExportExtension(format);
    const Table table = tableOf(view);
    switch (format) {
    case GridExportFormat::Spreadsheet: workbook(view, table, path); break;
    // The HTML title is basePath's file name, without the extension.
    case GridExportFormat::Html: writeText(path, html(table, QFileInfo(basePath).fileName())); break;
    case GridExportFormat::Xml: writeText(path, xml(table)); break;
    case GridExportFormat::Text: writeText(path, plainText(table)); break;
    }
    return path;
}

} // namespace kb::reports
