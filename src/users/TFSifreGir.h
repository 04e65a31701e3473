#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kb::users {

// The password prompt of the system and operation passwords: one password
// edit, case kept.
class TFSifreGir : public QDialog {
    Q_OBJECT
public:
    explicit TFSifreGir(QWidget* parent = nullptr);

    // Shows the prompt modally with the caption; the typed text when confirmed.
    static std::optional<QString> ask(const QString& caption);

    QLabel* Panel1;
    QLineEdit* ESifre;
    QPushButton* BtnOk;
    QPushButton* btnCancel;
};

} // namespace kb::users
