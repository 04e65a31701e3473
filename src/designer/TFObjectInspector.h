#pragma once

#include <QWidget>

class QComboBox;
class QTableWidget;

namespace kb::designer {

class DesignSession;

// The "Object Inspector": the properties of the selected controls (place and
// size of all of them; name, caption, data source and field, combo items and
// look-up list of one). DataSource and ListSource offer the form's data
// sources and "<Yeni Veri Kaynağı>", DataField the bound dataset's fields and
// "<Yeni Alan>", ListFieldNames and KeyFieldNames the list's fields; the
// control's events (OnClick, OnChange, ...) the script's routines, written
// into the form's event lines. Each value is an editor named "prop" + the
// property's name.
class TFObjectInspector : public QWidget {
    Q_OBJECT

public:
    static inline const QString kNewDataSource = QStringLiteral("<Yeni Veri Kaynağı>");
    static inline const QString kNewField = QStringLiteral("<Yeni Alan>");

    TFObjectInspector(DesignSession& session, QWidget* parent);

    // Sets a property of the selected controls as its editor does; the
    // "<Yeni ...>" choices open their dialogs. False when the value was refused
    // (the reason is shown).
    bool setValue(const QString& property, const QString& value);
    // The properties shown now, in order.
    QStringList propertyNames() const;

    QComboBox* cbComponents = nullptr;
    QTableWidget* Grid = nullptr;

private:
    void refresh();
    void fillComponents();
    void addRow(const QString& name, QWidget* editor);
    QWidget* textEditor(const QString& name, const QString& value);
    QWidget* numberEditor(const QString& name, int value);
    QWidget* choiceEditor(const QString& name, const QStringList& items, const QString& value, bool editable);
    bool rename(QWidget& control, const QString& name);
    bool bindingChanged(QWidget& control, const QString& property, QString value);

    DesignSession& session_;
    bool refreshing_ = false;
};

} // namespace kb::designer
