#include "tiff/facts/TiffEntry.h"

#include <cstring>

#include "tiff/facts/ByteOrder.h"

namespace brellix {

void SwapEntry(TiffEntry& entry) {
    entry.Tag = Swap16(entry.Tag);
    entry.FieldType = Swap16(entry.FieldType);
    if (entry.FieldSize == 8) {
        entry.Count = Swap64(entry.Count);
        entry.ValueOffset = Swap64(entry.ValueOffset);
    } else {
        entry.Count = Swap32(static_cast<uint32_t>(entry.Count));
        entry.ValueOffset = Swap32(static_cast<uint32_t>(entry.ValueOffset));
    }
}

TiffEntry DecodeEntry(const uint8_t* raw, const TiffLayout& layout) {
    TiffEntry e;
    e.FieldSize = static_cast<uint8_t>(layout.OffsetSize());
    const uint8_t* count = raw + 4;
    const uint8_t* field = raw + 4 + e.FieldSize;
    e.Tag = Read16(raw, false);
    e.FieldType = Read16(raw + 2, false);
    e.Count = e.FieldSize == 8 ? Read64(count, false) : Read32(count, false);
    e.ValueOffset = e.FieldSize == 8 ? Read64(field, false) : Read32(field, false);
    std::memcpy(e.ValueField.data(), field, e.FieldSize);
    if (layout.bigEndian) SwapEntry(e);
    return e;
}

}  // namespace brellix
