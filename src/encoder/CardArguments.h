#pragma once

#include "encoder/protocol/Messages.h"

#include <optional>

namespace kb::encoder {

// Checks of the library's arguments, made before anything is sent: a bad
// argument must never reach a card.
bool isValidPort(int port);
bool isValidSignal(int signal);
// The model, sector and password as the encoder takes them; nothing when one is out of range.
std::optional<CardAccess> cardAccess(int model, int sector, const char* password);
// Exactly `width` bytes, none of them a control character.
bool isCardText(const char* text, std::size_t width);
// A room of kRoomWidth to kMaxRoomLength bytes, none of them a control character.
bool isRoomText(const char* text);
// YYMMDDHHMM naming a real minute: month 01-12, a day the month has, hour 00-23, minute 00-59.
bool isCardTime(const char* text);

} // namespace kb::encoder
