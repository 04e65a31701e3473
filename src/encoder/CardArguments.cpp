/*
 * Checks each argument of the library's entries without touching a device: ranges for port,
 * signal, model and sector, a length cap for the password, fixed-width or bounded texts free of
 * control characters, and ten-digit times checked against the calendar. The text checks read a
 * string no further than one byte past the allowed width.
 */
#include "encoder/CardArguments.h"

#include <cstring>

namespace kb::encoder {

namespace {

int twoDigits(const char* text)
{
    // Assumes both bytes are digits, which isCardTime checks first; "07" gives 7.
    return (text[0] - '0') * 10 + (text[1] - '0');
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0; // two-digit years: 2000 to 2099
    // February of "24" (24 % 4 == 0) gives 29 and of "23" gives 28; month must already be 1 to 12,
    // as isCardTime checks before calling.
    return month == 2 && leap ? 29 : days[month - 1];
}

bool isControlCharacter(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

} // namespace

bool isValidPort(int port)
{
    return port >= 1;
}

bool isValidSignal(int signal)
{
    return signal >= 0 && signal <= 255;
}

std::optional<CardAccess> cardAccess(int model, int sector, const char* password)
{
    if (model < 1 || model > 4 || sector < 0 || sector > 255 || password == nullptr)
        return std::nullopt;
    const std::size_t length = std::strlen(password);
    if (length > kMaxPasswordLength)
        return std::nullopt;
    return CardAccess {static_cast<std::uint8_t>(model), static_cast<std::uint8_t>(sector),
                       std::string(password, length)};
}

bool isCardText(const char* text, std::size_t width)
{
    if (text == nullptr)
        return false;
    for (std::size_t i = 0; i < width; ++i) {
        if (text[i] == '\0' || isControlCharacter(static_cast<unsigned char>(text[i])))
            return false;
    }
    // The byte after the width must end the string: "00000" against width 4 fails here, and "000"
    // fails above on its terminator.
    return text[width] == '\0';
}

bool isRoomText(const char* text)
{
    if (text == nullptr)
        return false;
    std::size_t length = 0;
    // Counting stops at kMaxRoomLength + 1 bytes, so an overlong room is refused without reading
    // to its end.
    while (length <= kMaxRoomLength && text[length] != '\0') {
        if (isControlCharacter(static_cast<unsigned char>(text[length])))
            return false;
        ++length;
    }
    return length >= kRoomWidth && length <= kMaxRoomLength;
}

bool isCardTime(const char* text)
{
    if (!isCardText(text, kTimeWidth))
        return false;
    for (std::size_t i = 0; i < kTimeWidth; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    const int year = twoDigits(text);
    const int month = twoDigits(text + 2);
    const int day = twoDigits(text + 4);
    const int hour = twoDigits(text + 6);
    const int minute = twoDigits(text + 8);
    // Example: "2402291230" gives year 24, month 2, day 29 (allowed, 24 being a leap year), hour
    // 12, minute 30, so it passes.
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) && hour <= 23 && minute <= 59;
}

} // namespace kb::encoder
