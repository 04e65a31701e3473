/*
 * Fills a read-only drop-down with the print queue names and selects the preselected queue.
 */
#include "reports/TPrnComboBox.h"

namespace kb {

TPrnComboBox::TPrnComboBox(QWidget* parent) : QComboBox(parent) { setEditable(false); }

void TPrnComboBox::fill(const reports::PrintQueues& queues)
{
    clear();
    addItems(queues.names);
    setCurrentIndex(findText(queues.preselected()));
}

} // namespace kb
