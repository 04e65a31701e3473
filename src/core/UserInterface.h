#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb {

enum class YesNoCancel { Yes, No, Cancel };

enum class MessageKind { Plain, Info, Warning, Error, Question };

// The one seam through which the program talks to the person in front of it.
// The widget implementation shows dialogs; tests and the command-line program
// answer from a script or a terminal. Texts arrive already translated where the
// caller's rule says so: an implementation shows them as given.
class UserInterface {
public:
    virtual ~UserInterface() = default;

    // A plain message with an OK button (the message of a failing routine).
    virtual void showMessage(const QString& text) = 0;
    // A message box with a caption of its own and an icon (Plain, Info,
    // Warning, Error or Question); without a box of its own, a plain message.
    virtual void showMessageBox(const QString& caption, const QString& text, MessageKind icon)
    {
        showMessage(text);
    }
    // The confirm-message form with only its first button.
    virtual void showInfo(const QString& text) = 0;
    // The confirm-message form with both buttons; true for the first ("&Evet").
    virtual bool confirm(const QString& text) = 0;
    virtual void showWarning(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;
    virtual YesNoCancel askYesNoCancel(const QString& text) = 0;
    // A line of input; nullopt when the person cancels.
    virtual std::optional<QString> askText(const QString& caption, const QString& prompt,
                                           const QString& initial, bool secret) = 0;
    // Empty when cancelled.
    virtual QString chooseOpenFile(const QString& caption, const QString& folder,
                                   const QString& filter) = 0;
    virtual QString chooseSaveFile(const QString& caption, const QString& folder,
                                   const QString& filter) = 0;
    // Opens a file with the program the desktop associates with it; false when none could.
    virtual bool openWithAssociatedProgram(const QString& path) = 0;
    // The hourglass while a long statement runs.
    virtual void setBusy(bool busy) = 0;

    // The status line of the main window: panel Panel of its status bar named
    // "SB"; nothing when there is no such window or bar.
    virtual void setStatusText(const QString& text, int panel) {}
    // A line for the SQL monitor memo "mmoSQL" of the main window; false when
    // the main window has no such memo.
    virtual bool addSqlMonitorLine(const QString& line) { return false; }
    // A balloon hint at a screen point with an icon of its kind ("Bilgi",
    // "Uyarı", "Hata", "Soru", anything else a plain one); it stays until
    // hideBalloon. The size of the main window, for points counted from it.
    virtual void showBalloon(int x, int y, const QString& caption, const QString& text, const QString& kind,
                             int maxWidth) {}
    virtual void hideBalloon() {}
    virtual QSize mainWindowSize() const { return {}; }
    // A picture for the main window's image "MainImage", when it has one.
    virtual void setMainImage(const QString& path) {}
};

// The implementation in use; never null (a silent one answers until one is installed).
UserInterface& ui();
// Installs an implementation (not owned); null restores the silent one.
void setUserInterface(UserInterface* implementation);

// Installs an implementation for the lifetime of the guard, restoring the previous one.
class ScopedUserInterface {
public:
    explicit ScopedUserInterface(UserInterface& implementation);
    ~ScopedUserInterface();
    ScopedUserInterface(const ScopedUserInterface&) = delete;
    ScopedUserInterface& operator=(const ScopedUserInterface&) = delete;

private:
    UserInterface* previous_;
};

} // namespace kb
