#pragma once
// Where an entry's values live and what number its value field stands for.

#include <cstdint>
#include <optional>

#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/TiffEntry.h"

namespace brellix {

// The size of one value of the type in the layout's files, or 0 for a code the
// layout does not define (classic TIFF defines 1 to 13, BigTIFF 16 to 18 as well).
inline uint32_t DecodedValueSize(uint16_t fieldType, const TiffLayout& layout) {
    if (!layout.IsBig() && fieldType > kTypeIfd) return 0;
    return FieldTypeSize(fieldType);
}

// Bytes one value takes as the listing counts it: the type's size, and 4 for
// codes the layout does not define (classic TIFF defines codes 1 to 13).
inline uint32_t ListedValueSize(uint16_t fieldType, const TiffLayout& layout) {
    const uint32_t size = DecodedValueSize(fieldType, layout);
    return size == 0 ? 4 : size;
}

// True when the entry's values fit in its value field, so that the field
// holds the values themselves rather than their offset.
inline bool ValueFitsInEntry(const TiffEntry& entry, const TiffLayout& layout) {
    const uint64_t size = ListedValueSize(entry.FieldType, layout);
    return entry.Count <= entry.FieldSize / size;
}

// Where an entry's values begin: its value field (after the tag, the type and
// the count) when they fit there, else the offset the field holds.
inline uint64_t ValuePosition(const TiffEntry& entry, uint64_t entryPosition, const TiffLayout& layout) {
    return ValueFitsInEntry(entry, layout) ? entryPosition + 4 + entry.FieldSize : entry.ValueOffset;
}

// The bytes an entry's values take in the file outside the entry.
struct ValueSpan {
    uint64_t start = 0;   // the entry's value offset
    uint64_t length = 0;  // Count values of the type's size; UINT64_MAX when that does not fit 64 bits
};

// Where the entry's values lie outside it; nothing when they fit in its value
// field or the layout does not define its type.
inline std::optional<ValueSpan> OutsideValueSpan(const TiffEntry& entry, const TiffLayout& layout) {
    const uint64_t size = DecodedValueSize(entry.FieldType, layout);
    if (size == 0 || ValueFitsInEntry(entry, layout)) return std::nullopt;
    return ValueSpan{entry.ValueOffset, entry.Count > UINT64_MAX / size ? UINT64_MAX : entry.Count * size};
}

// The number the value field of a fitting entry stands for: each value decoded
// in the file's byte order, composed as a little-endian reading of the field
// would compose it, so that a file and its byte-swapped twin give the same
// number. With no values (count 0) it is the field read as one number in the
// file's order.
uint64_t InlineValueNumber(const TiffEntry& entry, const TiffLayout& layout);

}  // namespace brellix
