#pragma once

#include "core/UserInterface.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace kb {

class BalloonHint;

// The seam as dialogs: message boxes with the application's title, input
// dialogs, file dialogs, the desktop's program for a file, the hourglass.
class WidgetUserInterface final : public UserInterface {
public:
    WidgetUserInterface();
    ~WidgetUserInterface() override;

    void showMessage(const QString& text) override;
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
    void setBusy(bool busy) override;
    void setStatusText(const QString& text, int panel) override;
    bool addSqlMonitorLine(const QString& line) override;
    void showBalloon(int x, int y, const QString& caption, const QString& text, const QString& kind,
                     int maxWidth) override;
    void hideBalloon() override;
    QSize mainWindowSize() const override;
    void setMainImage(const QString& path) override;

    // The program's main window, when it is no QMainWindow (the station's is a
    // data form): the status line, the balloon and the picture go to it.
    void setMainWindow(QWidget* window) { mainWindow_ = window; }

private:
    QWidget* mainWindow() const;

    std::unique_ptr<BalloonHint> balloon_;
    QPointer<QWidget> mainWindow_;
};

} // namespace kb
