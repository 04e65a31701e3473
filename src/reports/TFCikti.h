#pragma once

#include "i18n/TFormML.h"

#include <QFont>
#include <QStringList>
#include <functional>
#include <optional>

class QLineEdit;
class QMenu;
class QPrinter;
class QTextEdit;
class QToolBar;

namespace kb {

// The report screen ("Ekran I"): the report's lines in a text control, with
// saving, reopening, the Windows and raw prints, e-mail and the settings.
class TFCikti : public TFormML {
    Q_OBJECT
public:
    TFCikti(const QString& caption, const QStringList& lines, QWidget* parent = nullptr);
    ~TFCikti() override;

    // The report screen that is open, or null.
    static TFCikti* current();

    // The printer set-up before the Windows print (false: cancelled) and the
    // font dialog; the desktop's dialogs unless replaced.
    static std::function<bool(QPrinter& printer)> printerSetup;
    static std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)> chooseFont;

    QTextEdit* M;
    QToolBar* toolBar;
    QLineEdit* ESS;  // lines per page of the Windows print
    QLineEdit* EFB;  // font size of the Windows print
    QMenu* popupMenu;

    QStringList lines() const;

    void save();                // F1
    void changeFont();          // F2 and "Fontu Degistir"
    void openTextFile();        // F3
    void printWindows();        // F4
    void printRaw();            // F5
    void sendMail();            // the "F7 EMail..." button
    void openSettings();        // F8
    void showLineCount();       // double click on the tool bar
    // Font and the two boxes from the parameters, after the settings changed.
    void refreshFromSettings();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void printLines(QPrinter& printer);
};

} // namespace kb
