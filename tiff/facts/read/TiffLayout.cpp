#include "tiff/facts/read/TiffLayout.h"

#include <limits>

#include "tiff/facts/read/ByteOrder.h"

namespace brellix {
namespace {

constexpr uint64_t kNoPosition = std::numeric_limits<uint64_t>::max();

// a + b * c, or kNoPosition when it does not fit 64 bits.
uint64_t SaturatingPosition(uint64_t a, uint64_t b, uint64_t c) {
    if (c != 0 && b > (kNoPosition - a) / c) return kNoPosition;
    return a + b * c;
}

}  // namespace

uint64_t TiffLayout::ReadCount(const uint8_t* p) const { return IsBig() ? Read64(p, bigEndian) : Read16(p, bigEndian); }

uint64_t TiffLayout::ReadOffset(const uint8_t* p) const { return IsBig() ? Read64(p, bigEndian) : Read32(p, bigEndian); }

uint64_t TiffLayout::EntryPosition(uint64_t ifd, uint64_t index) const {
    const uint64_t first = SaturatingPosition(ifd, 1, CountSize());
    return SaturatingPosition(first, index, EntrySize());
}

uint64_t TiffLayout::NextFieldPosition(uint64_t ifd, uint64_t entries) const { return EntryPosition(ifd, entries); }

std::optional<TiffLayout> ReadTiffMark(const uint8_t* bytes, std::size_t size) {
    if (size < 4) return std::nullopt;
    TiffLayout layout;
    if (bytes[0] == 'I' && bytes[1] == 'I') layout.bigEndian = false;
    else if (bytes[0] == 'M' && bytes[1] == 'M') layout.bigEndian = true;
    else return std::nullopt;
    const uint16_t version = Read16(bytes + 2, layout.bigEndian);
    if (version == 42) return layout;
    if (version != 43 || size < 16) return std::nullopt;
    // BigTIFF: the offset size (always 8) and a reserved 0.
    if (Read16(bytes + 4, layout.bigEndian) != 8 || Read16(bytes + 6, layout.bigEndian) != 0) return std::nullopt;
    layout.format = TiffFormat::Big;
    return layout;
}

std::optional<TiffHeader> ReadTiffHeader(const uint8_t* bytes, std::size_t size) {
    const auto layout = ReadTiffMark(bytes, size);
    if (!layout || size < layout->HeaderSize()) return std::nullopt;
    return TiffHeader{*layout, layout->ReadOffset(bytes + layout->HeaderSize() - layout->OffsetSize())};
}

const char* FormatName(TiffFormat format) { return format == TiffFormat::Big ? "BigTIFF" : "TIFF"; }

}  // namespace brellix
