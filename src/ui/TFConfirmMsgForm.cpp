/*
 * Builds the framework's message dialog: an icon that depends on whether the message is a
 * question, a selectable word-wrapped message, an "Evet" button that accepts, and a "Hayır" button
 * that rejects and is shown only for questions. A single retranslation hook for the whole process
 * lives in a function-local static. When one is installed, double-clicking the message replaces
 * its text. The dialog's starting height is derived from the length of the message.
 */
#include "ui/TFConfirmMsgForm.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kb {
namespace {

TFConfirmMsgForm::MessageRetranslation& installedRetranslation()
{
    // The hook is built empty on first use and stays empty until setMessageRetranslation runs, so
    // eventFilter tests it before calling it.
    static TFConfirmMsgForm::MessageRetranslation retranslation;
    return retranslation;
}

} // namespace

void TFConfirmMsgForm::setMessageRetranslation(MessageRetranslation retranslation)
{
    installedRetranslation() = std::move(retranslation);
}

bool TFConfirmMsgForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LblMsg && event->type() == QEvent::MouseButtonDblClick && installedRetranslation()) {
        LblMsg->setText(installedRetranslation()(LblMsg->text()));
        // Returning true consumes the double-click, so the label does not also handle it as a text
        // selection.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

int TFConfirmMsgForm::heightForMessage(const QString& message)
{
    // Integer division counts only whole blocks of 50 characters: 49 characters give 150, and 120
    // characters give 150 + 30 × 2 = 210.
    return kDesignedHeight + 30 * int(message.size() / 50);
}

TFConfirmMsgForm::TFConfirmMsgForm(const QString& message, bool question, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FConfirmMsgForm"));
    setWindowTitle(QStringLiteral("Vosku Hotel Management Software"));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    const auto icon = question ? QStyle::SP_MessageBoxQuestion : QStyle::SP_MessageBoxInformation;
    image->setPixmap(style()->standardIcon(icon).pixmap(48, 48));
    image->setAlignment(Qt::AlignTop);

    LblMsg = new QLabel(message, this);
    LblMsg->setObjectName(QStringLiteral("LblMsg"));
    LblMsg->setWordWrap(true);
    LblMsg->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The filter sits on the label itself, so eventFilter sees double-clicks on the message and
    // not on the rest of the dialog.
    LblMsg->installEventFilter(this);

    BtnPost = new QPushButton(QStringLiteral("&Evet"), this);
    BtnPost->setObjectName(QStringLiteral("BtnPost"));
    BtnPost->setDefault(true);
    btnNo = new QPushButton(QStringLiteral("&Hayır"), this);
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnNo->setVisible(question);
    connect(BtnPost, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(image);
    body->addWidget(LblMsg, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnPost);
    buttons->addWidget(btnNo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    resize(420, heightForMessage(message));
    BtnPost->setFocus();
}

} // namespace kb
