/*
 * Maps a field's type and kind to the colours, title alignment and edit mask of its column in the
 * classic grid, and sets the display text for booleans.
 */
#include "forms/ClassicColumnLook.h"

#include "data/dataset/Field.h"
#include "session/Messages.h"

namespace kb::forms {

grid::ColumnLook ClassicColumnLook(const data::Field& field)
{
    grid::ColumnLook look;
    look.titleBold = true;
    look.titleBackground = QColor(0x80, 0x00, 0x00);
    look.titleForeground = Qt::white;
    const db::FieldType type = field.dataType();
    // Date fields whose name contains SAAT, in any case, get no day.month.year mask.
    if (type == db::FieldType::DateTime && !field.fieldName().contains(QLatin1String("SAAT"), Qt::CaseInsensitive))
        look.editMask = QStringLiteral("99.99.0000;_");
    // Booleans keep left-aligned titles even where isNumeric counts them as numbers.
    look.titleRightAligned = db::isNumeric(type) && type != db::FieldType::Boolean;
    switch (field.kind()) {
    case data::FieldKind::Lookup:
        look.titleForeground = Qt::yellow;
        look.background = QColor(0xFF, 0xFF, 0x80);
        break;
    case data::FieldKind::Calculated:
        look.titleForeground = Qt::blue;
        look.background = QColor(0x80, 0xFF, 0xFF);
        break;
    default:
        break;
    }
    return look;
}

QColor ClassicSortedTitleColour() { return QColor(0xFF, 0xFF, 0xBB); }

void PrepareClassicField(data::Field& field)
{
    if (field.dataType() == db::FieldType::Boolean)
        field.setDisplayFormat(Translated(QStringLiteral("Evet")) + QLatin1Char(';') + Translated(QStringLiteral("Hayır")));
}

} // namespace kb::forms
