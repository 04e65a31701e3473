#pragma once

#include "db/FieldType.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kb::data {
class DataSet;
}

namespace kb::reports {

// The refusal of a statement the designer may not run.
inline const QString ForbiddenStatementText = QStringLiteral("Bu tablolarla bu islemler yapilamaz");

// Whether the designer may run the first line of its memo: nothing naming
// USER or CONFIG, and no DELETE or UPDATE together with FOLYOISL.
bool DesignerStatementAllowed(const QString& firstLine);

// The statement as the designer sends it: "BUGUN" becomes the program date
// literal; on Jet "DATEDIFF(d" gets its quoted interval.
QString PrepareDesignerSql(QString sql, bool jet);

// A query (SELECT within the first four characters, TRANSFORM within nine),
// as opposed to a command.
bool IsDesignerQuery(const QString& sql);

// The table a statement reads, without its brackets; empty when none.
QString StatementTableName(const QString& sql);

// The header lines the template generator writes above the columns.
QStringList TemplateHeaderLines();

// A column of the result grid as the template generator sees it.
struct TemplateColumn {
    QString fieldName;
    QString caption;
    db::FieldType type = db::FieldType::String;
    int pixelWidth = 0;
    bool visible = true;
};

// The field name marked for the text reports by its type: ">NAME:N" for whole
// numbers, "$NAME:N" for decimal ones, "NAME:D" for dates.
QString MarkedFieldName(const QString& fieldName, db::FieldType type);

// The characters a column gets: its pixel width div 8 (20 from 168 pixels
// on), at least the marked name's length + 2.
int TemplateColumnWidth(const QString& markedName, int pixelWidth);

// The captions line, the dashes line and the detail line "{...}" of the
// visible columns wider than 7 pixels.
QStringList TemplateColumnLines(const QList<TemplateColumn>& columns);

// The memo text of "Tablo Yapısı ": the table name, two empty lines, the two
// heading lines and one line per field of the dataset.
QStringList TableStructureLines(const QString& table, const data::DataSet& fields);

// The field chooser's statement: the chosen fields (or "*") of the table,
// "WHERE 1=1 " and the order field when one is given.
QString FieldChooserSelect(const QString& table, const QStringList& fields, bool allFields, const QString& orderField);

// The wizard's text: the builder's SELECT with "SELECT TOP 100 " in place of
// its first seven characters.
QString WizardSelectText(const QString& builderSql);

// The statement on one line: carriage returns and line feeds become blanks.
QString OnOneLine(QString text);

// The chart's summary: the report's statement without its ORDER BY part,
// grouped by X with Y summed.
QString ChartSummarySql(const QString& reportSql, const QString& xField, const QString& yField);

// An identifier from the catalogue in brackets, a "]" inside doubled.
QString BracketName(const QString& name);

} // namespace kb::reports
