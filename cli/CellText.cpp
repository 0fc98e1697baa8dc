#include "cli/CellText.h"

#include <array>
#include <cstdio>
#include <cstdint>
#include <cstring>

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

std::size_t PlainRun(const char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n && kPlainJson[static_cast<unsigned char>(p[i])]) ++i;
    return i;
}

void AppendEscapedByte(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                const char escaped[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(escaped, 6);
            } else {  // Latin-1 as UTF-8
                out.push_back(static_cast<char>(0xC0 | (c >> 6)));
                out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
            }
    }
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view cell) {
    out.push_back('"');
    const char* p = cell.data();
    std::size_t left = cell.size();
    while (left > 0) {
        const std::size_t plain = PlainRun(p, left);
        out.append(p, plain);
        p += plain;
        left -= plain;
        if (left == 0) break;
        AppendEscapedByte(out, static_cast<unsigned char>(*p));
        ++p;
        --left;
    }
    out.push_back('"');
}

void AppendJsonPath(std::string& out, std::string_view path) { AppendJsonUtf8(out, PathUtf8(path)); }

void AppendJsonUtf8(std::string& out, std::string_view text) {
    out.push_back('"');
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));  // UTF-8 as it stands
        }
    }
    out.push_back('"');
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
