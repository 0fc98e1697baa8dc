#include "tiff/facts/map/ByteOwner.h"

#include <algorithm>

#include "tiff/facts/read/IfdReader.h"

namespace brellix {
namespace {

std::optional<std::size_t> DirectoryAt(const FileStructure& s, uint64_t ifd) {
    for (std::size_t i = 0; i < s.directories.size(); ++i)
        if (s.directories[i].offset == ifd) return i;
    return std::nullopt;
}

// The position of the directory's first entry with `tag`.
std::optional<uint64_t> EntryWithTag(ByteSource& file, const TiffLayout& layout, uint64_t ifd, uint16_t tag) {
    std::optional<uint64_t> found;
    IfdReader reader(file, layout, ifd);
    reader.ForEach([&](const TiffEntry& entry, uint64_t position, uint64_t) {
        if (!found && entry.Tag == tag) found = position;
    });
    return found;
}

int Rank(RangeKind kind) {
    switch (kind) {
        case RangeKind::Ifd: return 0;
        case RangeKind::Value: return 1;
        case RangeKind::Strip:
        case RangeKind::Tile: return 2;
        default: return 3;
    }
}

}  // namespace

std::optional<ByteOwner> OwnerOfByte(ByteSource& file, const FileStructure& structure,
                                     const std::vector<ByteRange>& ranges, uint64_t offset) {
    const TiffLayout& layout = structure.header.layout;
    // The claims that hold the byte; ranges are sorted by start, so only those before it can.
    const ByteRange* best = nullptr;
    const auto end = std::upper_bound(ranges.begin(), ranges.end(), offset,
                                      [](uint64_t at, const ByteRange& r) { return at < r.start; });
    for (auto r = ranges.begin(); r != end; ++r) {
        if (offset >= r->end || !r->ifd || Rank(r->kind) > 2) continue;
        if (!best || Rank(r->kind) < Rank(best->kind)) best = &*r;
    }
    if (!best) return std::nullopt;
    const auto directory = DirectoryAt(structure, *best->ifd);
    if (!directory) return std::nullopt;
    ByteOwner owner{*directory, std::nullopt};
    if (best->kind == RangeKind::Ifd) {
        // An entry's bytes, or the count and next offset, which are the directory's own.
        const DirectoryFacts& d = structure.directories[*directory];
        const uint64_t first = layout.EntryPosition(d.offset, 0);
        if (offset >= first && (offset - first) / layout.EntrySize() < d.availableCount)
            owner.entryPosition = first + (offset - first) / layout.EntrySize() * layout.EntrySize();
    } else if (best->tag) {
        owner.entryPosition = EntryWithTag(file, layout, *best->ifd, *best->tag);
    }
    return owner;
}

}  // namespace brellix
