#pragma once

#include "i18n/TFormML.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kb::reports {

// The print form chooser of the classic grid form's record print ("Formu
// Seçiniz"): the list of print forms, focused; "Seçili Olanı &Hazırla" ends
// with 11, cancelling with 10; "+" opens the file that lists the forms in the
// text editor after the system password.
class TFRPFSec : public TFormML {
    Q_OBJECT
public:
    static constexpr int PrepareResult = 11;
    static constexpr int CancelResult = 10;

    TFRPFSec(const QStringList& printForms, const QString& listFile, QWidget* parent = nullptr);

    // The form chosen; empty when none is selected.
    QString selectedForm() const;

    QListWidget* LBForms;
    QLabel* LDosya;
    QPushButton* btnHazirla;
    QPushButton* btnVazgec;
    QPushButton* btnYeni;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void editListFile();
};

} // namespace kb::reports
