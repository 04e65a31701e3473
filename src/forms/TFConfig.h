#pragma once

#include "forms/TFStdDev.h"

class QLabel;

namespace kb::forms {

// "Konfigürasyon Tablosu": the parameter rows of CONFIG. Closing it clears
// the parameter cache, so that edited values count from the next read.
class TFConfig : public TFStdDev {
    Q_OBJECT
public:
    explicit TFConfig(QWidget* parent = nullptr);

    QLabel* LDB = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kb::forms
