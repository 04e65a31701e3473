#include "designer/TFDebugForm.h"

#include "designer/ScriptCodeEditor.h"
#include "designer/ScriptFindBar.h"
#include "designer/ScriptMoments.h"
#include "designer/TZenvaroDesigner.h"

#include "core/UserInterface.h"
#include "menus/MenuCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kb::designer {

namespace {

// A two-column list, name then value, with no tree indentation; the first column fits its contents
// so the value column takes the rest of the width.
QTreeWidget* newValueList(const QString& name, const QString& first, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderLabels({first, QStringLiteral("Value")});
    list->setRootIsDecorated(false);
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return list;
}

// Stacks a caption, an optional widget such as the watch input, and the content; only the content
// has stretch factor 1, so it takes the spare height.
QWidget* titled(const QString& title, QWidget* content, QWidget* above = nullptr)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(title, box));
    if (above)
        layout->addWidget(above);
    layout->addWidget(content, 1);
    return box;
}

} // namespace

// Command mode: an empty runner is replaced by one that passes the text to menus::RunMenuScript,
// so runner_ can be called whenever this constructor was used.
TFDebugForm::TFDebugForm(QWidget* parent, Runner runner)
    : QDialog(parent), runner_(runner ? std::move(runner)
                     : Runner([](const QString& text, const script::CallOptions& options) {
                           menus::RunMenuScript(text, options);
                       }))
{
    build();
}

// Form mode: designer_ is a QPointer, so a designer that is destroyed reads as null, which
// armFormScript checks before loading the script.
TFDebugForm::TFDebugForm(TZenvaroDesigner& designer, QWidget* parent)
    : QDialog(parent), designer_(&designer), formMode_(true)
{
    build();
    // build() has to come first, because setScriptText writes into the editor and the code
    // explorer that build() creates.
    setScriptText(designer.source());
    // The form whose event a paused script runs in must not go away under it.
    if (auto* form = qobject_cast<QWidget*>(designer.parent()))
        form->window()->installEventFilter(this);
}

// Detaching the debugger from the designer means the form's events no longer reach this window's
// debugger.
TFDebugForm::~TFDebugForm()
{
    if (designer_)
        designer_->setDebugger(nullptr);
    // A paused script ends; the debugger it holds outlives this window.
    if (paused()) {
        debugger_->resume(script::DebugStep::Reset);
        // quit() only marks the loop: its exec() returns once this destructor has finished, when
        // the QPointer in pausedAt is already null, so pausedAt leaves the window alone.
        if (pauseLoop_)
            pauseLoop_->quit();
    }
}

