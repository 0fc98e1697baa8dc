#include "tiff/facts/map/ByteOwner.h"

#include <algorithm>

namespace brellix {
namespace {

// Which claim on a byte wins: the directory's own bytes, then a value, then image data.
int Rank(RangeKind kind) {
    switch (kind) {
        case RangeKind::Ifd: return 0;
        case RangeKind::Value: return 1;
        case RangeKind::Strip:
        case RangeKind::Tile:
        case RangeKind::Jpeg: return 2;
        default: return 3;
    }
}

}  // namespace

std::optional<ByteOwner> OwnerOfByte(const FileStructure& structure, uint64_t offset) {
    const TiffLayout& layout = structure.header.layout;
    const std::vector<ByteRange>& ranges = structure.ranges;
    // The claims that hold the byte; ranges are sorted by start, so only those before it can.
    const ByteRange* best = nullptr;
    const auto end = std::upper_bound(ranges.begin(), ranges.end(), offset,
                                      [](uint64_t at, const ByteRange& r) { return at < r.start; });
    for (auto r = ranges.begin(); r != end; ++r) {
        if (offset >= r->end || r->directory < 0 || Rank(r->kind) > 2) continue;
        if (!best || Rank(r->kind) < Rank(best->kind)) best = &*r;
    }
    if (!best) return std::nullopt;
    ByteOwner owner{static_cast<std::size_t>(best->directory), std::nullopt};
    if (best->kind == RangeKind::Ifd) {
        // An entry's bytes, or the count and next offset, which are the directory's own.
        const DirectoryFacts& d = structure.directories[owner.directory];
        const uint64_t first = layout.EntryPosition(d.offset, 0);
        if (offset >= first && (offset - first) / layout.EntrySize() < d.availableCount)
            owner.entryPosition = first + (offset - first) / layout.EntrySize() * layout.EntrySize();
    } else {
        owner.entryPosition = best->entry;
    }
    return owner;
}

}  // namespace brellix
