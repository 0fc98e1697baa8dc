#pragma once
// The two layouts a TIFF file can have: classic TIFF (version 42, 4-byte
// offsets, 12-byte entries) and BigTIFF (version 43, 8-byte offsets, 8-byte
// counts and value fields, 20-byte entries), and the header that names them.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace brellix {

enum class TiffFormat : uint8_t { Classic, Big };

struct TiffLayout {
    TiffFormat format = TiffFormat::Classic;
    bool bigEndian = false;

    bool IsBig() const { return format == TiffFormat::Big; }
    // The header; the first IFD offset is its last field.
    uint32_t HeaderSize() const { return IsBig() ? 16 : 8; }
    // An IFD's entry count field, an entry, and a next-IFD offset (also the
    // size of an entry's value field).
    uint32_t CountSize() const { return IsBig() ? 8 : 2; }
    uint32_t EntrySize() const { return IsBig() ? 20 : 12; }
    uint32_t OffsetSize() const { return IsBig() ? 8 : 4; }

    // Reads a count or an offset field in the file's byte order.
    uint64_t ReadCount(const uint8_t* p) const;
    uint64_t ReadOffset(const uint8_t* p) const;

    // Position of entry `index` (from 0) of the IFD at `ifd`, and of its
    // next-IFD field; both saturate instead of wrapping.
    uint64_t EntryPosition(uint64_t ifd, uint64_t index) const;
    uint64_t NextFieldPosition(uint64_t ifd, uint64_t entries) const;
};

inline bool operator==(const TiffLayout& a, const TiffLayout& b) {
    return a.format == b.format && a.bigEndian == b.bigEndian;
}

// What the first bytes of a file say (see ReadHeader).
struct TiffHeader {
    TiffLayout layout;
    uint64_t firstIfd = 0;
};

// Texts naming the format.
const char* FormatName(TiffFormat format);

}  // namespace brellix
