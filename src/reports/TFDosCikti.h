#pragma once

#include "i18n/TFormML.h"

#include <optional>

class QLabel;
class QPushButton;

namespace kb {

class TPrnComboBox;

// The raw printer dialog: the print queue for a text printer.
class TFDosCikti : public TFormML {
    Q_OBJECT
public:
    explicit TFDosCikti(QWidget* parent = nullptr);

    // Shows the dialog over the system's queues; the queue chosen, nullopt when cancelled.
    static std::optional<QString> choose();

    QLabel* Label1;
    TPrnComboBox* PCB;
    QPushButton* btnYazdir;
    QPushButton* btnVazgec;

    QString printerName() const;

protected:
    // Opens the dialog's language file in the text editor.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace kb
