/*
 * Publishes the module through FDM while it lives; destruction clears FDM only if it still points
 * here.
 */
#include "session/TFDM.h"

namespace kb {

TFDM* FDM = nullptr;

TFDM::TFDM(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("FDM"));
    FDM = this;
}

TFDM::~TFDM()
{
    if (FDM == this)
        FDM = nullptr;
}

} // namespace kb
