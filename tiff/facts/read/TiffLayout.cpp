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

const char* FormatName(TiffFormat format) { return format == TiffFormat::Big ? "BigTIFF" : "TIFF"; }

}  // namespace brellix
