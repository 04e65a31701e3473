/*
 * Keeps the default connection in a function-local QPointer, created on first use. It reads as
 * null once that connection is destroyed.
 */
#include "data/TZenvaroDB.h"

#include <QPointer>

namespace kb::data {
namespace {

QPointer<TZenvaroDB>& defaultSlot()
{
    static QPointer<TZenvaroDB> slot;
    return slot;
}

} // namespace

TZenvaroDB::TZenvaroDB(QObject* parent) : Connection(parent) {}

TZenvaroDB::~TZenvaroDB() = default;

TZenvaroDB* TZenvaroDB::defaultConnection() { return defaultSlot(); }

void TZenvaroDB::setDefaultConnection(TZenvaroDB* connection) { defaultSlot() = connection; }

} // namespace kb::data
