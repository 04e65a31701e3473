/*
 * Reads and writes the per-form layout ini file of the classic grid forms. ReadClassicLayout pulls
 * switches, captions, required fields and three column sections from an open IniFile. It writes
 * defaults for missing switches and captions back into the same file and reports through a flag
 * that the file needs saving. WriteClassicColumns replaces one column section, and
 * ParseClassicColumn turns one "Caption,Width" entry into a column.
 */
#include "forms/ClassicLayout.h"

#include "core/IniFile.h"
#include "core/ProgramFolder.h"

#include <QDir>

namespace kb::forms {
namespace {

const QString kGeneral = QStringLiteral("Genel");
const QString kCaptions = QStringLiteral("Başlık");

// A value of the file, written with its default when missing.
QString readOrWrite(IniFile& file, const QString& section, const QString& key, const QString& defaultValue, bool& changed)
{
    // changed is only ever set to true here, so one flag collects the writes of several calls.
    if (const std::optional<QString> value = file.value(section, key))
        return *value;
    file.setValue(section, key, defaultValue);
    changed = true;
    return defaultValue;
}

QList<ClassicColumn> columnsOf(const IniFile& file, const QString& section)
{
    QList<ClassicColumn> columns;
    // Each entry's key is the field name, and its value holds the caption and the width.
    for (const auto& [field, value] : file.entries(section))
        columns.append(ParseClassicColumn(field, value));
    return columns;
}

} // namespace

QString ClassicLayoutPath(const QString& formName, const QString& caption)
{
    // A generic form captioned "Stok Listesi", for example, gets the file "Stok Lis.tnm".
    const QString base = formName == QLatin1String("FGeneric") ? caption : formName;
    const QString folder = programFolder() + QStringLiteral("Tnm");
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + base.left(8) + QStringLiteral(".tnm");
}

ClassicColumn ParseClassicColumn(const QString& fieldName, const QString& value)
{
    ClassicColumn column;
    column.fieldName = fieldName;
    // The last comma splits the value, so a caption may contain commas: "Tutar, TL,80" gives
    // caption "Tutar, TL" and width 80, while "Tutar", "Tutar,0" and "Tutar,x" all keep width 30.
    const qsizetype comma = value.lastIndexOf(QLatin1Char(','));
    column.caption = comma >= 0 ? value.left(comma) : value;
    if (comma >= 0) {
        bool isNumber = false;
        const int width = value.mid(comma + 1).trimmed().toInt(&isNumber);
        if (isNumber && width > 0)
            column.width = width;
    }
    return column;
}

ClassicLayout ReadClassicLayout(IniFile& file, const QString& formCaption, bool* changed)
{
    bool wrote = false;
    const auto on = [&](const QString& key, const QString& defaultValue = QStringLiteral("0")) {
        // Only the exact text "1" turns a switch on; a missing switch is written as "0".
        return readOrWrite(file, kGeneral, key, defaultValue, wrote) == QLatin1String("1");
    };
    ClassicLayout layout;
    layout.dateFilterOn = on(QStringLiteral("Tarih Filitresi Aktif"));
    layout.dateField = readOrWrite(file, kGeneral, QStringLiteral("Tablodaki Tarih Alaninin Adi"), QStringLiteral("TARIH"), wrote);
    layout.dateFieldHasTime = on(QStringLiteral("Tablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor"));
    layout.listReadOnly = on(QStringLiteral("Listeden Bilgi Girilemesin"));
    layout.detailReadOnly = on(QStringLiteral("Detay Listeden Bilgi Girilemesin"));
    // Only the keys of this section are used, and their values are ignored.
    for (const auto& entry : file.entries(QStringLiteral("Zorunlu Alanlar")))
        layout.requiredFields.append(entry.first);
    layout.listColumns = columnsOf(file, kListColumnsSection);
    layout.detailColumns = columnsOf(file, kDetailColumnsSection);
    layout.recordColumns = columnsOf(file, kRecordColumnsSection);
    layout.listCaption = readOrWrite(file, kCaptions, QStringLiteral("Liste Başlığı"), formCaption, wrote);
    layout.recordCaption = readOrWrite(file, kCaptions, QStringLiteral("Kart Başlığı"), formCaption, wrote);
    layout.detailCaption = readOrWrite(file, kCaptions, QStringLiteral("Detay Başlığı"), formCaption, wrote);
    // changed may be null when the caller does not need to know.
    if (changed)
        *changed = wrote;
    return layout;
}

void WriteClassicColumns(IniFile& file, const QString& section, const QList<ClassicColumn>& columns, int minWidth)
{
    // Removing the section first drops columns no longer in the list; columns at or under minWidth
    // are left out, so with minWidth 5 a width of 5 is not saved.
    file.removeSection(section);
    for (const ClassicColumn& column : columns) {
        if (column.width > minWidth)
            file.setValue(section, column.fieldName, column.caption + QLatin1Char(',') + QString::number(column.width));
    }
}

} // namespace kb::forms
