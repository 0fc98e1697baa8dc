#include "cli/CellText.h"

#include <cstdio>
#include <cstdint>
#include <cstring>

namespace brellix::cli {

void AppendLatin1AsUtf8(std::string& out, std::string_view cell) {
    for (unsigned char c : cell) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
}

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

bool IsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t extra;
        uint32_t code;
        if (c < 0x80) { ++i; continue; }
        if (c >= 0xC2 && c <= 0xDF) extra = 1, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3, code = c & 0x07;
        else return false;
        if (i + extra >= bytes.size()) return false;  // cut short
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(bytes[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            code = (code << 6) | (d & 0x3F);
        }
        // No overlong forms, no surrogates, nothing beyond U+10FFFF.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

void AppendJsonPath(std::string& out, std::string_view path) {
    if (!IsUtf8(path)) {
        AppendJsonString(out, path);
        return;
    }
    out.push_back('"');
    for (unsigned char c : path) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));  // UTF-8 as it stands
        }
    }
    out.push_back('"');
}

std::string DisplayText(std::string_view cell, std::size_t& width) {
    std::string out;
    out.reserve(cell.size());
    width = 0;
    for (unsigned char c : cell) {
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
            width += 4;
        } else {
            AppendLatin1AsUtf8(out, std::string_view(reinterpret_cast<const char*>(&c), 1));
            width += 1;
        }
    }
    return out;
}

}  // namespace brellix::cli
