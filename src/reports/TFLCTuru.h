#pragma once

#include "i18n/TFormML.h"

class QButtonGroup;
class QPushButton;

namespace kb {

// The output kind dialog of the data forms' list print.
class TFLCTuru : public TFormML {
    Q_OBJECT
public:
    explicit TFLCTuru(QWidget* parent = nullptr);

    // Shows the dialog; true when "&Raporla" set ListOutputKind, false when closed.
    static bool choose();

    QButtonGroup* CiktiSekli;
    QPushButton* btnRaporla;
    QPushButton* btnKapat;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void report();
};

} // namespace kb
