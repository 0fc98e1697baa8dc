#pragma once
// How the bytes of a listing are shown to a person: as UTF-8 text in which
// every control character is written out as "\xNN", so that a tab, a line
// feed, a NUL and a terminal's escape codes stay visible and harmless. The
// window, the table of brellix-dump and the printed report all use it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tiff/facts/read/Utf8.h"
#include "tiff/listing/ListingRow.h"

namespace brellix {

// Shown after a value of which only the first part is listed: "…".
inline constexpr std::string_view kCutMark = "\xE2\x80\xA6";

// The codes shown as "\xNN": C0 controls, DEL and C1 controls (0x80 to 0x9F).
constexpr bool IsControlCode(uint32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// Where each character of a UTF-8 text begins: every byte that does not
// continue a sequence.
std::vector<std::size_t> Utf8CharacterStarts(std::string_view text);

// A path as the system names files (UTF-8); a byte that does not belong to a
// well-formed UTF-8 sequence stands for the Latin-1 character of its code.
std::string PathUtf8(std::string_view path);

// Appends the single-byte cell text as the Latin-1 characters of its codes,
// UTF-8 encoded, with C0 controls, DEL and C1 controls (0x80 to 0x9F) as
// "\xNN". Returns the number of characters appended.
std::size_t AppendCellDisplay(std::string& out, std::string_view cell);

// The most bytes the display form of a cell of `bytes` bytes takes: four a
// byte (a control byte as \xNN), and the cut mark.
inline std::size_t CellDisplayBound(std::size_t bytes) { return 4 * bytes + kCutMark.size(); }

// Writes what AppendCellDisplay appends at `out`, which has room for
// CellDisplayBound(cell.size()) bytes; returns the end of what was written and
// its number of characters through `width`.
char* WriteCellDisplay(char* out, std::string_view cell, std::size_t& width);

// Appends a path decoded as PathUtf8 does, with control characters as "\xNN".
// Returns the number of characters appended.
std::size_t AppendPathDisplay(std::string& out, std::string_view path);

// Appends column `column` of a row (0: the caption, c: sub-item c - 1) as it
// is shown: a path row's value as a path, a cut value followed by kCutMark.
// Returns the number of characters appended.
std::size_t AppendRowCellDisplay(std::string& out, const ListingRow& row, int column);

// The same as a new text.
std::string RowCellDisplay(const ListingRow& row, int column);

// True when none of the eight bytes of `word` is a control byte or above ASCII,
// so that they all stand as they are.
inline bool AllPlain(uint64_t word) {
    return (((word - 0x2020202020202020ull) | (word + 0x0101010101010101ull) | word) & 0x8080808080808080ull) == 0;
}

// The number of characters AppendCellDisplay would append, without making the text.
inline std::size_t CellDisplayWidth(std::string_view cell) {
    std::size_t i = 0;
    for (uint64_t word; i + 8 <= cell.size(); i += 8) {  // eight plain bytes at a time
        std::memcpy(&word, cell.data() + i, 8);
        if (!AllPlain(word)) break;
    }
    std::size_t width = cell.size();
    for (; i < cell.size(); ++i) {
        if (IsControlCode(static_cast<unsigned char>(cell[i]))) width += 3;  // shown as \xNN
    }
    return width;
}

// The number of characters AppendRowCellDisplay would append, without making the text.
std::size_t RowCellWidth(const ListingRow& row, int column);

}  // namespace brellix
