/*
 * Computes the CRC bit by bit, most significant bit first, without a lookup table.
 */
#include "encoder/protocol/Crc16.h"

namespace kb::encoder {

std::uint16_t crc16(std::span<const std::uint8_t> bytes)
{
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        // Each byte enters the top eight bits; a 1 shifted out folds in the polynomial.
        crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
        for (int bit = 0; bit < 8; ++bit) {
            const bool carry = (crc & 0x8000) != 0;
            crc = static_cast<std::uint16_t>(crc << 1);
            if (carry)
                crc = static_cast<std::uint16_t>(crc ^ 0x1021);
        }
    }
    return crc;
}

} // namespace kb::encoder
