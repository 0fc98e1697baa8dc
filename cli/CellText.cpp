#include "cli/CellText.h"

#include <array>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "tiff/facts/read/Utf8.h"
#include "tiff/listing/NumberText.h"
#include "tiff/listing/DisplayText.h"
#include "tiff/listing/ListingView.h"

namespace brellix::cli {

namespace {

// Bytes that stand in a JSON string as they are: ASCII from the space on, but the quote and the backslash.
constexpr std::array<bool, 256> kPlainJson = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c <= 0x7F; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

// True when none of the eight bytes of `word` needs escaping: all are ASCII
// from the space on, and none is a quote or a backslash.
inline bool PlainJsonWord(uint64_t word) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const auto hasZeroByte = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    return ((word | (word - 0x20 * kOnes)) & kHigh) == 0 && !hasZeroByte(word ^ ('"' * kOnes)) &&
           !hasZeroByte(word ^ ('\\' * kOnes));
}

char* WriteEscapedByte(char* out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char escape = 0;
    switch (c) {
        case '"': escape = '"'; break;
        case '\\': escape = '\\'; break;
        case '\b': escape = 'b'; break;
        case '\f': escape = 'f'; break;
        case '\n': escape = 'n'; break;
        case '\r': escape = 'r'; break;
        case '\t': escape = 't'; break;
        default: break;
    }
    if (escape != 0) {
        out[0] = '\\';
        out[1] = escape;
        return out + 2;
    }
    if (c < 0x20) {
        const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        std::memcpy(out, escaped, 6);
        return out + 6;
    }
    // Latin-1 as UTF-8
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return out + 2;
}

}  // namespace

char* WriteJsonString(char* out, std::string_view cell, bool open) {
    *out++ = '"';
    const char* p = cell.data();
    const char* const end = p + cell.size();
    while (p < end) {
        // Eight plain bytes at a time, the common case, then one at a time.
        for (uint64_t word; end - p >= 8; p += 8, out += 8) {
            std::memcpy(&word, p, 8);
            if (!PlainJsonWord(word)) break;
            std::memcpy(out, &word, 8);
        }
        if (p == end) break;
        const auto c = static_cast<unsigned char>(*p++);
        if (kPlainJson[c]) *out++ = static_cast<char>(c);
        else out = WriteEscapedByte(out, c);
    }
    if (!open) *out++ = '"';
    return out;
}

void AppendJsonString(std::string& out, std::string_view cell) {
    const std::size_t start = out.size();
    out.resize(start + JsonStringBound(cell.size()));
    out.resize(static_cast<std::size_t>(WriteJsonString(out.data() + start, cell) - out.data()));
}

void AppendJsonPath(std::string& out, std::string_view path) { AppendJsonUtf8(out, path); }

void AppendJsonUtf8(std::string& out, std::string_view text) {
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else if (c >= 0x80) {
            // UTF-8 as it stands; a byte outside a well-formed sequence as its
            // Latin-1 character, so that the output is UTF-8 whatever it is given.
            uint32_t code = 0;
            const std::size_t length = Utf8Sequence(text, i, code);
            if (length == 0) {
                AppendCodePoint(out, c);
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        } else {
            out.push_back(static_cast<char>(c));
        }
        ++i;
    }
    out.push_back('"');
}

void AppendJsonNumber(std::string& out, uint64_t n) { out += UnsignedChars(n).View(); }

void AppendJsonNumber(std::string& out, const std::optional<uint64_t>& n) {
    if (n) AppendJsonNumber(out, *n);
    else out += "null";
}

void AppendJsonBase64(std::string& out, std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    out.push_back('"');
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (uint32_t(uint8_t(bytes[i + 1])) << 8) | uint8_t(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(v >> shift) & 0x3F]);
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const uint32_t v = (uint32_t(uint8_t(bytes[i])) << 16) | (two ? uint32_t(uint8_t(bytes[i + 1])) << 8 : 0);
        out.push_back(kAlphabet[(v >> 18) & 0x3F]);
        out.push_back(kAlphabet[(v >> 12) & 0x3F]);
        out.push_back(two ? kAlphabet[(v >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    out.push_back('"');
}

void AppendJsonFileName(std::string& out, std::string_view path) {
    out += "\"file\": ";
    AppendJsonPath(out, path);
    if (IsWellFormedUtf8(path)) return;
    out += ", \"fileBytes\": ";
    AppendJsonBase64(out, path);
}

void AppendJsonCell(std::string& out, const ListingRow& row, int column) {
    if (column == 0) return AppendJsonString(out, row.Caption());
    const std::string_view cell = row.SubItemOrEmpty(column - 1);
    if (column - 1 != kValue) return AppendJsonString(out, cell);
    if (row.ValueIsPath()) AppendJsonPath(out, cell);
    else AppendJsonString(out, cell);
    if (row.ValueCut()) out.insert(out.size() - 1, kCutMark);
}

}  // namespace brellix::cli
