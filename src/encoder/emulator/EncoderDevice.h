#pragma once

#include "encoder/emulator/CardField.h"
#include "encoder/protocol/Frame.h"

#include <optional>
#include <string>

namespace kb::encoder {

// What the encoder does with one request: checks the card's access, changes or
// reads the card in the field, and builds the reply.
class EncoderDevice {
public:
    EncoderDevice(CardField& field, std::optional<std::string> requiredPassword);

    Frame handle(const Frame& request);

private:
    std::vector<std::uint8_t> answer(const Frame& request);
    Status write(const CardAccess& access, const CardData& data);
    std::vector<std::uint8_t> read(const CardAccess& access);
    Status erase(const CardAccess& access);
    Status checkAccess(const CardAccess& access) const;

    CardField& field_;
    std::optional<std::string> requiredPassword_;
};

} // namespace kb::encoder
