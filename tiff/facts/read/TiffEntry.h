#pragma once
// An IFD entry: its fields, decoded from the file's bytes in one place.

#include <array>
#include <cstdint>
#include <cstring>

#include "tiff/facts/read/ByteOrder.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

// One IFD entry in host order.
struct TiffEntry {
    uint16_t Tag = 0;
    uint16_t FieldType = 0;
    uint64_t Count = 0;        // 32 bits in classic TIFF, 64 in BigTIFF
    // The value field (4 or 8 bytes) taken as one number in the file's byte order.
    uint64_t ValueOffset = 0;
    // The value field's bytes as they stand in the file; FieldSize of them are used.
    std::array<uint8_t, 8> ValueField{};
    uint8_t FieldSize = 4;
};

// An entry as a listing read it: its fields and the position of its first byte.
struct ListedEntry {
    TiffEntry entry;
    uint64_t position = 0;
};

// The entry whose bytes (layout.EntrySize() of them) start at raw.
inline TiffEntry DecodeEntry(const uint8_t* raw, const TiffLayout& layout) {
    TiffEntry e;
    const bool big = layout.IsBig(), order = layout.bigEndian;
    e.FieldSize = big ? 8 : 4;
    e.Tag = Read16(raw, order);
    e.FieldType = Read16(raw + 2, order);
    e.Count = big ? Read64(raw + 4, order) : Read32(raw + 4, order);
    const uint8_t* field = raw + 4 + e.FieldSize;
    e.ValueOffset = big ? Read64(field, order) : Read32(field, order);
    if (big) std::memcpy(e.ValueField.data(), field, 8);
    else std::memcpy(e.ValueField.data(), field, 4);
    return e;
}

// The tag number of the entry whose bytes start at raw.
inline uint16_t EntryTag(const uint8_t* raw, const TiffLayout& layout) { return Read16(raw, layout.bigEndian); }

}  // namespace brellix
