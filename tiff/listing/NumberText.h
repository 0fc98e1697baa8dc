#pragma once
// The number texts of the listing.

#include <charconv>
#include <cstdint>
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
std::size_t DecimalWidth(uint64_t value);
std::size_t HexWidth(uint64_t value);
inline std::size_t PositionWidth(uint64_t position, bool hex) { return hex ? HexWidth(position) : DecimalWidth(position); }
inline std::size_t Signed32Width(uint32_t bits) {
    return static_cast<int32_t>(bits) < 0 ? 1 + DecimalWidth(0u - bits) : DecimalWidth(bits);
}

// Reads a text as a decimal signed 32-bit integer: an optional "-", digits,
// nothing else. Empty when the text is not such a number or out of range.
std::optional<int32_t> ParseDecimal32(const std::string& text);

// Reads a position text as the listing writes it: unsigned decimal, or
// hexadecimal digits; at most 64 bits. Empty when it is not such a number.
std::optional<uint64_t> ParsePosition(std::string_view text, bool hex);

// size / resolution * millimetresPerUnit in extended precision, written as
// "%8.2f" with the given decimal separator.
std::string MillimetreText(int32_t size, int32_t resolution, long double millimetresPerUnit, char decimalSeparator);

}  // namespace brellix
