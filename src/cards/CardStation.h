#pragma once

#include "cards/CardOperations.h"
#include "cards/EncoderLibrary.h"

#include <optional>

namespace kb::cards {

// The card station's page "PCKartYaz": card data from the selected guest
// ("OTO") or from the hand-entry editors ("MANUAL").
enum class CardTab { Auto, Manual };

// What the card station's window holds between its buttons, without the
// window: the bound encoder, the selected tab and the hand-entry editors.
// The window wires its controls to this and shows the CardErrors it throws.
class CardStation {
public:
    explicit CardStation(CardOperations::Clock clock = &QDateTime::currentDateTime);
    CardStation(const CardStation&) = delete; // the operations hold on to the encoder
    CardStation& operator=(const CardStation&) = delete;

    // The last step of the window's show; throws the load error, after which
    // the window stays open and every operation gives the error again.
    void bindEncoder(const QString& path = EncoderLibrary::defaultPath()) { encoder_.bind(path); }

    CardTab tab() const { return tab_; }
    // Going to "MANUAL" asks the operation password "Manuel Kart Sifresi"
    // (nothing is asked when none is set); refused, "OTO" stays selected.
    // Either way the editors go to now and now plus one day. Returns the tab
    // now selected.
    CardTab selectTab(CardTab tab);

    // The "MANUAL" tab's editors edtOdano, dtCin and dtCout.
    ManualCard& manualCard() { return manual_; }

    // "Kart Yaz": the selected guest's card on "OTO" (no guest counts as one
    // without a departure), the editors' card on "MANUAL".
    WrittenCard writeCard(const std::optional<GuestRow>& selectedGuest) const;

    const CardOperations& operations() const { return operations_; }

private:
    EncoderLibrary encoder_;
    CardOperations::Clock clock_;
    CardOperations operations_;
    CardTab tab_ = CardTab::Auto;
    ManualCard manual_ {QStringLiteral("01001"), {}, {}};
};

} // namespace kb::cards
