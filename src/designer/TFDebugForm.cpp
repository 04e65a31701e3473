#include "designer/TFDebugForm.h"

#include "designer/ScriptMoments.h"

#include "core/UserInterface.h"
#include "menus/MenuCommands.h"
#include "script/ScriptError.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kb::designer {

TFDebugForm::TFDebugForm(QWidget* parent, Runner runner)
    : QDialog(parent), runner_(runner ? std::move(runner)
                     : Runner([](const QString& text, const script::CallOptions& options) {
                           menus::RunMenuScript(text, options);
                       }))
{
    setObjectName(QStringLiteral("TFDebugForm"));
    setWindowTitle(QStringLiteral("Vosku Designer IDE"));
    resize(720, 520);
    auto* layout = new QVBoxLayout(this);
    Editor = new QPlainTextEdit(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    Editor->setFont(QFont(QStringLiteral("Monospace")));
    Console = new QPlainTextEdit(this);
    Console->setObjectName(QStringLiteral("Console"));
    Console->setReadOnly(true);
    Console->setMaximumHeight(120);
    Position = new QLabel(this);
    Position->setObjectName(QStringLiteral("Position"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFDebugForm::reject);
    layout->addWidget(Editor, 1);
    layout->addWidget(Console);
    layout->addWidget(Position);
    layout->addWidget(buttons);
    buildMenus();
    connect(Editor, &QPlainTextEdit::cursorPositionChanged, this, &TFDebugForm::showPosition);
    showPosition();
}

TFDebugForm::~TFDebugForm() = default;

void TFDebugForm::buildMenus()
{
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"), this, &TFDebugForm::newScript);
    file->addAction(QStringLiteral("&Open..."), this, &TFDebugForm::openFile);
    file->addAction(QStringLiteral("&Save..."), this, &TFDebugForm::saveFile);
    QMenu* run = bar->addMenu(QStringLiteral("&Run"));
    ARun = run->addAction(QStringLiteral("&Run"), this, [this] { runScript(); });
    ARun->setObjectName(QStringLiteral("ARun"));
    ARun->setShortcut(Qt::Key_F9);
    AStop = run->addAction(QStringLiteral("&Stop"), this, &TFDebugForm::stopScript);
    AStop->setObjectName(QStringLiteral("AStop"));
    AStop->setShortcut(Qt::CTRL | Qt::Key_F2);
    AStop->setEnabled(false);
    QMenu* routines = bar->addMenu(QStringLiteral("R&outines"));
    for (const ScriptMoment& moment : scriptMoments()) {
        const QString routine = QString::fromLatin1(moment.routine);
        routines->addAction(QString::fromLatin1(moment.caption), this, [this, routine] { insertRoutine(routine); });
    }
}

QString TFDebugForm::scriptText() const
{
    return Editor->toPlainText();
}

void TFDebugForm::setScriptText(const QString& text)
{
    Editor->setPlainText(text);
}

bool TFDebugForm::runScript()
{
    if (running_)
        return false;
    running_ = true;
    stopRequested_ = false;
    ARun->setEnabled(false);
    AStop->setEnabled(true);
    Console->clear();
    script::CallOptions options;
    options.stopRequested = &stopRequested_;
    // Keeps Stop and the window answering while the script runs on this thread.
    options.poll = [] { QCoreApplication::processEvents(); };
    bool succeeded = false;
    try {
        runner_(scriptText(), options);
        Console->appendPlainText(QStringLiteral("Script finished"));
        succeeded = true;
    } catch (const script::ScriptError& error) {
        Console->appendPlainText(error.text());
        if (error.line() > 0)
            placeCursor(error.line(), error.column());
    } catch (const std::exception& error) {
        Console->appendPlainText(QString::fromUtf8(error.what()));
    }
    running_ = false;
    ARun->setEnabled(true);
    AStop->setEnabled(false);
    return succeeded;
}

void TFDebugForm::placeCursor(int line, int column)
{
    const QTextBlock block = Editor->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qMin(column - 1, block.length() - 1));
    Editor->setTextCursor(cursor);
    Editor->setFocus();
}

void TFDebugForm::showPosition()
{
    const QTextCursor cursor = Editor->textCursor();
    Position->setText(QStringLiteral("%1: %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
}

void TFDebugForm::newScript()
{
    if (!Editor->toPlainText().isEmpty()
        && !ui().confirm(QStringLiteral("Discard current script and create a new blank script?")))
        return;
    Editor->clear();
    Console->clear();
}

void TFDebugForm::insertRoutine(const QString& routine)
{
    QTextCursor cursor = Editor->textCursor();
    if (cursor.positionInBlock() > 0)
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(emptyRoutine(routine));
    Editor->setTextCursor(cursor);
}

void TFDebugForm::openFile()
{
    const QString path = ui().chooseOpenFile(windowTitle(), QString(), QStringLiteral("Script (*.psc *.pas *.txt);;*.*"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui().showError(file.errorString());
        return;
    }
    Editor->setPlainText(QString::fromUtf8(file.readAll()));
}

void TFDebugForm::saveFile()
{
    const QString path = ui().chooseSaveFile(windowTitle(), QString(), QStringLiteral("Script (*.psc *.pas *.txt);;*.*"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(scriptText().toUtf8()) < 0)
        ui().showError(file.errorString());
}

void TFDebugForm::closeEvent(QCloseEvent* event)
{
    if (running_) {
        if (ui().confirm(QStringLiteral("Script debug session in progress. Terminate?")))
            stopScript();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFDebugForm::accept()
{
    if (!running_)
        QDialog::accept();
}

void TFDebugForm::reject()
{
    // A running script is stopped first; the window goes once its run has ended.
    if (running_) {
        if (ui().confirm(QStringLiteral("Script debug session in progress. Terminate?")))
            stopScript();
        return;
    }
    QDialog::reject();
}

std::optional<QString> TFDebugForm::editScript(const QString& text, QWidget* parent)
{
    TFDebugForm window(parent);
    window.setScriptText(text);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.scriptText();
}

} // namespace kb::designer
