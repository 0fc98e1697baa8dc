#include "tiff/listing/TagRow.h"

#include <cstring>

#include "tiff/facts/read/ByteOrder.h"

namespace brellix {

std::optional<std::string_view> ReadValueBytes(const TagRowSource& source, uint64_t offset, uint64_t length,
                                               uint64_t maxBytes) {
    if (length == 0 || offset > source.fileSize || length > source.fileSize - offset) return std::nullopt;
    const std::size_t n = static_cast<std::size_t>(length < maxBytes ? length : maxBytes);
    if (const uint8_t* held = source.file.Peek(offset, n)) return std::string_view(reinterpret_cast<const char*>(held), n);
    source.scratch.resize(n);
    if (source.file.ReadAt(offset, source.scratch.data(), n) != n) return std::nullopt;
    return std::string_view(source.scratch);
}

std::optional<uint64_t> RationalQuotient(const TagRowSource& source, const TiffEntry& entry) {
    const TiffLayout& layout = source.layout;
    uint8_t raw[8];
    if (ValueFitsInEntry(entry, layout) && entry.Count > 0) {
        std::memcpy(raw, entry.ValueField.data(), sizeof raw);  // a BigTIFF field holds one rational
    } else {
        const uint64_t offset = entry.ValueOffset;
        if (offset > source.fileSize || source.fileSize - offset < 8) return std::nullopt;
        if (source.file.ReadAt(offset, raw, sizeof raw) != sizeof raw) return std::nullopt;
    }
    // RATIONAL is two unsigned 32-bit numbers.
    const uint64_t numerator = Read32(raw, layout.bigEndian), denominator = Read32(raw + 4, layout.bigEndian);
    if (denominator == 0) return 0;
    uint64_t q = numerator / denominator;
    const uint64_t r = numerator % denominator;
    if (2 * r > denominator || (2 * r == denominator && q % 2 != 0)) ++q;
    return q;
}

}  // namespace brellix
