#include "tiff/decode/DirectoryEntry.h"

#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/IfdReader.h"

namespace brellix::decode {

std::optional<FoundEntry> FindEntry(ByteSource& file, uint64_t ifd, uint16_t tag) {
    uint8_t head[16] = {};
    const auto header = ReadTiffHeader(head, file.ReadAt(0, head, sizeof head));
    if (!header) return std::nullopt;
    std::optional<FoundEntry> found;
    IfdReader(file, header->layout, ifd).ForEach([&](const TiffEntry& entry, uint64_t position, uint64_t) {
        if (found || entry.Tag != tag) return;
        const auto outside = OutsideValueSpan(entry, header->layout);
        // The value field follows the tag, the type and the count.
        found = FoundEntry{entry, position, outside ? outside->start : position + 4 + entry.FieldSize,
                           DecodedValueSize(entry.FieldType, header->layout)};
    });
    return found;
}

}  // namespace brellix::decode
