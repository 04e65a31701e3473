#pragma once

#include <QPlainTextEdit>
#include <QSet>

namespace kb::designer {

// The script window's editor: line numbers in a gutter, breakpoint marks
// (a click in the gutter toggles one) that move with the lines they are on,
// the line a paused script stands on, and Pascal highlighting.
class ScriptCodeEditor : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ScriptCodeEditor(QWidget* parent = nullptr);

    // Lines counted from 1.
    QSet<int> breakpoints() const;
    void toggleBreakpoint(int line);
    // 0 clears the mark.
    void setCurrentLine(int line);
    int currentLine() const { return currentLine_; }
    int cursorLine() const { return textCursor().blockNumber() + 1; }
    void goToLine(int line, int column = 1);

    int gutterWidth() const;

signals:
    void breakpointsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ScriptEditorGutter;
    void paintGutter(QPaintEvent* event);
    void gutterClicked(int y);
    void updateMarks();

    QWidget* gutter_;
    int currentLine_ = 0;
};

} // namespace kb::designer
