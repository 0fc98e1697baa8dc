#include "tiff/decode/DirectoryEntry.h"

#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/read/IfdReader.h"

namespace brellix::decode {

std::optional<FoundEntry> FindEntry(ByteSource& file, uint64_t ifd, uint16_t tag) {
    const HeaderReading header = ReadHeader(file);
    if (!header.layout) return std::nullopt;
    const TiffLayout& layout = *header.layout;
    std::optional<FoundEntry> found;
    IfdReader(file, layout, ifd).ForEach([&](const TiffEntry& entry, uint64_t position, uint64_t) {
        if (found || entry.Tag != tag) return;
        const auto outside = OutsideValueSpan(entry, layout);
        // The value field follows the tag, the type and the count.
        found = FoundEntry{entry, position, outside ? outside->start : position + 4 + entry.FieldSize,
                           DecodedValueSize(entry.FieldType, layout)};
    });
    return found;
}

}  // namespace brellix::decode