// The dialog's layout is created before buildMenus, which puts the menu bar and the toolbar into
// it; the toolbar is added first and so sits above the splitters.
void TFDebugForm::build()
{
    setObjectName(QStringLiteral("TFDebugForm"));
    setWindowTitle(QStringLiteral("Vosku Designer IDE"));
    resize(960, 640);
    // This must come before the breakpoint connection and updateActions below, since both
    // dereference debugger_.
    createDebugger();
    auto* layout = new QVBoxLayout(this);
    Editor = new ScriptCodeEditor(this);
    Editor->setObjectName(QStringLiteral("Editor"));
    FindBar = new ScriptFindBar(*Editor, this);
    Console = new QPlainTextEdit(this);
    Console->setObjectName(QStringLiteral("Console"));
    Console->setReadOnly(true);
    CodeExplorer = new QListWidget(this);
    CodeExplorer->setObjectName(QStringLiteral("CodeExplorer"));
    Watches = newValueList(QStringLiteral("Watches"), QStringLiteral("Expression"), this);
    // Filtered so that Delete removes the current watch (see eventFilter).
    Watches->installEventFilter(this);
    WatchInput = new QLineEdit(this);
    // Filtered so that Enter adds the typed watch instead of triggering the dialog's default
    // button.
    WatchInput->installEventFilter(this);
    WatchInput->setObjectName(QStringLiteral("WatchInput"));
    WatchInput->setPlaceholderText(QStringLiteral("Add a watch (Enter)"));
    Locals = newValueList(QStringLiteral("Locals"), QStringLiteral("Name"), this);
    Position = new QLabel(this);
    Position->setObjectName(QStringLiteral("Position"));

    auto* editorBox = new QWidget(this);
    auto* editorLayout = new QVBoxLayout(editorBox);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->addWidget(Editor, 1);
    editorLayout->addWidget(FindBar);
    auto* inspect = new QSplitter(Qt::Vertical, this);
    inspect->addWidget(titled(QStringLiteral("Watches"), Watches, WatchInput));
    inspect->addWidget(titled(QStringLiteral("Locals"), Locals));
    auto* across = new QSplitter(Qt::Horizontal, this);
    across->addWidget(titled(QStringLiteral("Code Explorer"), CodeExplorer));
    across->addWidget(editorBox);
    across->addWidget(inspect);
    // Only the editor column stretches when the window is resized; 140, 560 and 260 are just the
    // starting widths.
    across->setStretchFactor(1, 1);
    across->setSizes({140, 560, 260});
    auto* down = new QSplitter(Qt::Vertical, this);
    down->addWidget(across);
    down->addWidget(titled(QStringLiteral("Console"), Console));
    // The editor row takes any extra height, and the console keeps its 120-pixel starting share.
    down->setStretchFactor(0, 1);
    down->setSizes({480, 120});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFDebugForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFDebugForm::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Position, 1);
    bottom->addWidget(buttons);
    buildMenus();
    layout->addWidget(down, 1);
    layout->addLayout(bottom);

    // Each text change restarts this single-shot timer, so the explorer is rebuilt once, 200 ms
    // after typing stops, and not on every key.
    auto* explorerTimer = new QTimer(this);
    explorerTimer->setSingleShot(true);
    explorerTimer->setInterval(200);
    connect(explorerTimer, &QTimer::timeout, this, &TFDebugForm::updateCodeExplorer);
    connect(Editor, &QPlainTextEdit::textChanged, explorerTimer, qOverload<>(&QTimer::start));
    connect(CodeExplorer, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The item's user data is the 1-based line number stored by updateCodeExplorer.
        Editor->goToLine(item->data(Qt::UserRole).toInt());
        Editor->setFocus();
    });
    connect(Editor, &QPlainTextEdit::cursorPositionChanged, this, &TFDebugForm::showPosition);
    // Breakpoints toggled in the editor reach the debugger at once, including while a script is
    // running or paused.
    connect(Editor, &ScriptCodeEditor::breakpointsChanged, this, [this] { debugger_->setBreakpoints(Editor->breakpoints()); });
    // Fills the position label and sets the action states before the window is first shown.
    showPosition();
    updateActions();
    Editor->setFocus();
}

void TFDebugForm::buildMenus()
{
    auto* bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    // Every action gets an object name and a shortcut, where an empty QKeySequence means none;
    // slot may be a member function or a lambda, both called with this as context.
    const auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* action = menu->addAction(text, this, slot);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    add(file, "ANew", QStringLiteral("&New"), QKeySequence(), &TFDebugForm::newScript);
    add(file, "AOpen", QStringLiteral("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O), &TFDebugForm::openFile);
    add(file, "ASave", QStringLiteral("&Save..."), QKeySequence(Qt::CTRL | Qt::Key_S), &TFDebugForm::saveFile);
    QMenu* search = bar->addMenu(QStringLiteral("&Search"));
    add(search, "AFind", QStringLiteral("&Find..."), QKeySequence(Qt::CTRL | Qt::Key_F), [this] { FindBar->open(false); });
    add(search, "AReplace", QStringLiteral("&Replace..."), QKeySequence(Qt::CTRL | Qt::Key_R), [this] { FindBar->open(true); });
    // F3 repeats the search with the bar's current text, even when the bar is hidden.
    add(search, "AFindNext", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3), [this] { FindBar->findNext(); });
    QMenu* run = bar->addMenu(QStringLiteral("&Run"));
    ARun = add(run, "ARun", QStringLiteral("&Run"), QKeySequence(Qt::Key_F9), [this] { runScript(); });
    APause = add(run, "APause", QStringLiteral("&Pause"), QKeySequence(), &TFDebugForm::pauseScript);
    AStepOver = add(run, "AStepOver", QStringLiteral("&Step Over"), QKeySequence(Qt::Key_F8), &TFDebugForm::stepOver);
    ATraceInto = add(run, "ATraceInto", QStringLiteral("&Trace Into"), QKeySequence(Qt::Key_F7), &TFDebugForm::traceInto);
    ARunToCursor = add(run, "ARunToCursor", QStringLiteral("Run to &Cursor"), QKeySequence(Qt::Key_F4),
                       &TFDebugForm::runToCursor);
    AReturn = add(run, "AReturn", QStringLiteral("Run Until Re&turn"), QKeySequence(Qt::SHIFT | Qt::Key_F8),
                  &TFDebugForm::runToReturn);
    AReset = add(run, "AReset", QStringLiteral("Program R&eset"), QKeySequence(Qt::CTRL | Qt::Key_F2),
                 &TFDebugForm::resetScript);
    run->addSeparator();
    AToggleBreakpoint = add(run, "AToggleBreakpoint", QStringLiteral("Toggle &Breakpoint"), QKeySequence(Qt::Key_F5),
                            &TFDebugForm::toggleBreakpoint);
    // Fills the watch input with the selection, or with the word under the cursor, so that Enter
    // adds it as a watch.
    AAddWatch = add(run, "AAddWatch", QStringLiteral("Add &Watch..."), QKeySequence(Qt::CTRL | Qt::Key_F5), [this] {
        QTextCursor cursor = Editor->textCursor();
        if (!cursor.hasSelection())
            cursor.select(QTextCursor::WordUnderCursor);
        WatchInput->setText(cursor.selectedText());
        WatchInput->setFocus();
        WatchInput->selectAll();
    });
    QMenu* routines = bar->addMenu(QStringLiteral("R&outines"));
    // One menu entry per form moment; each inserts the empty routine of that name at the cursor.
    for (const ScriptMoment& moment : scriptMoments()) {
        const QString routine = QString::fromLatin1(moment.routine);
        routines->addAction(QString::fromLatin1(moment.caption), this, [this, routine] { insertRoutine(routine); });
    }
    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("DebugBar"));
    tools->addActions({ARun, APause, AReset});
    tools->addSeparator();
    tools->addActions({ATraceInto, AStepOver, ARunToCursor, AReturn});
    tools->addSeparator();
    tools->addActions({AToggleBreakpoint, AAddWatch});
    // The toolbar is the layout's first widget; the splitters and buttons are added after
    // buildMenus returns and so sit below it.
    static_cast<QVBoxLayout*>(layout())->addWidget(tools);
}

