#pragma once
// Byte order: reading a number of 2, 4 or 8 bytes in a file's byte order,
// whatever the host's.

#include <cstdint>

namespace brellix {

constexpr uint16_t Read16(const uint8_t* p, bool bigEndian) {
    return bigEndian ? static_cast<uint16_t>((p[0] << 8) | p[1]) : static_cast<uint16_t>(p[0] | (p[1] << 8));
}

constexpr uint32_t Read32(const uint8_t* p, bool bigEndian) {
    const uint32_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    return bigEndian ? (b0 << 24) | (b1 << 16) | (b2 << 8) | b3 : b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

constexpr uint64_t Read64(const uint8_t* p, bool bigEndian) {
    const uint64_t first = Read32(p, bigEndian), second = Read32(p + 4, bigEndian);
    return bigEndian ? (first << 32) | second : first | (second << 32);
}

}  // namespace brellix
