/*
 * Lays out the payload of each message. PayloadWriter appends bytes, big-endian 32-bit integers,
 * fixed-width texts and texts prefixed by a one-byte length; PayloadReader takes the same pieces
 * back in the same order. writeAccess/readAccess and writeCard/readCard are shared, so write
 * requests and read replies carry a card in one layout. Decoders accept a payload only if every
 * piece reads and no byte is left over.
 */
#include "encoder/protocol/Messages.h"

#include <stdexcept>

namespace kb::encoder {

namespace {

class PayloadWriter {
public:
    void byte(std::uint8_t value) { bytes_.push_back(value); }

    void int32(std::int32_t value)
    {
        // Two's complement through the unsigned cast: -2 is written as FF FF FF FE.
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
    }

    void fixedText(const std::string& text, std::size_t width)
    {
        // No padding or truncation: the caller must supply exactly width bytes.
        if (text.size() != width)
            throw std::invalid_argument("card field of the wrong width");
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    void shortText(const std::string& text, std::size_t maxLength, std::size_t minLength = 0)
    {
        // The length byte holds the size, so maxLength must stay at most 255; callers pass 64 and
        // 15.
        if (text.size() > maxLength || text.size() < minLength)
            throw std::invalid_argument("text too long for its field");
        byte(static_cast<std::uint8_t>(text.size()));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }

    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

class PayloadReader {
public:
    // Keeps a reference, so the payload must outlive the reader.
    explicit PayloadReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    bool byte(std::uint8_t& value)
    {
        if (remaining() < 1)
            return false;
        value = bytes_[at_++];
        return true;
    }

    bool int32(std::int32_t& value)
    {
        if (remaining() < 4)
            return false;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | bytes_[at_++];
        value = static_cast<std::int32_t>(bits);
        return true;
    }

    bool fixedText(std::string& text, std::size_t width)
    {
        if (remaining() < width)
            return false;
        text.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                    bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + width));
        at_ += width;
        return true;
    }

    bool shortText(std::string& text, std::size_t maxLength, std::size_t minLength = 0)
    {
        std::uint8_t length = 0;
        // Short-circuit order checks the length against its bounds before any text is read; on
        // failure the length byte has already been consumed.
        return byte(length) && length <= maxLength && length >= minLength && fixedText(text, length);
    }

    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::size_t remaining() const { return bytes_.size() - at_; }

    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

void writeAccess(PayloadWriter& writer, const CardAccess& access)
{
    writer.byte(access.model);
    writer.byte(access.sector);
    writer.shortText(access.password, kMaxPasswordLength);
}

bool readAccess(PayloadReader& reader, CardAccess& access)
{
    return reader.byte(access.model) && reader.byte(access.sector)
        && reader.shortText(access.password, kMaxPasswordLength);
}

void writeCard(PayloadWriter& writer, const CardData& card)
{
    writer.byte(static_cast<std::uint8_t>(card.kind));
    writer.int32(card.lockNumber);
    writer.int32(card.lockNumberAgain);
    writer.int32(card.issue);
    // The room is length-prefixed and runs from kRoomWidth to kMaxRoomLength bytes; the other
    // texts are written bare at their fixed widths.
    writer.shortText(card.room, kMaxRoomLength, kRoomWidth);
    writer.fixedText(card.shortField, kShortFieldWidth);
    writer.fixedText(card.longField, kLongFieldWidth);
    writer.fixedText(card.start, kTimeWidth);
    writer.fixedText(card.end, kTimeWidth);
}

bool readCard(PayloadReader& reader, CardData& card)
{
    std::uint8_t kind = 0;
    if (!reader.byte(kind))
        return false;
    // Only the two CardKind values are accepted, so the cast below never yields an unnamed kind.
    if (kind != static_cast<std::uint8_t>(CardKind::Guest) && kind != static_cast<std::uint8_t>(CardKind::PowerSwitch))
        return false;
    card.kind = static_cast<CardKind>(kind);
    return reader.int32(card.lockNumber) && reader.int32(card.lockNumberAgain) && reader.int32(card.issue)
        && reader.shortText(card.room, kMaxRoomLength, kRoomWidth) && reader.fixedText(card.shortField, kShortFieldWidth)
        && reader.fixedText(card.longField, kLongFieldWidth) && reader.fixedText(card.start, kTimeWidth)
        && reader.fixedText(card.end, kTimeWidth);
}

} // namespace

std::vector<std::uint8_t> encodeWriteCardRequest(const WriteCardRequest& request)
{
    PayloadWriter writer;
    writeAccess(writer, request.access);
    writeCard(writer, request.card);
    return writer.take();
}

std::optional<WriteCardRequest> decodeWriteCardRequest(const std::vector<std::uint8_t>& payload)
{
    PayloadReader reader(payload);
    WriteCardRequest request;
    // atEnd() rejects trailing bytes after an otherwise valid request.
    if (!readAccess(reader, request.access) || !readCard(reader, request.card) || !reader.atEnd())
        return std::nullopt;
    return request;
}

std::vector<std::uint8_t> encodeCardAccess(const CardAccess& access)
{
    PayloadWriter writer;
    writeAccess(writer, access);
    return writer.take();
}

std::optional<CardAccess> decodeCardAccess(const std::vector<std::uint8_t>& payload)
{
    PayloadReader reader(payload);
    CardAccess access;
    if (!readAccess(reader, access) || !reader.atEnd())
        return std::nullopt;
    return access;
}

std::vector<std::uint8_t> encodeAlarmRequest(const AlarmRequest& request)
{
    // Exactly two bytes, model then signal, the size decodeAlarmRequest requires.
    return {request.model, request.signal};
}

std::optional<AlarmRequest> decodeAlarmRequest(const std::vector<std::uint8_t>& payload)
{
    if (payload.size() != 2)
        return std::nullopt;
    return AlarmRequest{payload[0], payload[1]};
}

std::vector<std::uint8_t> encodeStatusReply(Status status)
{
    return {static_cast<std::uint8_t>(status)};
}

std::vector<std::uint8_t> encodeReadReply(const CardData& card)
{
    PayloadWriter writer;
    // A read reply is an Ok status reply with the card data after the status byte.
    writer.byte(static_cast<std::uint8_t>(Status::Ok));
    writeCard(writer, card);
    return writer.take();
}

std::optional<Status> decodeStatus(const std::vector<std::uint8_t>& payload)
{
    // CardEmpty is the highest Status, so any byte from 0 to 5 is accepted; only the first byte is
    // read, so this also works on a read reply.
    if (payload.empty() || payload[0] > static_cast<std::uint8_t>(Status::CardEmpty))
        return std::nullopt;
    return static_cast<Status>(payload[0]);
}

std::optional<CardData> decodeReadReply(const std::vector<std::uint8_t>& payload)
{
    PayloadReader reader(payload);
    std::uint8_t status = 0;
    CardData card;
    // Any status other than Ok yields nothing here; decodeStatus tells which status it was.
    if (!reader.byte(status) || status != static_cast<std::uint8_t>(Status::Ok) || !readCard(reader, card)
        || !reader.atEnd())
        return std::nullopt;
    return card;
}

} // namespace kb::encoder
