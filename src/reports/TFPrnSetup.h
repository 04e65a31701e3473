#pragma once

#include "reports/TFSimple.h"
#include "users/FormOpening.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace kb {

// The screen and printer settings of the report outputs (station parameters
// of "Printer") and the output kind of this run.
class TFPrnSetup : public TFSimple {
    Q_OBJECT
public:
    explicit TFPrnSetup(QWidget* parent = nullptr);

    static users::FormClass formClass();

    QLineEdit* EkranFontName;
    QComboBox* EkranFontSize;
    QComboBox* WinSatS;
    QLineEdit* WinFontName;
    QComboBox* WinFontSize;
    QComboBox* DosSatS;
    QLineEdit* DosDar;
    QLineEdit* DosKoyu;
    QButtonGroup* StandartCiktiTuru;

    // Every box from its parameter, the output kind from the process.
    void load();
    // "&Kaydet": the filled boxes stored, the open report screen refreshed.
    void store();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseFontInto(QLineEdit* name, QComboBox* size);
};

} // namespace kb
