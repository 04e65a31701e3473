/*
 * Implements the exported C entries. Each entry checks every argument first and returns
 * BTLOCK_ERR_BAD_ARGUMENT before any port is opened; it then encodes a request, and withEncoder
 * opens the serial port with the device, speed and reply timeout looked up anew from the
 * environment and btlock.ini, runs the exchange and closes the port. Replies become result codes
 * through resultFor, and every exception is turned into a result code inside the entry, so none
 * crosses the C boundary.
 */
#include "encoder/btlock57L.h"

#include "encoder/CardArguments.h"
#include "encoder/LibraryLocation.h"
#include "encoder/serial/EncoderLink.h"
#include "encoder/serial/PortSettings.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

static_assert(sizeof(int) == 4, "the entries take 32-bit integers");

namespace kb::encoder {

namespace {

// Only the read passes this; write, erase and alarm use the single exchange.
constexpr int kReadAttempts = 3;
// Fixed contents for a power-switch card's short and long fields, one per field width.
const char* const kShortFieldValue = "0000";
const char* const kLongFieldValue = "00000000";

int resultFor(Status status)
{
    switch (status) {
    case Status::Ok: return BTLOCK_OK;
    case Status::NoCard: return BTLOCK_ERR_NO_CARD;
    case Status::AuthFailed: return BTLOCK_ERR_BAD_PASSWORD;
    case Status::WriteFailed: return BTLOCK_ERR_WRITE_FAILED;
    case Status::BadRequest: return BTLOCK_ERR_BAD_ARGUMENT;
    case Status::CardEmpty: return BTLOCK_ERR_CARD_EMPTY;
    }
    // Reached for a status value outside the listed cases, which is reported like a garbled reply.
    return BTLOCK_ERR_BAD_REPLY;
}

int resultFor(const Exchange& exchange)
{
    switch (exchange.result) {
    case ExchangeResult::NoAnswer: return BTLOCK_ERR_NO_ENCODER;
    case ExchangeResult::BadReply: return BTLOCK_ERR_BAD_REPLY;
    case ExchangeResult::Answered: break;
    }
    // An answered exchange carries the encoder's status; a reply whose status cannot be decoded
    // counts as garbled.
    const auto status = decodeStatus(exchange.reply);
    return status ? resultFor(*status) : BTLOCK_ERR_BAD_REPLY;
}

// Opens the port for one operation and closes it after, so that a station never
// keeps an encoder from another program between cards.
int withEncoder(int port, const std::function<int(EncoderLink&)>& operation)
{
    try {
        // Settings are read on every call, so an edited btlock.ini or environment takes effect at
        // the next entry; an empty libraryFolder leaves the bare relative name btlock.ini.
        const std::string iniPath = (std::filesystem::path(libraryFolder()) / "btlock.ini").string();
        SerialPort serial(deviceForPort(port, processEnvironment, iniPath), baudRate(processEnvironment, iniPath));
        EncoderLink link(serial, std::chrono::milliseconds(replyTimeoutMs(processEnvironment, iniPath)));
        // The port is open only while the operation runs: SerialPort and EncoderLink are destroyed
        // on return or throw, before the result reaches the caller.
        return operation(link);
    } catch (const PortBusyError&) {
        return BTLOCK_ERR_PORT_BUSY;
    } catch (const PortOpenError&) {
        return BTLOCK_ERR_PORT_OPEN;
    } catch (...) {
        // Any other failure, allocation failure included, becomes BTLOCK_ERR_INTERNAL.
        return BTLOCK_ERR_INTERNAL;
    }
}

bool areValidStayTexts(const char* room, const char* start, const char* end)
{
    return isRoomText(room) && isCardTime(start) && isCardTime(end);
}

int writeCard(int port, Command command, const CardAccess& access, const CardData& card)
{
    const auto payload = encodeWriteCardRequest(WriteCardRequest {access, card});
    // The lambda captures payload by reference, and withEncoder calls it before writeCard returns.
    return withEncoder(port, [&](EncoderLink& link) { return resultFor(link.exchange(command, payload)); });
}

// At most `width` bytes of the text and the terminator: a longer room is cut to the caller's buffer.
void copyText(const std::string& text, char* buffer, std::size_t width)
{
    // Example: a 9-byte room with width 6 copies 6 bytes and puts the terminator at buffer[6], so
    // the buffer must hold width + 1 bytes.
    const std::size_t length = std::min(text.size(), width);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace

} // namespace kb::encoder

using namespace kb::encoder;

extern "C" {

BTLOCK_API int BTLOCK_CALL Write_Guest_Card(int port, int model, int sector, const char* hotelPassword,
                                            int lockNumber, int lockNumberAgain, int issue, const char* room,
                                            const char* shortField, const char* longField, const char* start,
                                            const char* end)
{
    try {
        const auto access = cardAccess(model, sector, hotelPassword);
        // Every check comes before the CardData is built, so a refused call sends nothing.
        if (!isValidPort(port) || !access || !areValidStayTexts(room, start, end)
            || !isCardText(shortField, kShortFieldWidth) || !isCardText(longField, kLongFieldWidth))
            return BTLOCK_ERR_BAD_ARGUMENT;
        const CardData card {CardKind::Guest, lockNumber, lockNumberAgain, issue, room, shortField, longField,
                             start, end};
        return writeCard(port, Command::WriteGuestCard, *access, card);
    } catch (...) {
        return BTLOCK_ERR_INTERNAL;
    }
}

BTLOCK_API int BTLOCK_CALL Read_Guest_Card(int port, int model, int sector, const char* hotelPassword,
                                           int* lockNumber, int* lockNumberAgain, int* issue, char* room,
                                           char* shortField, char* longField, char* start, char* end)
{
    try {
        const auto access = cardAccess(model, sector, hotelPassword);
        // A null output pointer is refused up front, so the copies below never write through null.
        const bool outputsGiven = lockNumber && lockNumberAgain && issue && room && shortField && longField && start
            && end;
        if (!isValidPort(port) || !access || !outputsGiven)
            return BTLOCK_ERR_BAD_ARGUMENT;
        const auto request = encodeCardAccess(*access);
        return withEncoder(port, [&](EncoderLink& link) {
            const Exchange exchange = link.exchangeRetryingGarbled(Command::ReadGuestCard, request, kReadAttempts);
            const int result = resultFor(exchange);
            if (result != BTLOCK_OK)
                return result;
            // The reply is decoded twice, first its status through resultFor, then the card data;
            // outputs are written only after both succeed, so a failure leaves them untouched.
            const auto card = decodeReadReply(exchange.reply);
            if (!card)
                return BTLOCK_ERR_BAD_REPLY;
            *lockNumber = card->lockNumber;
            *lockNumberAgain = card->lockNumberAgain;
            *issue = card->issue;
            copyText(card->room, room, kRoomWidth);
            copyText(card->shortField, shortField, kShortFieldWidth);
            copyText(card->longField, longField, kLongFieldWidth);
            copyText(card->start, start, kTimeWidth);
            copyText(card->end, end, kTimeWidth);
            return BTLOCK_OK;
        });
    } catch (...) {
        return BTLOCK_ERR_INTERNAL;
    }
}

BTLOCK_API int BTLOCK_CALL Reader_Alarm(int port, int model, int signal)
{
    try {
        // Sector 0 and an empty password always pass cardAccess's checks, so only the model can
        // fail this call.
        if (!isValidPort(port) || !cardAccess(model, 0, "") || !isValidSignal(signal))
            return BTLOCK_ERR_BAD_ARGUMENT;
        const auto request = encodeAlarmRequest(AlarmRequest {static_cast<std::uint8_t>(model),
                                                              static_cast<std::uint8_t>(signal)});
        return withEncoder(port, [&](EncoderLink& link) { return resultFor(link.exchange(Command::Alarm, request)); });
    } catch (...) {
        return BTLOCK_ERR_INTERNAL;
    }
}

BTLOCK_API int BTLOCK_CALL Write_Guest_PowerSwitch(int port, int model, int sector, const char* hotelPassword,
                                                   int lockNumber, const char* room, const char* start,
                                                   const char* end)
{
    try {
        const auto access = cardAccess(model, sector, hotelPassword);
        if (!isValidPort(port) || !access || !areValidStayTexts(room, start, end))
            return BTLOCK_ERR_BAD_ARGUMENT;
        // A power-switch card repeats lockNumber in both lock fields and stores issue 0, which is
        // what a read of it returns.
        const CardData card {CardKind::PowerSwitch, lockNumber, lockNumber, 0, room, kShortFieldValue,
                             kLongFieldValue, start, end};
        return writeCard(port, Command::WritePowerSwitch, *access, card);
    } catch (...) {
        return BTLOCK_ERR_INTERNAL;
    }
}

BTLOCK_API int BTLOCK_CALL Erase_Guest_Card(int port, int model, int sector, const char* hotelPassword)
{
    try {
        const auto access = cardAccess(model, sector, hotelPassword);
        if (!isValidPort(port) || !access)
            return BTLOCK_ERR_BAD_ARGUMENT;
        const auto request = encodeCardAccess(*access);
        return withEncoder(port, [&](EncoderLink& link) {
            return resultFor(link.exchange(Command::EraseCard, request));
        });
    } catch (...) {
        return BTLOCK_ERR_INTERNAL;
    }
}

} // extern "C"
