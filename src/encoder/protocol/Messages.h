#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kb::encoder {

enum class Command : std::uint8_t {
    WriteGuestCard = 0x10,
    ReadGuestCard = 0x11,
    Alarm = 0x12,
    EraseCard = 0x13,
    WritePowerSwitch = 0x14,
};

// A reply's command is the request's command with this bit set.
inline constexpr std::uint8_t kReplyFlag = 0x80;

// First byte of every reply payload.
enum class Status : std::uint8_t {
    Ok = 0,
    NoCard = 1,      // no card in the encoder's field
    AuthFailed = 2,  // the card's sector does not open with the hotel password given
    WriteFailed = 3, // the card did not take the data
    BadRequest = 4,  // the encoder could not make sense of the request
    CardEmpty = 5,   // the card holds no card data (blank or erased)
};

// Fixed widths of the card fields on the card and in the frames.
// A room is written as given, 6 to kMaxRoomLength bytes; a read hands back its first kRoomWidth.
inline constexpr std::size_t kRoomWidth = 6;
inline constexpr std::size_t kMaxRoomLength = 15; // the guest list's room column
inline constexpr std::size_t kShortFieldWidth = 4;
inline constexpr std::size_t kLongFieldWidth = 8;
inline constexpr std::size_t kTimeWidth = 10; // YYMMDDHHMM
inline constexpr std::size_t kMaxPasswordLength = 64;

// What every card operation sends to open the card's sector.
struct CardAccess {
    std::uint8_t model = 0;
    std::uint8_t sector = 0;
    std::string password;

    bool operator==(const CardAccess&) const = default;
};

enum class CardKind : std::uint8_t {
    Guest = 1,
    PowerSwitch = 2,
};

// The data on a card: the guest card's arguments in the order the writer passes them.
struct CardData {
    CardKind kind = CardKind::Guest;
    std::int32_t lockNumber = 0;
    std::int32_t lockNumberAgain = 0;
    std::int32_t issue = 0;
    std::string room;       // kRoomWidth to kMaxRoomLength bytes
    std::string shortField; // kShortFieldWidth bytes
    std::string longField;  // kLongFieldWidth bytes
    std::string start;      // kTimeWidth bytes
    std::string end;        // kTimeWidth bytes

    bool operator==(const CardData&) const = default;
};

struct WriteCardRequest {
    CardAccess access;
    CardData card;
};

struct AlarmRequest {
    std::uint8_t model = 0;
    std::uint8_t signal = 0;
};

// Encoders throw std::invalid_argument for a field that does not fit its width;
// decoders return nothing for a payload of the wrong size or shape.
std::vector<std::uint8_t> encodeWriteCardRequest(const WriteCardRequest& request);
std::optional<WriteCardRequest> decodeWriteCardRequest(const std::vector<std::uint8_t>& payload);

std::vector<std::uint8_t> encodeCardAccess(const CardAccess& access);
std::optional<CardAccess> decodeCardAccess(const std::vector<std::uint8_t>& payload);

std::vector<std::uint8_t> encodeAlarmRequest(const AlarmRequest& request);
std::optional<AlarmRequest> decodeAlarmRequest(const std::vector<std::uint8_t>& payload);

// A reply is the status byte, followed by the card's data for a successful read.
std::vector<std::uint8_t> encodeStatusReply(Status status);
std::vector<std::uint8_t> encodeReadReply(const CardData& card);
std::optional<Status> decodeStatus(const std::vector<std::uint8_t>& payload);
std::optional<CardData> decodeReadReply(const std::vector<std::uint8_t>& payload);

} // namespace kb::encoder
