#pragma once

#include "reports/PrintQueues.h"

#include <QComboBox>

namespace kb {

// The printer list: a drop-down of the computer's print queues with the
// default one selected (else the first).
class TPrnComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TPrnComboBox(QWidget* parent = nullptr);

    void fill(const reports::PrintQueues& queues);
};

} // namespace kb
