#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QLineEdit;
class QWidget;

namespace kb::data {
class DataSource;
}

namespace kb::admin {

// The record page of an editor: labelled editors bound to the fields of the
// form's list, one row each, named "edt"/"cb" + field name.
class RecordPage {
public:
    RecordPage(QFrame& panel, data::DataSource* source);

    QLineEdit* addText(const QString& fieldName, const QString& label);
    // A drop-down of fixed items (editable: typing allowed too).
    QComboBox* addChoice(const QString& fieldName, const QString& label, const QStringList& items, bool editable);
    // A check box storing 1 and 0, into a box of the page.
    QCheckBox* addCheck(const QString& fieldName, const QString& caption, QWidget& box);
    void addRow(const QString& label, QWidget* widget);
    void addRow(QWidget* widget);
    QWidget* editors() const { return editors_; }

private:
    data::DataSource* source_;
    QWidget* editors_;
    QFormLayout* form_;
};

} // namespace kb::admin
