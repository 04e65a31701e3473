#pragma once

#include "forms/TFStdDev.h"

namespace kb::forms {

// "Form Listesi": the rows of FORMLAR, so that a supervisor tunes any form.
class TFFormList : public TFStdDev {
    Q_OBJECT
public:
    explicit TFFormList(QWidget* parent = nullptr);
};

// Registers the framework's own forms (TFConfig, TFFormList) by class name.
void RegisterFrameworkForms();

} // namespace kb::forms
