#pragma once
// The number texts of the listing.

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace brellix {

// A number text held without allocation.
struct NumberChars {
    char chars[24];
    uint8_t length = 0;
    std::string_view View() const { return std::string_view(chars, length); }
};

// The 32 bits as a signed decimal integer ("-1" for all one bits), and in
// upper-case hexadecimal with no prefix and no leading zeros.
inline NumberChars DecimalChars(uint32_t bits) {
    NumberChars n;
    const bool negative = static_cast<int32_t>(bits) < 0;
    char* start = n.chars;
    if (negative) *start++ = '-';
    const uint32_t magnitude = negative ? 0u - bits : bits;
    n.length = static_cast<uint8_t>(std::to_chars(start, n.chars + sizeof n.chars, magnitude).ptr - n.chars);
    return n;
}
NumberChars HexChars(uint32_t bits);
inline NumberChars ModeChars(uint32_t bits, bool hex) { return hex ? HexChars(bits) : DecimalChars(bits); }

// Unsigned 64-bit forms, for file positions and BigTIFF's counts: the same
// texts as above for numbers below 2^31.
inline NumberChars UnsignedChars(uint64_t value) {
    NumberChars n;
    n.length = static_cast<uint8_t>(std::to_chars(n.chars, n.chars + sizeof n.chars, value).ptr - n.chars);
    return n;
}
NumberChars HexChars64(uint64_t value);
inline NumberChars PositionChars(uint64_t position, bool hex) {
    return hex ? HexChars64(position) : UnsignedChars(position);
}

// The lengths of those texts, without making them.
inline std::size_t DecimalWidth(uint64_t value) {
    static constexpr uint64_t kPowers[20] = {
        1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull, 1000000000ull,
        10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull, 100000000000000ull,
        1000000000000000ull, 10000000000000000ull, 100000000000000000ull, 1000000000000000000ull,
        10000000000000000000ull};
    // bits * 1233 / 4096 is log10(2^bits) rounded down, the width or one less.
    const std::size_t guess = (static_cast<std::size_t>(std::bit_width(value | 1)) * 1233) >> 12;
    return guess + 1 - ((value | 1) < kPowers[guess]);
}
inline std::size_t HexWidth(uint64_t value) { return (static_cast<std::size_t>(std::bit_width(value | 1)) + 3) / 4; }
inline std::size_t PositionWidth(uint64_t position, bool hex) { return hex ? HexWidth(position) : DecimalWidth(position); }
inline std::size_t Signed32Width(uint32_t bits) {
    return static_cast<int32_t>(bits) < 0 ? 1 + DecimalWidth(0u - bits) : DecimalWidth(bits);
}

// Writers of the same texts at `out`, for a caller that knows their width:
// each returns the end of what it wrote.
inline char* WriteDecimal(char* out, uint64_t value, std::size_t width) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* const end = out + width;
    char* p = end;
    while (value >= 100) {  // two digits at a time, from the right
        p -= 2;
        std::memcpy(p, kPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (value >= 10) std::memcpy(p - 2, kPairs + 2 * value, 2);
    else p[-1] = static_cast<char>('0' + value);
    return end;
}
inline char* WriteHex(char* out, uint64_t value, std::size_t width) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (std::size_t k = width; k > 0; --k, value >>= 4) out[k - 1] = kDigits[value & 0xF];
    return out + width;
}
inline char* WritePosition(char* out, uint64_t position, bool hex, std::size_t width) {
    return hex ? WriteHex(out, position, width) : WriteDecimal(out, position, width);
}
inline char* WriteSigned32(char* out, uint32_t bits, std::size_t width) {
    if (static_cast<int32_t>(bits) >= 0) return WriteDecimal(out, bits, width);
    *out = '-';
    return WriteDecimal(out + 1, 0u - bits, width - 1);
}

// Reads a position text as the listing writes it: unsigned decimal, or
// hexadecimal digits; at most 64 bits. Empty when it is not such a number.
std::optional<uint64_t> ParsePosition(std::string_view text, bool hex);

// size / resolution * millimetresPerUnit in extended precision, written as
// "%8.2f" with the given decimal separator.
std::string MillimetreText(int32_t size, int32_t resolution, long double millimetresPerUnit, char decimalSeparator);

}  // namespace brellix
