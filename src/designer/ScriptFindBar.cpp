/*
 * Provides a find-and-replace bar for a plain text editor that it refers to but does not own; the
 * bar stays hidden until open is called. Searches run through the editor's document from the caret
 * and wrap once to the start. Replace changes the selection only when it equals the find text, so
 * on a fresh caret the first press finds and the second replaces. Key presses in both fields are
 * filtered: Escape hides the bar and returns focus to the editor, and Enter finds or replaces
 * depending on the field.
 */
#include "designer/ScriptFindBar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace kb::designer {

ScriptFindBar::ScriptFindBar(QPlainTextEdit& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    ReplaceText = new QLineEdit(this);
    ReplaceText->setObjectName(QStringLiteral("ReplaceText"));
    MatchCase = new QCheckBox(QStringLiteral("Match case"), this);
    result_ = new QLabel(this);
    auto* next = new QPushButton(QStringLiteral("Find Next"), this);
    auto* replace = new QPushButton(QStringLiteral("Replace"), this);
    auto* all = new QPushButton(QStringLiteral("Replace All"), this);
    // Not auto-default, so Enter is not taken by a button; eventFilter handles it instead.
    for (QPushButton* button : {next, replace, all})
        button->setAutoDefault(false);
    layout->addWidget(new QLabel(QStringLiteral("Find:"), this), 0, 0);
    layout->addWidget(FindText, 0, 1);
    layout->addWidget(next, 0, 2);
    layout->addWidget(MatchCase, 0, 3);
    layout->addWidget(result_, 0, 4);
    replaceRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(replaceRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Replace:"), replaceRow_));
    row->addWidget(ReplaceText);
    row->addWidget(replace);
    row->addWidget(all);
    // The replace row spans all five columns and is shown or hidden as a whole by open.
    layout->addWidget(replaceRow_, 1, 0, 1, 5);
    connect(next, &QPushButton::clicked, this, &ScriptFindBar::findNext);
    connect(replace, &QPushButton::clicked, this, &ScriptFindBar::replaceCurrent);
    connect(all, &QPushButton::clicked, this, &ScriptFindBar::replaceAll);
    FindText->installEventFilter(this);
    ReplaceText->installEventFilter(this);
    hide();
}

void ScriptFindBar::open(bool withReplace)
{
    QTextCursor cursor = editor_.textCursor();
    // With no selection, the word under the caret is taken; a selection spanning lines, which
    // holds a paragraph separator, leaves the old find text in place.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    if (cursor.hasSelection() && !cursor.selectedText().contains(QChar::ParagraphSeparator))
        FindText->setText(cursor.selectedText());
    replaceRow_->setVisible(withReplace);
    result_->clear();
    show();
    FindText->setFocus();
    FindText->selectAll();
}

bool ScriptFindBar::findNext()
{
    const QString text = FindText->text();
    if (text.isEmpty())
        return false;
    // Without Match case the search ignores case; no whole-word option is ever set.
    const QTextDocument::FindFlags flags = MatchCase->isChecked() ? QTextDocument::FindCaseSensitively
                                                                  : QTextDocument::FindFlags();
    // A search from a cursor with a selection begins after that selection, so the match already
    // selected is skipped.
    QTextCursor found = editor_.document()->find(text, editor_.textCursor(), flags);
    if (found.isNull())
        found = editor_.document()->find(text, 0, flags);
    if (found.isNull()) {
        result_->setText(QStringLiteral("'%1' not found").arg(text));
        return false;
    }
    result_->clear();
    editor_.setTextCursor(found);
    return true;
}

bool ScriptFindBar::selectionMatches() const
{
    const Qt::CaseSensitivity sensitivity = MatchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QTextCursor cursor = editor_.textCursor();
    // selectedText uses the paragraph separator for line breaks, so find text never matches a
    // selection that spans lines.
    return cursor.hasSelection() && cursor.selectedText().compare(FindText->text(), sensitivity) == 0;
}

void ScriptFindBar::replaceCurrent()
{
    // A selection that is not a match is left alone; the press only moves on to the next match.
    if (selectionMatches())
        editor_.textCursor().insertText(ReplaceText->text());
    findNext();
}

int ScriptFindBar::replaceAll()
{
    if (FindText->text().isEmpty())
        return 0;
    const QTextDocument::FindFlags flags = MatchCase->isChecked() ? QTextDocument::FindCaseSensitively
                                                                  : QTextDocument::FindFlags();
    QTextCursor edit(editor_.document());
    // One edit block, so a single undo reverts every replacement.
    edit.beginEditBlock();
    int count = 0;
    // Starts at the document's start whatever the caret. Each search resumes after the text just
    // inserted, so replacement text holding the find text is not searched again. Example:
    // replacing a with aa in "aa" gives "aaaa" and a count of 2.
    for (QTextCursor found = editor_.document()->find(FindText->text(), 0, flags); !found.isNull();
         found = editor_.document()->find(FindText->text(), found, flags)) {
        found.insertText(ReplaceText->text());
        ++count;
    }
    edit.endEditBlock();
    result_->setText(QStringLiteral("%1 replaced").arg(count));
    return count;
}

bool ScriptFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    // Only key presses are intercepted; every other event passes on unchanged.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        hide();
        editor_.setFocus();
        return true;
    }
    // Return and keypad Enter are both consumed, so the line edit itself never receives them.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (watched == ReplaceText)
            replaceCurrent();
        else
            findNext();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kb::designer
