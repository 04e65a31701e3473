#pragma once

#include <QDialog>
#include <functional>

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

    // Double-clicking the message hands the shown text to this (installed by
    // the translation subsystem), which returns the text to show instead.
    using MessageRetranslation = std::function<QString(const QString& shown)>;
    static void setMessageRetranslation(MessageRetranslation retranslation);

    QLabel* LblMsg = nullptr;
    QPushButton* BtnPost = nullptr;
    QPushButton* btnNo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace kb
