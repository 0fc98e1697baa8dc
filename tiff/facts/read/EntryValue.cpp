#include "tiff/facts/read/EntryValue.h"

#include <algorithm>

#include "tiff/facts/read/ByteOrder.h"
#include "tiff/facts/read/FieldType.h"

namespace brellix {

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
