#pragma once
// Small helpers for writing TIFF bytes by hand in tests.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/TiffBuilder.h"

namespace brellix::testing {

using Bytes = std::vector<uint8_t>;

// An 8-byte header of the given byte order pointing at firstIfd.
inline Bytes Header(bool bigEndian, uint32_t firstIfd) {
    Bytes b(8);
    b[0] = b[1] = bigEndian ? 'M' : 'I';
    build::Store16(b, 2, 42, bigEndian);
    build::Store32(b, 4, firstIfd, bigEndian);
    return b;
}

// Writes an IFD at `at`: entry count, the given 12-byte entries, next offset.
struct RawEntryBytes {
    uint16_t tag, type;
    uint32_t count, value;  // value: the field as a number in the file's order
};
inline void PutIfd(Bytes& b, std::size_t at, std::initializer_list<RawEntryBytes> entries, uint32_t next,
                   bool bigEndian = false) {
    build::Store16(b, at, static_cast<uint32_t>(entries.size()), bigEndian);
    std::size_t p = at + 2;
    for (const auto& e : entries) {
        build::Store16(b, p, e.tag, bigEndian);
        build::Store16(b, p + 2, e.type, bigEndian);
        build::Store32(b, p + 4, e.count, bigEndian);
        build::Store32(b, p + 8, e.value, bigEndian);
        p += 12;
    }
    build::Store32(b, p, next, bigEndian);
}

// BigTIFF: a 16-byte header, and IFDs of 8-byte counts, 20-byte entries and 8-byte offsets.
inline void Store64(Bytes& b, std::size_t at, uint64_t v, bool bigEndian) {
    if (b.size() < at + 8) b.resize(at + 8);
    for (int i = 0; i < 8; ++i) b[at + (bigEndian ? 7 - i : i)] = static_cast<uint8_t>(v >> (8 * i));
}
inline Bytes BigHeader(bool bigEndian, uint64_t firstIfd) {
    Bytes b(16);
    b[0] = b[1] = bigEndian ? 'M' : 'I';
    build::Store16(b, 2, 43, bigEndian);
    build::Store16(b, 4, 8, bigEndian);
    build::Store16(b, 6, 0, bigEndian);
    Store64(b, 8, firstIfd, bigEndian);
    return b;
}
struct BigEntryBytes {
    uint16_t tag, type;
    uint64_t count, value;  // value: the 8-byte field as a number in the file's order
};
inline void PutBigIfd(Bytes& b, std::size_t at, std::initializer_list<BigEntryBytes> entries, uint64_t next,
                      bool bigEndian = false) {
    Store64(b, at, entries.size(), bigEndian);
    std::size_t p = at + 8;
    for (const auto& e : entries) {
        build::Store16(b, p, e.tag, bigEndian);
        build::Store16(b, p + 2, e.type, bigEndian);
        Store64(b, p + 4, e.count, bigEndian);
        Store64(b, p + 12, e.value, bigEndian);
        p += 20;
    }
    Store64(b, p, next, bigEndian);
}

inline void PutText(Bytes& b, std::size_t at, const std::string& text) {
    if (b.size() < at + text.size()) b.resize(at + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) b[at + i] = static_cast<uint8_t>(text[i]);
}

}  // namespace brellix::testing
