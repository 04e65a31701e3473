/*
 * Builds the script editor from a plain text edit plus a child gutter widget that paints line
 * numbers, breakpoint dots and the current-line arrow in the viewport's left margin. Breakpoints
 * are stored as user data on text blocks, so they move with edits and are read back by walking the
 * document; the current line is only a number. updateMarks turns both into full-width extra
 * selections and repaints the gutter, so it runs after either changes. The gutter hands its
 * painting and clicks to the editor, which maps y positions to blocks through the visible blocks'
 * geometry.
 */
#include "designer/ScriptCodeEditor.h"

#include "designer/PascalHighlighter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>

namespace kb::designer {

namespace {

// Marks a line holding a breakpoint; the mark travels with the line as text is edited.
class BreakpointMark final : public QTextBlockUserData {};

// A block has a breakpoint exactly when its user data is a BreakpointMark; any other user data
// counts as none.
bool hasBreakpoint(const QTextBlock& block)
{
    return dynamic_cast<const BreakpointMark*>(block.userData()) != nullptr;
}

const QColor kBreakpointColor(0xc0, 0x20, 0x20);
const QColor kBreakpointLine(0xf6, 0xd0, 0xd0);
const QColor kCurrentLine(0xc8, 0xdc, 0xff);

} // namespace

// Holds a reference to the editor, which is also its parent, so it is destroyed with the editor.
class ScriptEditorGutter final : public QWidget {
public:
    explicit ScriptEditorGutter(ScriptCodeEditor& editor) : QWidget(&editor), editor_(editor)
    {
        setObjectName(QStringLiteral("Gutter"));
        setCursor(Qt::PointingHandCursor);
    }
    // Only the width matters here; the height comes from the geometry set in resizeEvent.
    QSize sizeHint() const override { return {editor_.gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { editor_.paintGutter(event); }
    void mousePressEvent(QMouseEvent* event) override { editor_.gutterClicked(event->position().toPoint().y()); }

private:
    ScriptCodeEditor& editor_;
};

ScriptCodeEditor::ScriptCodeEditor(QWidget* parent) : QPlainTextEdit(parent), gutter_(new ScriptEditorGutter(*this))
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    setFont(font);
    // Parented to the document, which owns it.
    new PascalHighlighter(document());
    // A new line count can add a digit, so the margin is recomputed whenever the block count
    // changes.
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(gutterWidth(), 0, 0, 0); });
    // On scrolling, the gutter moves by the same dy; any other viewport repaint repaints the
    // matching band of the gutter.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy)
            gutter_->scroll(0, dy);
        else
            gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    });
    setViewportMargins(gutterWidth(), 0, 0, 0);
}

int ScriptCodeEditor::gutterWidth() const
{
    // Example: 1200 lines give 4 digits, so the width is 24 plus four digit widths. Below 1000
    // lines, room for three digits is always kept, and the 24 pixels hold the breakpoint mark.
    const int digits = QString::number(qMax(1, blockCount())).size();
    return 24 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * qMax(3, digits);
}

void ScriptCodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    // Placed over the left margin that setViewportMargins leaves free beside the viewport.
    gutter_->setGeometry(area.left(), area.top(), gutterWidth(), area.height());
}

QSet<int> ScriptCodeEditor::breakpoints() const
{
    QSet<int> lines;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (hasBreakpoint(block))
            lines.insert(block.blockNumber() + 1);
    return lines;
}

void ScriptCodeEditor::toggleBreakpoint(int line)
{
    QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    // setUserData deletes the block's previous user data, so clearing passes null and setting
    // always allocates a fresh mark.
    block.setUserData(hasBreakpoint(block) ? nullptr : new BreakpointMark);
    updateMarks();
    emit breakpointsChanged();
}

void ScriptCodeEditor::setCurrentLine(int line)
{
    // Stored even for a line that does not exist; then no block matches and no current-line band
    // is drawn.
    currentLine_ = line;
    updateMarks();
    if (line > 0) {
        const QTextBlock block = document()->findBlockByNumber(line - 1);
        // The cursor moves only when it stands on another line, so a caret already on the paused
        // line keeps its column.
        if (block.isValid() && block.blockNumber() + 1 != cursorLine())
            goToLine(line);
        ensureCursorVisible();
    }
}

void ScriptCodeEditor::goToLine(int line, int column)
{
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // The column is 1-based and clamped: block.length() counts the block separator, so the largest
    // offset is just after the last character. Example: column 20 on a 5-character line puts the
    // cursor at offset 5.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, qBound(0, column - 1, block.length() - 1));
    setTextCursor(cursor);
}

void ScriptCodeEditor::updateMarks()
{
    QList<QTextEdit::ExtraSelection> marks;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // On a line that is both current and a breakpoint, the current-line colour wins.
        const bool current = block.blockNumber() + 1 == currentLine_;
        if (!current && !hasBreakpoint(block))
            continue;
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(current ? kCurrentLine : kBreakpointLine);
        // Full width so the band covers the whole row of the viewport, not only the text.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks.append(mark);
    }
    setExtraSelections(marks);
    gutter_->update();
}

void ScriptCodeEditor::gutterClicked(int y)
{
    // Blocks lie in increasing y, so the first block that starts below y ends the search; a click
    // under the last line does nothing.
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        // contentOffset turns document geometry into viewport coordinates, which the gutter shares
        // because both start at the contents' top.
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > y)
            return;
        if (y < box.bottom()) {
            toggleBreakpoint(block.blockNumber() + 1);
            return;
        }
    }
}

void ScriptCodeEditor::paintGutter(QPaintEvent* event)
{
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing);
    const int lineHeight = fontMetrics().height();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        // Stops at the first block below the area being repainted.
        if (box.top() > event->rect().bottom())
            break;
        const int top = int(box.top());
        const int line = block.blockNumber() + 1;
        painter.setPen(palette().color(QPalette::PlaceholderText));
        // Numbers are right-aligned in the width minus 20, which leaves room for the 11-pixel mark
        // placed 17 pixels from the right edge.
        painter.drawText(0, top, gutter_->width() - 20, lineHeight, Qt::AlignRight | Qt::AlignVCenter, QString::number(line));
        const QRectF markBox(gutter_->width() - 17, top + (lineHeight - 11) / 2.0, 11, 11);
        if (hasBreakpoint(block)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kBreakpointColor);
            painter.drawEllipse(markBox);
        }
        // The arrow is drawn after the dot, so on a breakpoint line the arrow appears on top.
        if (line == currentLine_) {
            QPainterPath arrow;
            arrow.moveTo(markBox.left(), markBox.top());
            arrow.lineTo(markBox.right() + 2, markBox.center().y());
            arrow.lineTo(markBox.left(), markBox.bottom());
            arrow.closeSubpath();
            painter.setPen(QPen(Qt::darkBlue, 1));
            painter.setBrush(QColor(0x30, 0x70, 0xe0));
            painter.drawPath(arrow);
        }
    }
}

} // namespace kb::designer
