#include "cli/CellText.h"

#include <cstdio>
#include <cstdint>
#include <cstring>

#include "tiff/DisplayText.h"
#include "tiff/ListingView.h"

namespace brellix::cli {

namespace {

bool IsPlainJson(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

}  // namespace

void AppendJsonString(std::string& out, std::string_view cell) {
    std::size_t plain = 0;
    while (plain < cell.size() && IsPlainJson(static_cast<unsigned char>(cell[plain]))) ++plain;
    if (plain == cell.size()) {  // the common case: nothing to escape
        const std::size_t start = out.size();
        out.resize(start + cell.size() + 2);
        char* p = out.data() + start;
        *p = '"';
        std::memcpy(p + 1, cell.data(), cell.size());
        p[cell.size() + 1] = '"';
        return;
    }
    // Room for the worst case (six characters a byte), written through a pointer
    // and then cut to what was used: far cheaper than growing the text a byte at a time.
    const std::size_t start = out.size();
    out.resize(start + 6 * cell.size() + 2);
    char* p = out.data() + start;
    *p++ = '"';
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : cell) {
        if (IsPlainJson(c)) {
            *p++ = static_cast<char>(c);
            continue;
        }
        switch (c) {
            case '"': *p++ = '\\'; *p++ = '"'; break;
            case '\\': *p++ = '\\'; *p++ = '\\'; break;
            case '\b': *p++ = '\\'; *p++ = 'b'; break;
            case '\f': *p++ = '\\'; *p++ = 'f'; break;
            case '\n': *p++ = '\\'; *p++ = 'n'; break;
            case '\r': *p++ = '\\'; *p++ = 'r'; break;
            case '\t': *p++ = '\\'; *p++ = 't'; break;
            default:
                if (c < 0x20) {
                    for (char h : {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]}) *p++ = h;
                } else {  // Latin-1 as UTF-8
                    *p++ = static_cast<char>(0xC0 | (c >> 6));
                    *p++ = static_cast<char>(0x80 | (c & 0x3F));
                }
        }
    }
    *p++ = '"';
    out.resize(static_cast<std::size_t>(p - out.data()));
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
