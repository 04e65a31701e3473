#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kb::designer {

// Find and replace over the script editor, below it: Enter in the search
// text finds the next match (from the cursor, wrapping round), Escape hides the bar.
class ScriptFindBar final : public QWidget {
    Q_OBJECT

public:
    ScriptFindBar(QPlainTextEdit& editor, QWidget* parent);

    // Shows the bar with the selected text (or the word at the cursor) to find.
    void open(bool withReplace);
    // False when the text does not occur.
    bool findNext();
    void replaceCurrent();
    int replaceAll();

    QLineEdit* FindText = nullptr;
    QLineEdit* ReplaceText = nullptr;
    QCheckBox* MatchCase = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool selectionMatches() const;

    QPlainTextEdit& editor_;
    QWidget* replaceRow_ = nullptr;
    QLabel* result_ = nullptr;
};

} // namespace kb::designer
