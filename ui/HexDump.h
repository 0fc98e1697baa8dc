#pragma once
// Bytes as a hex dump, sixteen a line: the position, the bytes in
// hexadecimal and their characters. The entry window and the bytes dock
// show their lines alike.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brellix::ui {

// The line of the `n` (at most 16) bytes at `position`: the position right-aligned
// in 12 characters (hexadecimal without prefix when `hexPosition`), each byte
// in two hexadecimal digits (blanks past `n`), then their characters, a dot
// for any that is not printable ASCII.
QString HexDumpLine(uint64_t position, bool hexPosition, const uint8_t* bytes, std::size_t n);

// The lines of `bytes`, the first at `position`, joined by newlines.
QString HexDumpText(const std::vector<uint8_t>& bytes, uint64_t position, bool hex);

}  // namespace brellix::ui
