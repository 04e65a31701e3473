#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb::data {
class DataSet;
}

namespace kb::forms {

// A form's row of FORMLAR: its settings, made at the form's first show and
// read at every creation.
struct FormSettings {
    QString formName;
    QString caption;
    int windowState = 0;          // WSTATE: 2 maximised, anything else normal
    QString maxRecords;           // MAXKAYIT: row limit of the unfiltered list
    QString listCaption;          // LBASLIK
    QString recordCaption;        // KBASLIK
    QString detailCaption;        // DBASLIK, may hold :FIELD placeholders
    int width = 0;
    int height = 0;
    bool listEditing = false;     // LGIRIS = 1
    bool detailEditing = false;   // DGIRIS = 1
    QString dateField;            // TARIHALANI
    QString tabField;             // TABALAN
    int tabWidth = 0;             // TABGENISLIK
    QString tabSql;               // TABSQL
    QString labels;               // ETIKETLER
    QString tabs;                 // TABS, one caption per line
    QString tableName;            // ETABLENAME
    QString columns;              // ECOLUMNS
    QString order;                // EORDER
    QString filter;               // EFILTER
    QString script;               // FSCRIPT
    QString requiredFields;       // ZORUNLUALAN, each name followed by ","
    bool designActive = true;     // TASARIMAKTIF null or 1
    bool keepRecordPage = false;  // KAYITSAYFASIAKTIF = 1
    QString detailTable;          // DETAYTABLO
    QString detailKey;            // DETAYKEY
    QString masterKey;            // MASTERKEY
    QString className;            // CLASSNAME
};

// What a form puts into its row when the row is made.
struct FormRowDefaults {
    QString formName;
    QString caption;
    bool designedMaximised = false;
    QString rowLimit;             // "DataSet" / "Listelerde Std Kayit Sayisi"
    bool listEditing = false;
    bool detailEditing = false;
    QString tableName;
    QString filter;
    QString columns;
    QString order;
    int width = 0;
    int height = 0;
    QString dateBarCaption;       // a descendant names its date field there
};

// Once per database: the columns later versions added to FORMLAR. Each
// statement runs on its own; a failure reaches the status bar only.
void UpgradeFormTable();

// The statement that makes a form's row.
QString FormRowInsertSql(const FormRowDefaults& defaults);

// The form's row; nullopt when it has none (or it cannot be read).
std::optional<FormSettings> ReadFormSettings(const QString& formName);

// The form's row, made from the defaults when missing; nullopt when it is
// still missing afterwards (the form keeps its design-time settings).
std::optional<FormSettings> LoadFormSettings(const FormRowDefaults& defaults);

// Writes the date field into the row (a descendant named it on the date bar).
void StoreDateField(const QString& formName, const QString& fieldName);

// Required fields: a field is required exactly when its name followed by ","
// occurs in the list (so "SOYADI," makes ADI required too).
bool IsRequiredField(const QString& requiredList, const QString& fieldName);
void MarkRequiredFields(data::DataSet& dataSet, const QString& requiredList);
// The first field of the list, in list order, that the dataset has and that
// is null or empty; empty when none.
QString FirstEmptyRequiredField(const data::DataSet& dataSet, const QString& requiredList);
// "ADI,ODANO," from the names.
QString RequiredFieldList(const QStringList& fieldNames);

// ETIKETLER: pairs of a component name, "=" and a text, each ended by ";".
QList<QPair<QString, QString>> ParseLabels(const QString& labels);

// A caption with placeholders ":FIELD" (up to the next blank or the end)
// filled from the dataset's current record; a placeholder naming no field is
// removed.
QString FillCaptionPlaceholders(const QString& caption, const data::DataSet* dataSet);

// The form's column layout file: per user unless "Formlar" / "Kolon
// Dizaynlari Kullaniciya Gore Degissin" is other than "1".
QString FormLayoutFile(const QString& formName);

} // namespace kb::forms
