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

}  // namespace brellix
