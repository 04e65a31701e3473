/*
 * Holds the report designer's text rules. They decide which statements may run, rewrite SQL for
 * the program date and for Jet, recognise queries and their FROM table, and build a text report
 * template from a grid's columns. They also produce table structure listings, bracketed SQL names,
 * the field chooser's SELECT, the wizard's TOP 100 preview and the chart's grouped SUM query. The
 * functions keep no state.
 */
#include "reportdesign/DesignerRules.h"

#include "data/SqlLiterals.h"
#include "data/dataset/DataSet.h"

#include <QRegularExpression>

namespace kb::reports {

bool DesignerStatementAllowed(const QString& firstLine)
{
    // The tests are plain substring checks on the upper-cased line, so any word containing USER or
    // CONFIG refuses it. FOLYOISL refuses it only together with DELETE or UPDATE.
    const QString upper = firstLine.toUpper();
    if (upper.contains(QLatin1String("USER")) || upper.contains(QLatin1String("CONFIG")))
        return false;
    return !(upper.contains(QLatin1String("FOLYOISL"))
             && (upper.contains(QLatin1String("DELETE")) || upper.contains(QLatin1String("UPDATE"))));
}

QString PrepareDesignerSql(QString sql, bool jet)
{
    // Every BUGUN becomes the program date's SQL text, wherever it occurs in the statement.
    sql.replace(QStringLiteral("BUGUN"), ProgDateSql());
    // For Jet the interval is quoted: "DATEDIFF(d,A,B)" becomes "DATEDIFF("d",A,B)".
    if (jet)
        sql.replace(QStringLiteral("DATEDIFF(d"), QStringLiteral("DATEDIFF(\"d\""));
    return sql;
}

bool IsDesignerQuery(const QString& sql)
{
    const qsizetype select = sql.indexOf(QLatin1String("SELECT"), 0, Qt::CaseInsensitive);
    const qsizetype transform = sql.indexOf(QLatin1String("TRANSFORM"), 0, Qt::CaseInsensitive);
    // SELECT must start at index 0 to 3 and TRANSFORM at 0 to 8, which allows a few leading
    // blanks. So "  select *" counts, while a SELECT after a WITH clause does not.
    return (select >= 0 && select <= 3) || (transform >= 0 && transform <= 8);
}

QString StatementTableName(const QString& sql)
{
    // A bracketed name may hold spaces; a plain one ends at a blank, comma or parenthesis. A FROM
    // followed by "(" does not match, so the search moves on to a later FROM. "SELECT * FROM [Cari
    // Hesap] WHERE" gives "Cari Hesap".
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\\[[^\\]]+\\]|[^\\s,()]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = from.match(sql);
    if (!match.hasMatch())
        return {};
    QString name = match.captured(1);
    // Only the outer brackets are dropped; the text inside is kept as it is.
    if (name.startsWith(QLatin1Char('[')))
        name = name.mid(1, name.size() - 2);
    return name;
}

QStringList TemplateHeaderLines()
{
    // The 78-space indent pushes the date, time and received-date lines to the right edge of the
    // template.
    const QString indent(78, QLatin1Char(' '));
    return {QString(),
            QStringLiteral("Zenvaro"),
            indent + QStringLiteral("Tarih       : [BUGUN   ]"),
            indent + QStringLiteral("Saat        :   [BUSAAT]"),
            indent + QStringLiteral("Alındığı T. : [GTARIH  ]"),
            QString(),
            QStringLiteral("                         ............      LİSTESİ  "),
            QString(),
            QString()};
}

QString MarkedFieldName(const QString& fieldName, db::FieldType type)
{
    switch (type) {
    case db::FieldType::Smallint:
    case db::FieldType::Integer:
    case db::FieldType::Boolean:
    case db::FieldType::AutoInc:
    case db::FieldType::Largeint:
        // Integer-like types are marked '>' and ":N", money and floats '$' and ":N", dates ":D";
        // an Integer ADET gives ">ADET:N".
        return QLatin1Char('>') + fieldName + QStringLiteral(":N");
    case db::FieldType::Float:
    case db::FieldType::Currency:
    case db::FieldType::BCD:
        return QLatin1Char('$') + fieldName + QStringLiteral(":N");
    case db::FieldType::DateTime:
        return fieldName + QStringLiteral(":D");
    default:
        return fieldName;
    }
}

int TemplateColumnWidth(const QString& markedName, int pixelWidth)
{
    // Columns of 168 pixels or more get 20 characters, narrower ones one per 8 pixels, but never
    // fewer than the marked name plus 2 for its brackets. For example, 80 pixels and ">ADET:N" (7
    // characters) give max(10, 9) = 10.
    const int width = pixelWidth >= 168 ? 20 : pixelWidth / 8;
    return std::max(width, int(markedName.size()) + 2);
}

