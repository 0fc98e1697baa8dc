#include "tiff/listing/DisplayText.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "tiff/listing/ListingView.h"

namespace brellix {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, unsigned char byte) {
    const char escaped[4] = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    out.append(escaped, 4);
}

// Walks a path: calls emit(code, bytes) for each character, where a byte
// outside a well-formed sequence is the Latin-1 character of its code.
template <typename Emit>
void DecodePath(std::string_view path, Emit&& emit) {
    std::size_t i = 0;
    while (i < path.size()) {
        uint32_t code = 0;
        std::size_t length = Utf8Sequence(path, i, code);
        if (length == 0) {
            code = static_cast<unsigned char>(path[i]);
            length = 1;
        }
        emit(code, path.substr(i, length));
        i += length;
    }
}

}  // namespace

std::vector<std::size_t> Utf8CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    starts.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}

std::string PathUtf8(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    DecodePath(path, [&](uint32_t code, std::string_view) { AppendCodePoint(out, code); });
    return out;
}

char* WriteCellDisplay(char* out, std::string_view cell, std::size_t& width) {
    width = cell.size();
    // Printable ASCII, the common case, stands as it is: eight bytes at a time.
    std::size_t plain = 0;
    for (uint64_t word; plain + 8 <= cell.size(); plain += 8) {
        std::memcpy(&word, cell.data() + plain, 8);
        if (!AllPlain(word)) break;
        std::memcpy(out + plain, &word, 8);
    }
    out += plain;
    cell.remove_prefix(plain);
    for (unsigned char c : cell) {
        if (c - 0x20u < 0x5Fu) {  // printable ASCII, the common case, stands as it is
            *out++ = static_cast<char>(c);
        } else if (IsControlCode(c)) {
            *out++ = '\\';
            *out++ = 'x';
            *out++ = kHexDigits[c >> 4];
            *out++ = kHexDigits[c & 0xF];
            width += 3;
        } else {  // a Latin-1 letter or sign in UTF-8
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::size_t AppendCellDisplay(std::string& out, std::string_view cell) {
    const std::size_t start = out.size();
    out.resize(start + CellDisplayBound(cell.size()));
    std::size_t width;
    const char* end = WriteCellDisplay(out.data() + start, cell, width);
    out.resize(static_cast<std::size_t>(end - out.data()));
    return width;
}

std::size_t AppendPathDisplay(std::string& out, std::string_view path) {
    std::size_t width = 0;
    DecodePath(path, [&](uint32_t code, std::string_view bytes) {
        ++width;
        if (!IsControlCode(code)) {
            AppendCodePoint(out, code);
            return;
        }
        // A control character shows each byte it was written with.
        for (unsigned char b : bytes) AppendEscaped(out, b);
        width += 4 * bytes.size() - 1;
    });
    return width;
}

std::size_t AppendRowCellDisplay(std::string& out, const ListingRow& row, int column) {
    if (column == 0) return AppendCellDisplay(out, row.Caption());
    const int subItem = column - 1;
    const std::string_view cell = row.SubItemOrEmpty(subItem);
    if (subItem != kValue) return AppendCellDisplay(out, cell);
    std::size_t width = row.ValueIsPath() ? AppendPathDisplay(out, cell) : AppendCellDisplay(out, cell);
    if (row.ValueCut()) {
        out.append(kCutMark);
        ++width;
    }
    return width;
}

std::size_t RowCellWidth(const ListingRow& row, int column) {
    const std::string_view cell = column == 0 ? row.Caption() : row.SubItemOrEmpty(column - 1);
    const bool value = column - 1 == kValue;
    if (value && row.ValueIsPath()) {
        std::string ignored;
        return AppendPathDisplay(ignored, cell) + (row.ValueCut() ? 1 : 0);
    }
    return CellDisplayWidth(cell) + (value && row.ValueCut() ? 1 : 0);
}

std::string RowCellDisplay(const ListingRow& row, int column) {
    std::string out;
    AppendRowCellDisplay(out, row, column);
    return out;
}

}  // namespace brellix
