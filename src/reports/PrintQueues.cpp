/*
 * Lists this computer's CUPS destinations and picks the one to preselect.
 */
#include "reports/PrintQueues.h"

#include <cups/cups.h>

namespace kb::reports {

QString PrintQueues::preselected() const
{
    if (names.contains(defaultName))
        return defaultName;
    return names.isEmpty() ? QString() : names.first();
}

PrintQueues SystemPrintQueues()
{
    cups_dest_t* destinations = nullptr;
    // cupsGetDests2 allocates the array. It is freed with cupsFreeDests once the names are copied
    // into QStrings, so no pointer into it outlives this function.
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
    PrintQueues queues;
    for (int at = 0; at < count; ++at) {
        const QString name = QString::fromUtf8(destinations[at].name);
        queues.names << name;
        if (destinations[at].is_default)
            queues.defaultName = name;
    }
    cupsFreeDests(count, destinations);
    return queues;
}

} // namespace kb::reports
