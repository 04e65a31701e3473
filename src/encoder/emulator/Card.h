#pragma once

#include "encoder/protocol/Messages.h"

#include <optional>
#include <string>

namespace kb::encoder {

// The card in the emulator's field. A written card remembers the sector and a
// digest of the hotel password that opened it, never the password itself.
struct Card {
    bool blank = true;
    int sector = 0;
    std::string passwordDigest;
    CardData data;

    bool operator==(const Card&) const = default;
};

std::string passwordDigest(const std::string& password);

// Plain text, one "key=value" line per field, so that tests and people can read a card.
std::string cardToText(const Card& card);
std::optional<Card> cardFromText(const std::string& text);

} // namespace kb::encoder