QStringList TemplateColumnLines(const QList<TemplateColumn>& columns)
{
    QString captions;
    QString dashes;
    QString fields;
    for (const TemplateColumn& column : columns) {
        // Hidden columns and those 7 pixels wide or narrower are left out of all three lines.
        if (!column.visible || column.pixelWidth <= 7)
            continue;
        const QString marked = MarkedFieldName(column.fieldName, column.type);
        const int width = TemplateColumnWidth(marked, column.pixelWidth);
        captions += QLatin1Char(' ') + column.caption.leftJustified(width, QLatin1Char(' '));
        dashes += QLatin1Char(' ') + QString(width, QLatin1Char('-'));
        // The field is padded to width - 2 and bracketed so its cell is as wide as the caption and
        // dashes. leftJustified pads but does not cut, so a longer text keeps its full length.
        fields += QStringLiteral(" [") + marked.leftJustified(width - 2, QLatin1Char(' ')) + QLatin1Char(']');
    }
    // Each line starts with one blank, and the field line is wrapped in braces.
    return {QLatin1Char(' ') + captions, QLatin1Char(' ') + dashes, QLatin1Char('{') + fields + QLatin1Char('}')};
}

namespace {

QString structureTypeName(const data::Field& field)
{
    // A String column shows its size, as in "String(30)"; the other types listed get fixed names,
    // and any other type shows "UnKnown".
    switch (field.dataType()) {
    case db::FieldType::String:
        return QStringLiteral("String(%1)").arg(field.size());
    case db::FieldType::Smallint:
        return QStringLiteral("SmallInt");
    case db::FieldType::Integer:
        return QStringLiteral("Integer");
    case db::FieldType::Boolean:
        return QStringLiteral("Boolean");
    case db::FieldType::Float:
        return QStringLiteral("Float");
    case db::FieldType::DateTime:
        return QStringLiteral("Date");
    case db::FieldType::AutoInc:
        return QStringLiteral("AutoNumber");
    case db::FieldType::Memo:
        return QStringLiteral("Memo");
    case db::FieldType::Largeint:
        return QStringLiteral("LargeInt");
    default:
        return QStringLiteral("UnKnown");
    }
}

} // namespace

QStringList TableStructureLines(const QString& table, const data::DataSet& fields)
{
    QStringList lines{table, QString(), QString(), QStringLiteral("Field Name          Field Type "),
                      QStringLiteral("---------------     ------------")};
    for (int i = 0; i < fields.fieldCount(); ++i) {
        const data::Field& field = fields.field(i);
        // Names are padded to 15 characters; longer ones are kept whole.
        lines << field.fieldName().leftJustified(15, QLatin1Char(' ')) + QStringLiteral(" :  ") + structureTypeName(field);
    }
    return lines;
}

QString BracketName(const QString& name)
{
    QString inner = name;
    // A ']' inside is doubled so the result stays one identifier: "a]b" gives "[a]]b]".
    inner.replace(QLatin1Char(']'), QStringLiteral("]]"));
    return QLatin1Char('[') + inner + QLatin1Char(']');
}

QString FieldChooserSelect(const QString& table, const QStringList& fields, bool allFields, const QString& orderField)
{
    QString columns;
    // With allFields set, or with no fields chosen, the list is "*".
    if (allFields || fields.isEmpty()) {
        columns = QStringLiteral("*");
    } else {
        QStringList quoted;
        for (const QString& field : fields)
            quoted << BracketName(field);
        // Fields A and B with table T and order A give "SELECT [A],[B]  FROM [T] WHERE 1=1  ORDER
        // BY [A]".
        columns = quoted.join(QLatin1Char(',')) + QLatin1Char(' ');
    }
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + BracketName(table) + QStringLiteral(" WHERE 1=1 ");
    if (!orderField.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + BracketName(orderField);
    return sql;
}

QString WizardSelectText(const QString& builderSql)
{
    // mid(7) drops the length of "SELECT ", so builderSql must begin with exactly that: "SELECT A
    // FROM T" gives "SELECT TOP 100 A FROM T".
    return QStringLiteral("SELECT TOP 100 ") + builderSql.mid(7);
}

QString OnOneLine(QString text)
{
    // Each CR and each LF becomes a space, so a CRLF pair gives two spaces.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString ChartSummarySql(const QString& reportSql, const QString& xField, const QString& yField)
{
    QString sql = reportSql;
    static const QRegularExpression orderBy(QStringLiteral("\\bORDER\\s+BY\\b"), QRegularExpression::CaseInsensitiveOption);
    // All matches are walked to keep the last ORDER BY. The check below then counts parentheses
    // after it: more ')' than '(' means it sits inside a bracketed subquery.
    QRegularExpressionMatch last;
    for (QRegularExpressionMatchIterator it = orderBy.globalMatch(sql); it.hasNext();)
        last = it.next();
    // Only an ORDER BY of the outer statement goes: one inside brackets stays.
    if (last.hasMatch() && sql.mid(last.capturedStart()).count(QLatin1Char(')')) <= sql.mid(last.capturedStart()).count(QLatin1Char('(')))
        sql = sql.left(last.capturedStart());
    // The report query becomes the derived table TBL1, summed per x. x AY and y TUTAR give "SELECT
    // [AY],SUM([TUTAR]) AS [TUTAR] FROM (…) AS TBL1 GROUP BY [AY]".
    const QString x = BracketName(xField);
    const QString y = BracketName(yField);
    return QStringLiteral("SELECT ") + x + QStringLiteral(",SUM(") + y + QStringLiteral(") AS ") + y + QStringLiteral(" FROM (")
           + sql.trimmed() + QStringLiteral(") AS TBL1 GROUP BY ") + x;
}

} // namespace kb::reports
