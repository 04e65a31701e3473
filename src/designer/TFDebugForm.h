#pragma once

#include "script/Script.h"

#include <QDialog>
#include <atomic>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QPlainTextEdit;

namespace kb::designer {

// The script window: an editor with run and stop, a console for the outcome,
// the routine menu of the form's moments and plain text files. A failing
// run shows the error and puts the cursor on its line and column.
class TFDebugForm : public QDialog {
    Q_OBJECT

public:
    // Runs the text with the limits given (Stop and the poll that keeps the
    // window answering); throws script::ScriptError.
    using Runner = std::function<void(const QString& text, const script::CallOptions& options)>;

    // Without a runner the text runs as a command (RunScriptText).
    explicit TFDebugForm(QWidget* parent = nullptr, Runner runner = {});
    ~TFDebugForm() override;

    QString scriptText() const;
    void setScriptText(const QString& text);
    bool running() const { return running_; }

    // Runs the editor's text; false when it failed (or was stopped).
    bool runScript();
    void stopScript() { stopRequested_ = true; }
    // "New": asks before the text is thrown away.
    void newScript();
    void insertRoutine(const QString& routine);
    void openFile();
    void saveFile();

    // The text edited in the window shown modally; nullopt when cancelled.
    static std::optional<QString> editScript(const QString& text, QWidget* parent = nullptr);

    QPlainTextEdit* Editor = nullptr;
    QPlainTextEdit* Console = nullptr;
    QLabel* Position = nullptr;
    QAction* ARun = nullptr;
    QAction* AStop = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void accept() override;
    void reject() override;

private:
    void buildMenus();
    void placeCursor(int line, int column);
    void showPosition();

    Runner runner_;
    std::atomic<bool> stopRequested_{false};
    bool running_ = false;
};

} // namespace kb::designer
