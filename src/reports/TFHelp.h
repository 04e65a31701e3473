#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kb {

// The help window of the simple dialogs: the manual ("Help/" + dialog name)
// and the user's notes (the same path + "Ek"). One window, reused.
class TFHelp : public QDialog {
    Q_OBJECT
public:
    explicit TFHelp(QWidget* parent = nullptr);

    static TFHelp& instance();
    // Loads the dialog's files and shows the window (not modal).
    void showFor(const QString& dialogName);

    QLabel* lblFormName;
    QTabWidget* pages;
    QPlainTextEdit* HelpText;
    QPlainTextEdit* KullaniciText;
    QPushButton* btnClose;

    // The menu commands: make the manual editable, save both files after the question.
    void makeWritable();
    void saveBoth();
    // "&Close": saves the notes (asking first when they were changed); a "No" keeps the window open.
    void closeSaving();

private:
    QString helpPath() const;
    QString notesPath() const;
    void saveFiles(bool manualToo);

    QString dialogName_;
};

} // namespace kb
