#pragma once

#include <QString>
#include <QStringList>

namespace kb::reports {

// The print queues of this computer as the raw printer dialog lists them.
struct PrintQueues {
    QStringList names;
    QString defaultName;  // empty when the system names no default

    // The entry to preselect: the default when listed, else the first; empty for no queues.
    QString preselected() const;
};

PrintQueues SystemPrintQueues();

} // namespace kb::reports
