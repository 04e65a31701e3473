#pragma once

#include "i18n/TFormML.h"
#include "users/FormOpening.h"
#include "users/RightsForm.h"

namespace kb {

// The report question: show, cancel, design or print.
class TFRSor : public TFormML, public users::RightsForm {
    Q_OBJECT
public:
    enum Answer { Show = 11, Cancel = 12, Design = 13, Print = 14 };

    explicit TFRSor(QWidget* parent = nullptr);

    QWidget* window() override { return this; }
    users::FormKind formKind() const override { return users::FormKind::Other; }
    int showModal() override { return exec(); }

    static users::FormClass formClass();
    // The answer of users of level 6 and above; everyone else shows the report.
    static int ask();
};

} // namespace kb
