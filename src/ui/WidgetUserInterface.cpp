/*
 * Implements the UserInterface calls with Qt widgets. Message, question, input and file dialogs
 * are modal and parented to the active window; the wait cursor and the desktop's handling of paths
 * and mailto addresses are also covered. Calls that write into the main window (status text, SQL
 * monitor, picture, balloon position, size) go through mainWindow(). It prefers a window given to
 * setMainWindow, and otherwise takes the first visible top-level QMainWindow. When neither is
 * found these calls do nothing or return an empty value. The balloon is created on first use and
 * reused after that.
 */
#include "ui/WidgetUserInterface.h"

#include "ui/BalloonHint.h"
#include "ui/TFConfirmMsgForm.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace kb {
namespace {

// activeWindow can be null, for example when the application is not focused, and the dialogs are
// then shown without a parent.
QWidget* owner() { return QApplication::activeWindow(); }


// Keeps the monitor short: cleared once it holds this many lines.
constexpr int kSqlMonitorLines = 200;

QString title() { return QApplication::applicationName(); }

void messageBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, title(), text, QMessageBox::Ok, owner());
    box.exec();
}

} // namespace

void WidgetUserInterface::showMessage(const QString& text) { messageBox(QMessageBox::NoIcon, text); }

void WidgetUserInterface::showMessageBox(const QString& caption, const QString& text, MessageKind icon)
{
    // The map is built once. A kind missing from it yields the default icon value, NoIcon.
    static const QMap<MessageKind, QMessageBox::Icon> icons = {
        {MessageKind::Plain, QMessageBox::NoIcon},        {MessageKind::Info, QMessageBox::Information},
        {MessageKind::Warning, QMessageBox::Warning},     {MessageKind::Error, QMessageBox::Critical},
        {MessageKind::Question, QMessageBox::Question}};
    QMessageBox box(icons.value(icon), caption, text, QMessageBox::Ok, owner());
    box.exec();
}

void WidgetUserInterface::showInfo(const QString& text)
{
    // showInfo and confirm use TFConfirmMsgForm instead of QMessageBox, so they carry that form's
    // title, its buttons and its double-click retranslation.
    TFConfirmMsgForm form(text, false, owner());
    form.exec();
}
void WidgetUserInterface::showWarning(const QString& text) { messageBox(QMessageBox::Warning, text); }
void WidgetUserInterface::showError(const QString& text) { messageBox(QMessageBox::Critical, text); }

bool WidgetUserInterface::confirm(const QString& text)
{
    TFConfirmMsgForm form(text, true, owner());
    return form.exec() == QDialog::Accepted;
}

YesNoCancel WidgetUserInterface::askYesNoCancel(const QString& text)
{
    const auto answer = QMessageBox::question(owner(), title(), text,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes)
        return YesNoCancel::Yes;
    // Any answer other than Yes or No, including closing the box, counts as Cancel.
    return answer == QMessageBox::No ? YesNoCancel::No : YesNoCancel::Cancel;
}

std::optional<QString> WidgetUserInterface::askText(const QString& caption, const QString& prompt,
                                                    const QString& initial, bool secret)
{
    bool ok = false;
    const QString value = QInputDialog::getText(owner(), caption, prompt,
                                                secret ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    // ok separates a cancelled dialog, which gives nullopt, from text that was accepted but is
    // empty.
    if (!ok)
        return std::nullopt;
    return value;
}

QString WidgetUserInterface::chooseOpenFile(const QString& caption, const QString& folder, const QString& filter)
{
    // Qt returns an empty string when the operator cancels the dialog, and both choose methods
    // pass that through.
    return QFileDialog::getOpenFileName(owner(), caption, folder, filter);
}

QString WidgetUserInterface::chooseSaveFile(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner(), caption, folder, filter);
}

bool WidgetUserInterface::openWithAssociatedProgram(const QString& path)
{
    // A "mailto:" address goes to the desktop's mail program.
    if (path.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return QDesktopServices::openUrl(QUrl(path));
    // Anything without the mailto prefix is taken as a local file path, so relative paths and
    // spaces are turned into a file URL rather than parsed as a URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void WidgetUserInterface::setBusy(bool busy)
{
    // Qt stacks override cursors, so each setBusy(true) needs its own setBusy(false) before the
    // normal cursor returns.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

WidgetUserInterface::WidgetUserInterface() = default;

// The program's main window once it is shown: the one set, else the first
// visible top-level main window.
QWidget* WidgetUserInterface::mainWindow() const
{
    // A window that was set but is hidden yields nullptr; it does not fall back to searching the
    // top-level windows.
    if (mainWindow_)
        return mainWindow_->isVisible() ? mainWindow_.data() : nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible())
            return window;
    return nullptr;
}
WidgetUserInterface::~WidgetUserInterface() = default;

void WidgetUserInterface::setStatusText(const QString& text, int panel)
{
    QWidget* window = mainWindow();
    auto* bar = window ? window->findChild<QStatusBar*>(QStringLiteral("SB")) : nullptr;
    if (!bar)
        return;
    // The panels are the status bar's direct QLabel children, in child order. If the index has no
    // label, only panel 0 falls back to a temporary message; for example, with no labels, panel
    // 2's text is dropped.
    const auto panels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (panel >= 0 && panel < panels.size())
        panels[panel]->setText(text);
    else if (panel == 0)
        bar->showMessage(text);
}

bool WidgetUserInterface::addSqlMonitorLine(const QString& line)
{
    QWidget* window = mainWindow();
    auto* memo = window ? window->findChild<QPlainTextEdit*>(QStringLiteral("mmoSQL")) : nullptr;
    if (!memo)
        return false;
    // Once the memo holds more than 200 blocks it is emptied before the new line goes in, so it
    // never grows far past that limit.
    if (memo->blockCount() > kSqlMonitorLines)
        memo->clear();
    // New lines are inserted at the start, so the newest line is on top. While the memo is hidden
    // the line is dropped, yet the call still reports true because the monitor exists.
    if (memo->isVisible()) {
        QTextCursor cursor(memo->document());
        cursor.movePosition(QTextCursor::Start);
        cursor.insertText(line + QLatin1Char('\n'));
    }
    return true;
}

void WidgetUserInterface::showBalloon(int x, int y, const QString& caption, const QString& text,
                                      const QString& kind, int maxWidth)
{
    // The balloon is made without a parent and is owned by balloon_ alone, so it lasts until this
    // object is destroyed.
    if (!balloon_)
        balloon_ = std::make_unique<BalloonHint>();
    QPoint at(x, y);
    // x and y are relative to the main window. With no main window they are used as screen
    // coordinates as they stand.
    if (QWidget* window = mainWindow())
        at = window->mapToGlobal(at);
    balloon_->showAt(at, caption, text, kind, maxWidth);
}

void WidgetUserInterface::hideBalloon()
{
    if (balloon_)
        balloon_->hide();
}

void WidgetUserInterface::setMainImage(const QString& path)
{
    QWidget* window = mainWindow();
    // Without the window or a "MainImage" label nothing happens. A path that cannot be loaded sets
    // an empty pixmap.
    if (auto* image = window ? window->findChild<QLabel*>(QStringLiteral("MainImage")) : nullptr)
        image->setPixmap(QPixmap(path));
}

QSize WidgetUserInterface::mainWindowSize() const
{
    QWidget* window = mainWindow();
    return window ? window->size() : QSize();
}

} // namespace kb
