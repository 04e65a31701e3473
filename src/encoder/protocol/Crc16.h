#pragma once

#include <cstdint>
#include <span>

namespace kb::encoder {

// CRC-16/CCITT-FALSE (polynomial 0x1021, start value 0xFFFF): it catches every
// error burst up to 16 bits, which is what a noisy serial line produces.
std::uint16_t crc16(std::span<const std::uint8_t> bytes);

} // namespace kb::encoder
