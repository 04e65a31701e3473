/*
 * Builds a text list template from a grid's visible columns. It writes the six-line heading from
 * headingLines, then a line of column titles, a line of dashes and the detail line in braces. Each
 * column takes the same width in all three lines. The result is written with WriteTextLines under
 * the template path, and only when no file exists there yet.
 */
#include "reports/DefaultListTemplate.h"

#include "core/ProgramFolder.h"
#include "data/dataset/DataSet.h"
#include "reports/TemplateFiles.h"
#include "session/TFSDM.h"

#include <QFile>

namespace kb {
namespace {

// Turkish unless a session exists with translation switched on.
bool turkishUser() { return !FSDM || !FSDM->TranslationOn; }

QStringList headingLines(const QString& title)
{
    const bool turkish = turkishUser();
    const QString date = turkish ? QStringLiteral("Tarih : ") : QStringLiteral("Date  : ");
    const QString time = turkish ? QStringLiteral("Saat  : ") : QStringLiteral("Time  : ");
    const QString user = turkish ? QStringLiteral("Yetki.: ") : QStringLiteral("User  : ");
    // The title fields span columns 2 to 86; the labels start at column 88.
    const auto titleField = [](const char* name) {
        // e.g. "UNVAN1" becomes " [UNVAN1" padded to 85 characters, followed by "]".
        return QLatin1Char(' ') + (QLatin1Char('[') + QLatin1String(name)).leftJustified(84) + QLatin1Char(']');
    };
    return {
        QString(),
        QStringLiteral(" Zenvaro Bilisim").leftJustified(87) + date + QStringLiteral("[BUGUN   ]"),
        titleField("UNVAN1") + QLatin1Char(' ') + time + QStringLiteral("[>BUSAAT ]"),
        titleField("UNVAN2") + QLatin1Char(' ') + user + QStringLiteral("[PYETKILI]"),
        QLatin1Char(' ') + title,
        QString(),
    };
}

} // namespace

bool WriteDefaultListTemplate(const QList<grid::GridColumn>& columns, const data::DataSet* dataSet,
                              const QString& fileName, const QString& title)
{
    AppFolder(QStringLiteral("Tsr"));
    const QString path = reports::TemplatePath(fileName);
    // An existing template is kept and counts as success.
    if (QFile::exists(path))
        return true;
    // Numeric fields get this prefix in their placeholder: '>' for Turkish users and '|'
    // otherwise.
    const QChar numericMarker = turkishUser() ? QLatin1Char('>') : QLatin1Char('|');
    QString titles;
    QString dashes;
    QString fields;
    for (const grid::GridColumn& column : columns) {
        if (!column.visible)
            continue;
        const data::Field* field = dataSet ? dataSet->findField(column.fieldName) : nullptr;
        QString name = column.fieldName;
        if (field && db::isNumeric(field->dataType()))
            name.prepend(numericMarker);
        // e.g. a numeric column of width 80 named "TUTAR" becomes ">TUTAR" and gets max(80/8, 6+2)
        // = 10 characters.
        int width = qMax(column.width / 8, int(name.size()) + 2);
        const QString upper = column.fieldName.toUpper();
        if (upper == QStringLiteral("TARİH") || upper == QLatin1String("TARIH"))
            width = qMax(width, 10);
        QString caption = column.caption;
        if (caption.isEmpty())
            caption = field ? field->displayLabel() : column.fieldName;
        titles += QLatin1Char(' ') + caption.left(width).leftJustified(width);
        dashes += QLatin1Char(' ') + QString(width, QLatin1Char('-'));
        // " [" plus the name padded to width-2 plus "]" spans width+1 characters, the same as each
        // title or dash entry.
        fields += QStringLiteral(" [") + name.leftJustified(width - 2) + QLatin1Char(']');
    }
    QStringList lines = headingLines(title);
    // The detail line's leading blank is replaced by the opening brace.
    lines << titles << dashes << QLatin1Char('{') + fields.mid(1) + QLatin1Char('}');
    return reports::WriteTextLines(path, lines);
}

} // namespace kb
