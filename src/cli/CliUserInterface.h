#pragma once

#include "core/UserInterface.h"

namespace kb::cli {

// Talks to a terminal: information to standard output, refusals and failures
// to standard error; questions are asked on the terminal when there is one and
// answered "no" otherwise, so scripts never hang.
class CliUserInterface final : public UserInterface {
public:
    void showMessage(const QString& text) override;
    // The box's text as lines on standard output.
    void showMessageBox(const QString& caption, const QString& text, MessageKind icon) override;
    void showInfo(const QString& text) override;
    bool confirm(const QString& text) override;
    void showWarning(const QString& text) override;
    void showError(const QString& text) override;
    YesNoCancel askYesNoCancel(const QString& text) override;
    std::optional<QString> askText(const QString& caption, const QString& prompt, const QString& initial,
                                   bool secret) override;
    QString chooseOpenFile(const QString& caption, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& caption, const QString& folder, const QString& filter) override;
    bool openWithAssociatedProgram(const QString& path) override;
    void setBusy(bool) override {}
};

} // namespace kb::cli
