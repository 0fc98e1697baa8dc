#pragma once
// An IFD entry: its fields, decoded from the file's bytes in one place.

#include <array>
#include <cstdint>

#include "tiff/facts/TiffLayout.h"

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

// Turns the number fields of an entry read little-endian from a big-endian
// file into host order.
void SwapEntry(TiffEntry& entry);

// The entry whose bytes (layout.EntrySize() of them) start at raw.
TiffEntry DecodeEntry(const uint8_t* raw, const TiffLayout& layout);

}  // namespace brellix
