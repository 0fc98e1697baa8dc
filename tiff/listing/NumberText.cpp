#include "tiff/listing/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace brellix {

NumberChars HexChars64(uint64_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    NumberChars n;
    char reversed[16];
    int count = 0;
    do {
        reversed[count++] = kDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    for (int i = 0; i < count; ++i) n.chars[i] = reversed[count - 1 - i];
    n.length = static_cast<uint8_t>(count);
    return n;
}

NumberChars HexChars(uint32_t bits) { return HexChars64(bits); }

std::optional<uint64_t> ParsePosition(std::string_view text, bool hex) {
    if (text.empty() || text.size() > (hex ? 16u : 20u)) return std::nullopt;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, hex ? 16 : 10);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string MillimetreText(int32_t size, int32_t resolution, long double millimetresPerUnit, char decimalSeparator) {
    const long double mm = static_cast<long double>(size) / static_cast<long double>(resolution) * millimetresPerUnit;
    // to_chars is independent of the C locale, which a GUI toolkit may have set.
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mm, std::chars_format::fixed, 2);
    std::string text = ec == std::errc() ? std::string(buf, end) : std::string("0.00");
    for (char& c : text)
        if (c == '.') c = decimalSeparator;
    if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');
    return text;
}

}  // namespace brellix
