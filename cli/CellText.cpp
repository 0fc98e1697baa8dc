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

void AppendJsonPath(std::string& out, std::string_view path) {
    const std::string text = PathUtf8(path);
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

void AppendJsonCell(std::string& out, const ListingRow& row, int column) {
    if (column == 0) return AppendJsonString(out, row.Caption());
    const std::string_view cell = row.SubItemOrEmpty(column - 1);
    if (column - 1 != kValue) return AppendJsonString(out, cell);
    if (row.ValueIsPath()) AppendJsonPath(out, cell);
    else AppendJsonString(out, cell);
    if (row.ValueCut()) out.insert(out.size() - 1, kCutMark);
}

}  // namespace brellix::cli
