/*
 * Checks the byte encoding of the encoder protocol messages, both by round trips and by feeding
 * broken payloads to the decoders. The encoders throw std::invalid_argument on fields of the wrong
 * width. The decoders instead return a result that tests false.
 */
#include "encoder/protocol/Messages.h"

#include <gtest/gtest.h>

namespace kb::encoder {
namespace {

using Bytes = std::vector<std::uint8_t>;

const CardAccess kAccess {4, 3, "otel-sifre"};
const CardData kCard {CardKind::Guest, 1205, -7, 1, "01205S", "0000", "00000000", "2406151400", "2406171200"};

TEST(MessagesTest, WriteRequestSurvivesTheLine)
{
    const auto decoded = decodeWriteCardRequest(encodeWriteCardRequest({kAccess, kCard}));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->access, kAccess);
    EXPECT_EQ(decoded->card, kCard);
}

TEST(MessagesTest, ReadReplyCarriesTheCardWithNegativeAndExtremeNumbers)
{
    CardData card = kCard;
    card.kind = CardKind::PowerSwitch;
    card.lockNumber = INT32_MIN;
    card.lockNumberAgain = INT32_MAX;
    const Bytes reply = encodeReadReply(card);
    // A read reply also decodes as a status reply, here Ok.
    EXPECT_EQ(decodeStatus(reply), Status::Ok);
    EXPECT_EQ(decodeReadReply(reply), card);
}

TEST(MessagesTest, RoomsOfSixToFifteenBytesSurviveTheLine)
{
    // These are both ends of the accepted room width, six and fifteen bytes; four and sixteen
    // bytes are refused below.
    for (const std::string room : {"000101", "0123456789ABCDE"}) {
        CardData card = kCard;
        card.room = room;
        EXPECT_EQ(decodeReadReply(encodeReadReply(card)), card) << room;
    }
}

TEST(MessagesTest, EncodingRefusesFieldsOfTheWrongWidth)
{
    CardData shortRoom = kCard;
    shortRoom.room = "1205";
    EXPECT_THROW(encodeWriteCardRequest({kAccess, shortRoom}), std::invalid_argument);
    CardData longRoom = kCard;
    longRoom.room = "0123456789ABCDEF";
    EXPECT_THROW(encodeWriteCardRequest({kAccess, longRoom}), std::invalid_argument);
    CardAccess longPassword = kAccess;
    // One byte over kMaxPasswordLength is enough to be refused.
    longPassword.password.assign(kMaxPasswordLength + 1, 'p');
    EXPECT_THROW(encodeCardAccess(longPassword), std::invalid_argument);
}

TEST(MessagesTest, DecodingRefusesPayloadsOfTheWrongShape)
{
    const Bytes request = encodeWriteCardRequest({kAccess, kCard});
    Bytes cut(request.begin(), request.end() - 1);
    Bytes longer = request;
    longer.push_back(0);
    Bytes unknownKind = request;
    // Byte 2 of the access part holds the password length, so the first byte after the ten
    // password bytes, index 13, is the card kind, and 9 names no kind.
    unknownKind[3 + kAccess.password.size()] = 9;
    EXPECT_FALSE(decodeWriteCardRequest(cut));
    EXPECT_FALSE(decodeWriteCardRequest(longer));
    EXPECT_FALSE(decodeWriteCardRequest(unknownKind));

    Bytes lyingLength = encodeCardAccess(kAccess);
    // A length byte one larger than the password bytes that follow leaves the payload short of
    // what its own header promises.
    lyingLength[2] = static_cast<std::uint8_t>(kAccess.password.size() + 1);
    EXPECT_FALSE(decodeCardAccess(lyingLength));

    EXPECT_FALSE(decodeStatus({}));
    EXPECT_FALSE(decodeStatus({0x42}));
    // A bare NoCard status reply carries no card, so it does not decode as a read reply.
    EXPECT_FALSE(decodeReadReply(encodeStatusReply(Status::NoCard)));
}

} // namespace
} // namespace kb::encoder
