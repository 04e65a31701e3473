#pragma once

#include "encoder/emulator/Card.h"

#include <filesystem>

namespace kb::encoder {

// The encoder's field and its record, kept in a folder:
//   card.txt        the card as it is now (kept across restarts)
//   card-NNNN.txt   every state the card was written to, numbered in order
//   no-card         while this file exists, no card is in the field
//   locked-card     while this file exists, the card refuses to be written
class CardField {
public:
    // Throws std::runtime_error when the folder cannot be made or its card.txt is unreadable.
    explicit CardField(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    bool cardPresent() const;
    bool cardLocked() const;
    void takeCardOut();
    const Card& card() const { return card_; }
    // Records the new state; false, with the card unchanged, when it cannot be saved.
    bool store(const Card& card);

private:
    std::filesystem::path folder_;
    Card card_;
    int lastState_ = 0;
};

} // namespace kb::encoder
