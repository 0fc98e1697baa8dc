#include "tiff/facts/EntryValue.h"

#include <algorithm>

#include "tiff/facts/ByteOrder.h"
#include "tiff/facts/FieldType.h"

namespace brellix {

uint32_t FieldTypeSize(uint16_t fieldType) {
    switch (fieldType) {
        case kTypeByte: case kTypeAscii: case kTypeSByte: case kTypeUndefined: return 1;
        case kTypeShort: case kTypeSShort: return 2;
        case kTypeLong: case kTypeSLong: case kTypeFloat: case kTypeIfd: return 4;
        case kTypeRational: case kTypeSRational: case kTypeDouble: case kTypeLong8: case kTypeSLong8: case kTypeIfd8: return 8;
        default: return 0;
    }
}

uint32_t DecodedValueSize(uint16_t fieldType, const TiffLayout& layout) {
    if (!layout.IsBig() && fieldType > kTypeIfd) return 0;
    return FieldTypeSize(fieldType);
}

uint32_t ListedValueSize(uint16_t fieldType, const TiffLayout& layout) {
    const uint32_t size = DecodedValueSize(fieldType, layout);
    return size == 0 ? 4 : size;
}

bool ValueFitsInEntry(const TiffEntry& entry, const TiffLayout& layout) {
    const uint64_t size = ListedValueSize(entry.FieldType, layout);
    return entry.Count <= entry.FieldSize / size;
}

uint64_t InlineValueNumber(const TiffEntry& entry, const TiffLayout& layout) {
    if (entry.Count == 0) return entry.ValueOffset;
    auto field = entry.ValueField;
    const uint32_t size = ListedValueSize(entry.FieldType, layout);
    if (layout.bigEndian && size > 1) {
        // Reverse each value's bytes in place; bytes after the last value stay as stored.
        const uint64_t values = std::min<uint64_t>(entry.Count, entry.FieldSize / size);
        for (uint64_t v = 0; v < values; ++v) std::reverse(field.begin() + v * size, field.begin() + (v + 1) * size);
    }
    return entry.FieldSize == 8 ? Read64(field.data(), false) : Read32(field.data(), false);
}

}  // namespace brellix
