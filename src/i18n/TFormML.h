#pragma once

#include <QDialog>
#include <functional>

namespace kb {

// The multi-language form base most dialogs derive from. Its labels take the
// double-click entry; it translates itself whenever shown; Ctrl+Alt+L opens
// its translation editor and Ctrl+Alt+Y its rights editor; closing it removes
// its tab from the main window. Whoever opens the form decides whether closing
// frees it.
class TFormML : public QDialog {
    Q_OBJECT
public:
    explicit TFormML(QWidget* parent = nullptr);

    // The rights editor of a form behind the system password, and the removal
    // of a closed form's tab: installed by the rights subsystem.
    static std::function<void(QWidget& form)> openRightsEditor;
    static std::function<void(QWidget& form)> removeFormTab;

protected:
    // A form that chooses its language itself (the login) is not translated
    // when shown; its labels still take the double-click entry.
    void setTranslatedWhenShown(bool translated) { translatedWhenShown_ = translated; }

    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool labelsReady_ = false;
    bool translatedWhenShown_ = true;
};

} // namespace kb