QString TFDebugForm::scriptText() const
{
    return Editor->toPlainText();
}

void TFDebugForm::setScriptText(const QString& text)
{
    Editor->setPlainText(text);
    updateCodeExplorer();
}

void TFDebugForm::showPosition()
{
    const QTextCursor cursor = Editor->textCursor();
    // Line and column are shown counting from 1: a cursor at the start of the third block shows
    // "3: 1".
    Position->setText(QStringLiteral("%1: %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1));
}

void TFDebugForm::updateCodeExplorer()
{
    // Matches lines that start, after any spaces, with procedure or function in any letter case,
    // and captures the name; for example "  Function GetTotal(x: Integer)" is listed as GetTotal.
    static const QRegularExpression declaration(QStringLiteral(R"(^\s*(procedure|function)\s+([A-Za-z_]\w*))"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The list is rebuilt from nothing each time, so renamed or deleted routines disappear.
    CodeExplorer->clear();
    for (QTextBlock block = Editor->document()->begin(); block.isValid(); block = block.next()) {
        const QRegularExpressionMatch match = declaration.match(block.text());
        if (!match.hasMatch())
            continue;
        auto* item = new QListWidgetItem(match.captured(2), CodeExplorer);
        // Stores the 1-based line that activating the item jumps to.
        item->setData(Qt::UserRole, block.blockNumber() + 1);
        item->setToolTip(block.text().trimmed());
    }
}

// Run and the step actions work when idle (to start a run) or when paused (to go on); Return needs
// a pause; Pause needs a run that is not paused; Reset needs any run. For example, while a command
// runs unpaused, only Pause and Reset are enabled.
void TFDebugForm::updateActions()
{
    const bool isPaused = paused();
    const bool isRunning = running();
    const bool mayGo = !isRunning || isPaused;
    for (QAction* action : {ARun, AStepOver, ATraceInto, ARunToCursor})
        action->setEnabled(mayGo);
    AReturn->setEnabled(isPaused);
    APause->setEnabled(isRunning && !isPaused);
    AReset->setEnabled(isRunning);
}

// A new block is started only when the last block has text: after write("abc"),
// consoleMessage("done") gives "abc" and "done" on separate lines, and a message after an empty
// last line is not preceded by a blank line.
void TFDebugForm::consoleMessage(const QString& text)
{
    QTextCursor cursor(Console->document());
    cursor.movePosition(QTextCursor::End);
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    cursor.insertText(text);
    Console->ensureCursorVisible();
}

// Receives the debugger's output callback; the text is appended as it comes, with no line break
// added and no scrolling.
void TFDebugForm::write(const QString& text)
{
    QTextCursor cursor(Console->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

void TFDebugForm::newScript()
{
    // An empty editor is cleared without asking.
    if (!Editor->toPlainText().isEmpty()
        && !ui().confirm(QStringLiteral("Discard current script and create a new blank script?")))
        return;
    Editor->clear();
    Console->clear();
}

void TFDebugForm::insertRoutine(const QString& routine)
{
    QTextCursor cursor = Editor->textCursor();
    // In the middle of a line, a line break is inserted first, so the routine starts at the
    // beginning of a line.
    if (cursor.positionInBlock() > 0)
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(emptyRoutine(routine));
    // Setting the moved cursor back leaves the editor's cursor just after the inserted routine.
    Editor->setTextCursor(cursor);
}

void TFDebugForm::openFile()
{
    const QString path = ui().chooseOpenFile(windowTitle(), QString(), QStringLiteral("Script (*.psc *.pas *.txt);;*.*"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ui().showError(file.errorString());
        return;
    }
    // Read as UTF-8; setScriptText also rebuilds the code explorer at once instead of waiting for
    // the timer.
    setScriptText(QString::fromUtf8(file.readAll()));
}

void TFDebugForm::saveFile()
{
    const QString path = ui().chooseSaveFile(windowTitle(), QString(), QStringLiteral("Script (*.psc *.pas *.txt);;*.*"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // A failed open or a failed write shows the file's own error text.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(scriptText().toUtf8()) < 0)
        ui().showError(file.errorString());
}

// resetScript only signals the stop, so the run may still be unwinding when this returns true;
// that is why callers wait with closeWhenIdle.
bool TFDebugForm::askToTerminate()
{
    if (!ui().confirm(QStringLiteral("Script debug session in progress. Terminate?")))
        return false;
    resetScript();
    return true;
}

// Retries every 10 ms until running() is false; for example, a reset command run keeps
// commandRunning_ set until runCommand has left runner_ and finished its catch.
void TFDebugForm::closeWhenIdle(bool accepted)
{
    // The reset run unwinds first (out of its pause and the event it ran in).
    if (running())
        QTimer::singleShot(10, this, [this, accepted] { closeWhenIdle(accepted); });
    else if (accepted)
        accept();
    else
        close();
}

void TFDebugForm::closeEvent(QCloseEvent* event)
{
    // While a run is in progress the close is always ignored here; after a confirmed reset it is
    // tried again from closeWhenIdle.
    if (running()) {
        event->ignore();
        // singleShot(0) defers the retry until the current event has returned.
        if (askToTerminate())
            QTimer::singleShot(0, this, [this] { closeWhenIdle(false); });
        return;
    }
    QDialog::closeEvent(event);
}

void TFDebugForm::accept()
{
    // OK keeps the edited text: the window is accepted once the run has ended.
    if (running()) {
        // Same route as closing, but closeWhenIdle(true) accepts, so the caller of exec() gets the
        // edited text.
        if (askToTerminate())
            QTimer::singleShot(0, this, [this] { closeWhenIdle(true); });
        return;
    }
    QDialog::accept();
}

void TFDebugForm::reject()
{
    if (running()) {
        // Cancel during a run ends up as close() once the run has unwound, not as reject().
        if (askToTerminate())
            QTimer::singleShot(0, this, [this] { closeWhenIdle(false); });
        return;
    }
    QDialog::reject();
}

bool TFDebugForm::eventFilter(QObject* watched, QEvent* event)
{
    // Refuses to let the watched form window close while the script is paused, because the paused
    // script is still inside one of that form's events.
    if (event->type() == QEvent::Close && watched != this && paused()) {
        event->ignore();
        consoleMessage(QStringLiteral("The form's script is paused: run on or reset (Ctrl+F2) before closing the form"));
        raise();
        activateWindow();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Watches && key == Qt::Key_Delete) {
            // Deleting the item removes it from the tree; with no current item this deletes null,
            // which does nothing.
            delete Watches->currentItem();
            return true;
        }
        // Enter adds the watch rather than closing the window.
        if (watched == WatchInput && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // addWatch ignores blank text, so Enter on an empty input only clears it.
            addWatch(WatchInput->text());
            WatchInput->clear();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::optional<QString> TFDebugForm::editScript(const QString& text, QWidget* parent)
{
    // A command-mode window with the default runner, so F9 here runs the text as a menu command.
    TFDebugForm window(parent);
    window.setScriptText(text);
    // OK while a run is in progress returns Accepted only after the run has ended; Cancel or a
    // refused OK gives nullopt.
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.scriptText();
}

} // namespace kb::designer
