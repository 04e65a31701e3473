/*
 * Plays the encoder on the far side of the serial line: handle answers each request frame with its
 * sequence number and its command with kReplyFlag set, and answer decodes the payload for that
 * command into a status or read reply. write, read and erase check, in this order, that a card is
 * present, that the access matches, and, for changes, that the card is not locked, before touching
 * the CardField they share.
 */
#include "encoder/emulator/EncoderDevice.h"

namespace kb::encoder {

namespace {

bool isKnownModel(std::uint8_t model)
{
    return model >= 1 && model <= 4;
}

bool holdsControlCharacter(const std::string& text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

// The card fields become lines of the card files: no line breaks in them.
bool isWritable(const CardData& data)
{
    return !holdsControlCharacter(data.room) && !holdsControlCharacter(data.shortField)
        && !holdsControlCharacter(data.longField) && !holdsControlCharacter(data.start)
        && !holdsControlCharacter(data.end);
}

} // namespace

EncoderDevice::EncoderDevice(CardField& field, std::optional<std::string> requiredPassword)
    : field_(field), requiredPassword_(std::move(requiredPassword))
{
}

Frame EncoderDevice::handle(const Frame& request)
{
    return Frame {static_cast<std::uint8_t>(request.command | kReplyFlag), request.sequence, answer(request)};
}

std::vector<std::uint8_t> EncoderDevice::answer(const Frame& request)
{
    switch (static_cast<Command>(request.command)) {
    case Command::WriteGuestCard:
    case Command::WritePowerSwitch: {
        const auto decoded = decodeWriteCardRequest(request.payload);
        // A payload naming the other card kind than its command is refused, as are an unknown
        // model and a card text with a control character.
        const CardKind expected = request.command == static_cast<std::uint8_t>(Command::WriteGuestCard)
            ? CardKind::Guest
            : CardKind::PowerSwitch;
        if (!decoded || decoded->card.kind != expected || !isKnownModel(decoded->access.model)
            || !isWritable(decoded->card))
            return encodeStatusReply(Status::BadRequest);
        return encodeStatusReply(write(decoded->access, decoded->card));
    }
    case Command::ReadGuestCard: {
        const auto access = decodeCardAccess(request.payload);
        if (!access || !isKnownModel(access->model))
            return encodeStatusReply(Status::BadRequest);
        return read(*access);
    }
    case Command::EraseCard: {
        const auto access = decodeCardAccess(request.payload);
        if (!access || !isKnownModel(access->model))
            return encodeStatusReply(Status::BadRequest);
        return encodeStatusReply(erase(*access));
    }
    case Command::Alarm: {
        const auto alarm = decodeAlarmRequest(request.payload);
        if (!alarm || !isKnownModel(alarm->model))
            return encodeStatusReply(Status::BadRequest);
        // A valid alarm only answers Ok.
        return encodeStatusReply(Status::Ok);
    }
    }
    // Command values outside the listed cases leave the switch and end here.
    return encodeStatusReply(Status::BadRequest);
}

Status EncoderDevice::checkAccess(const CardAccess& access) const
{
    // The required password, when set, is checked before the card, so a different one fails even
    // on a blank card.
    if (requiredPassword_ && access.password != *requiredPassword_)
        return Status::AuthFailed;
    const Card& card = field_.card();
    // A blank card opens with any sector and password; a written one needs its own sector and a
    // password with the same digest.
    if (!card.blank && (card.sector != access.sector || card.passwordDigest != passwordDigest(access.password)))
        return Status::AuthFailed;
    return Status::Ok;
}

Status EncoderDevice::write(const CardAccess& access, const CardData& data)
{
    if (!field_.cardPresent())
        return Status::NoCard;
    if (const Status status = checkAccess(access); status != Status::Ok)
        return status;
    if (field_.cardLocked())
        return Status::WriteFailed;
    // The new card remembers this access's sector and password digest, so later reads, writes and
    // erases must use them.
    const Card card {false, access.sector, passwordDigest(access.password), data};
    return field_.store(card) ? Status::Ok : Status::WriteFailed;
}

std::vector<std::uint8_t> EncoderDevice::read(const CardAccess& access)
{
    if (!field_.cardPresent())
        return encodeStatusReply(Status::NoCard);
    if (const Status status = checkAccess(access); status != Status::Ok)
        return encodeStatusReply(status);
    if (field_.card().blank)
        return encodeStatusReply(Status::CardEmpty);
    return encodeReadReply(field_.card().data);
}

Status EncoderDevice::erase(const CardAccess& access)
{
    if (!field_.cardPresent())
        return Status::NoCard;
    if (const Status status = checkAccess(access); status != Status::Ok)
        return status;
    if (field_.cardLocked())
        return Status::WriteFailed;
    // Erasing stores a blank card, which also becomes a numbered history state.
    return field_.store(Card {}) ? Status::Ok : Status::WriteFailed;
}

} // namespace kb::encoder
