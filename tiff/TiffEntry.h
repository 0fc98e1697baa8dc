#pragma once
// The 12-byte IFD entry: its fields, read from the file's bytes.

#include <array>
#include <cstdint>
#include <cstring>

#include "tiff/ByteSwap.h"

namespace brellix {

inline constexpr std::size_t kEntrySize = 12;

// One IFD entry in host order.
struct TiffEntry {
    uint16_t Tag = 0;
    uint16_t FieldType = 0;
    uint32_t Count = 0;
    // The 4-byte value field taken as one 32-bit number in the file's byte order.
    uint32_t ValueOffset = 0;
    // The value field's bytes as they stand in the file.
    std::array<uint8_t, 4> ValueField{};
};

// The entry's fields read little-endian, as a little-endian file stores them.
inline TiffEntry EntryFromBytes(const uint8_t (&raw)[kEntrySize]) {
    TiffEntry e;
    e.Tag = Le16(raw);
    e.FieldType = Le16(raw + 2);
    e.Count = Le32(raw + 4);
    e.ValueOffset = Le32(raw + 8);
    std::memcpy(e.ValueField.data(), raw + 8, 4);
    return e;
}

// Turns the four number fields of a big-endian entry into host order.
inline void SwapEntryFields(TiffEntry& e) {
    e.Tag = Swap16(e.Tag);
    e.FieldType = Swap16(e.FieldType);
    e.Count = Swap32(e.Count);
    e.ValueOffset = Swap32(e.ValueOffset);
}

// The entry as the file of the given byte order means it.
inline TiffEntry DecodeEntry(const uint8_t (&raw)[kEntrySize], bool bigEndian) {
    TiffEntry e = EntryFromBytes(raw);
    if (bigEndian) SwapEntryFields(e);
    return e;
}

}  // namespace brellix
