#include "ui/WidgetUserInterface.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace kb {
namespace {

QWidget* owner() { return QApplication::activeWindow(); }

QString title() { return QApplication::applicationName(); }

void messageBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, title(), text, QMessageBox::Ok, owner());
    box.exec();
}

} // namespace

void WidgetUserInterface::showMessage(const QString& text) { messageBox(QMessageBox::NoIcon, text); }
void WidgetUserInterface::showInfo(const QString& text) { messageBox(QMessageBox::Information, text); }
void WidgetUserInterface::showWarning(const QString& text) { messageBox(QMessageBox::Warning, text); }
void WidgetUserInterface::showError(const QString& text) { messageBox(QMessageBox::Critical, text); }

bool WidgetUserInterface::confirm(const QString& text)
{
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::NoButton, owner());
    QPushButton* yes = box.addButton(QStringLiteral("&Evet"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("&Hayır"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(yes);
}

YesNoCancel WidgetUserInterface::askYesNoCancel(const QString& text)
{
    const auto answer = QMessageBox::question(owner(), title(), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return YesNoCancel::Yes;
    return answer == QMessageBox::No ? YesNoCancel::No : YesNoCancel::Cancel;
}

std::optional<QString> WidgetUserInterface::askText(const QString& caption, const QString& prompt,
                                                    const QString& initial, bool secret)
{
    bool ok = false;
    const QString value = QInputDialog::getText(owner(), caption, prompt,
                                                secret ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString WidgetUserInterface::chooseOpenFile(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner(), caption, folder, filter);
}

QString WidgetUserInterface::chooseSaveFile(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner(), caption, folder, filter);
}

bool WidgetUserInterface::openWithAssociatedProgram(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void WidgetUserInterface::setBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace kb
