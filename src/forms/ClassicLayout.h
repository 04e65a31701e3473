#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kb {
class IniFile;
}

namespace kb::forms {

// The layout file of a classic grid form ("Tnm/" + the first eight characters
// of its name + ".tnm"): its columns, captions, switches and required fields.

struct ClassicColumn {
    QString fieldName;
    QString caption;
    int width = 30;
};

struct ClassicLayout {
    bool dateFilterOn = false;
    QString dateField = QStringLiteral("TARIH");
    bool dateFieldHasTime = false;
    bool listReadOnly = false;
    bool detailReadOnly = false;
    QList<ClassicColumn> listColumns;
    QList<ClassicColumn> detailColumns;
    QList<ClassicColumn> recordColumns;
    QStringList requiredFields;
    QString listCaption;
    QString recordCaption;
    QString detailCaption;
};

inline const QString kListColumnsSection = QStringLiteral("Alanlar");
inline const QString kDetailColumnsSection = QStringLiteral("Detay Alanlar");
inline const QString kRecordColumnsSection = QStringLiteral("Record Form Detay Alanlar");

// The file of a form under the program folder (the caption stands for the
// name of the generic form "FGeneric"); its folder is made when missing.
QString ClassicLayoutPath(const QString& formName, const QString& caption);

// Reads the layout; the switches and captions missing from the file are
// written into it with their defaults (the form's caption for the captions).
// True in Changed when the file gained keys and should be saved.
ClassicLayout ReadClassicLayout(IniFile& file, const QString& formCaption, bool* changed = nullptr);

// A column's value "Caption,Width": the width is 30 when missing or unreadable.
ClassicColumn ParseClassicColumn(const QString& fieldName, const QString& value);

// Rewrites a column section with the columns wider than MinWidth pixels.
void WriteClassicColumns(IniFile& file, const QString& section, const QList<ClassicColumn>& columns, int minWidth);

} // namespace kb::forms
