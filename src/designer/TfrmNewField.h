#pragma once

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;

namespace kb::designer {

// "<Yeni Alan>": the name and type of a new field of the bound table.
class TfrmNewField : public QDialog {
    Q_OBJECT

public:
    explicit TfrmNewField(QWidget* parent = nullptr);

    struct Answer {
        QString name;
        QString type;  // one of NewFieldTypes()
    };
    // Nullopt when cancelled or no name was typed.
    static std::optional<Answer> ask(QWidget* parent);

    QLineEdit* FieldName = nullptr;
    QComboBox* FieldType = nullptr;
};

} // namespace kb::designer
