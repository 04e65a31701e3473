#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kb::data {
class DataSource;
class DataSet;
class TZenvaroDB;
}

namespace kb::designer {

// What the inspector and the field list make in design mode.

// "<Yeni Veri Kaynağı>": a dataset with the SELECT on the connection and a data
// source for it, both components of the form named by the naming rule, opened.
// Throws DataSetError (nothing is left behind) when the text is not a single
// SELECT or does not open.
data::DataSource* CreateQueryDataSource(QWidget& form, data::TZenvaroDB& connection, const QString& select);

// The types "<Yeni Alan>" offers, in the order of its list.
QStringList NewFieldTypes();
// The column type of the ALTER TABLE for a type of the list.
QString NewFieldColumnType(const QString& type);
// The ALTER TABLE that adds the column; throws DataSetError when the table or
// field name is not a plain identifier or the type is unknown.
QString NewFieldStatement(const QString& table, const QString& fieldName, const QString& type);
// "<Yeni Alan>": adds the column to the table of the dataset's SELECT (the
// word after its first "FROM "), then reads the dataset again so that it has
// the field. Throws DataSetError or the database's error; the dataset is left
// as it was when the column could not be added.
void AddNewField(data::DataSet& dataSet, const QString& fieldName, const QString& type);

// The editor the field list makes for a field type (TcxDBTextEdit for texts,
// ...); empty for a type it makes none for.
QString FieldEditorClass(int fieldType);

// The data sources of the form, by name.
QStringList DataSourceNames(const QWidget& form);

} // namespace kb::designer
