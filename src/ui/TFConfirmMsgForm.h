#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kb {

// The framework's message form: a text with "&Evet" and, for questions, "&Hayır".
// It grows 30 pixels for every whole 50 characters of its message.
class TFConfirmMsgForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDesignedHeight = 150;

    TFConfirmMsgForm(const QString& message, bool question, QWidget* parent = nullptr);

    static int heightForMessage(const QString& message);

    QLabel* LblMsg = nullptr;
    QPushButton* BtnPost = nullptr;
    QPushButton* btnNo = nullptr;
};

} // namespace kb
