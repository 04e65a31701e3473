/*
 * Holds the station's tab and hand-entry card, and sends "Kart Yaz" to the guest write or the
 * manual write depending on the tab.
 */
#include "cards/CardStation.h"

#include "cards/ManualCardGuard.h"

namespace kb::cards {

// The clock is copied for the editors before being moved into the operations, which also take the
// encoder member declared ahead of them.
CardStation::CardStation(CardOperations::Clock clock) : clock_(clock), operations_(encoder_, std::move(clock))
{
}

CardTab CardStation::selectTab(CardTab tab)
{
    tab_ = tab;
    if (tab != CardTab::Manual)
        return tab_;
    if (!AuthoriseManualCard())
        tab_ = CardTab::Auto;
    const QDateTime now = clock_();
    manual_.from = now;
    manual_.to = now.addDays(1);
    return tab_;
}

WrittenCard CardStation::writeCard(const std::optional<GuestRow>& selectedGuest) const
{
    if (tab_ == CardTab::Manual)
        return operations_.writeManualCard(manual_);
    return operations_.writeGuestCard(selectedGuest.value_or(GuestRow {}));
}

} // namespace kb::cards
