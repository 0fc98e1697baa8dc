#include "tiff/facts/map/ByteMap.h"

#include <algorithm>

#include "tiff/facts/read/ByteOrder.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/IfdReader.h"

namespace brellix {
namespace {

constexpr uint16_t kStripOffsets = 273, kStripByteCounts = 279, kTileOffsets = 324, kTileByteCounts = 325;

// Ranges as they are found, each cut to the file's end (a range wholly
// beyond it claims nothing of the file).
class Claims {
public:
    explicit Claims(uint64_t size) : size_(size) {}
    void Add(uint64_t start, uint64_t length, RangeKind kind, std::optional<uint64_t> ifd, std::optional<uint16_t> tag) {
        if (length == 0 || start >= size_) return;
        const uint64_t end = length > size_ - start ? size_ : start + length;
        ranges_.push_back(ByteRange{start, end, kind, ifd, tag});
    }
    std::vector<ByteRange>& Ranges() { return ranges_; }

private:
    uint64_t size_;
    std::vector<ByteRange> ranges_;
};

// Every value of an integer entry (offsets or byte counts), at most `most` of
// them, read in pieces however many there are; nothing when they cannot all be read.
std::vector<uint64_t> Numbers(ByteSource& file, const TiffLayout& layout, const TiffEntry& entry, uint64_t most) {
    constexpr uint64_t kPiece = 8192;
    const uint64_t count = std::min(entry.Count, most);
    std::vector<uint64_t> numbers, piece;
    std::vector<uint8_t> scratch;
    for (uint64_t done = 0; done < count; done += kPiece) {
        if (!ReadUnsignedValues(file, layout, entry, done, std::min(kPiece, count - done), scratch, piece)) return {};
        numbers.insert(numbers.end(), piece.begin(), piece.end());
    }
    return numbers;
}

// The entries of one directory that the map needs: every value outside its
// entry, and the offsets and byte counts of its strips and tiles.
void ClaimDirectory(ByteSource& file, const TiffLayout& layout, const DirectoryFacts& d, Claims& claims) {
    claims.Add(d.offset, d.End(layout) - d.offset, RangeKind::Ifd, d.offset, std::nullopt);
    struct Blocks {
        std::optional<TiffEntry> offsets, counts;
    } strips, tiles;
    IfdReader reader(file, layout, d.offset);
    reader.ForEach([&](const TiffEntry& entry, uint64_t, uint64_t) {
        if (const auto values = OutsideValueSpan(entry, layout))
            claims.Add(values->start, values->length, RangeKind::Value, d.offset, entry.Tag);
        switch (entry.Tag) {
            // A tag given twice counts by its first entry, as readers and the check take it.
            case kStripOffsets: strips.offsets = strips.offsets.value_or(entry); break;
            case kStripByteCounts: strips.counts = strips.counts.value_or(entry); break;
            case kTileOffsets: tiles.offsets = tiles.offsets.value_or(entry); break;
            case kTileByteCounts: tiles.counts = tiles.counts.value_or(entry); break;
            default: break;
        }
    });
    const auto claimBlocks = [&](const Blocks& b, RangeKind kind, uint16_t tag) {
        if (!b.offsets || !b.counts) return;
        const auto offsets = Numbers(file, layout, *b.offsets, kMaxMappedBlocks);
        const auto counts = Numbers(file, layout, *b.counts, kMaxMappedBlocks);
        for (std::size_t k = 0; k < std::min(offsets.size(), counts.size()); ++k)
            claims.Add(offsets[k], counts[k], kind, d.offset, tag);
    };
    claimBlocks(strips, RangeKind::Strip, kStripOffsets);
    claimBlocks(tiles, RangeKind::Tile, kTileOffsets);
}

}  // namespace

const char* RangeKindName(RangeKind kind) {
    switch (kind) {
        case RangeKind::Header: return "header";
        case RangeKind::Ifd: return "ifd";
        case RangeKind::Value: return "value";
        case RangeKind::Strip: return "strip";
        case RangeKind::Tile: return "tile";
        case RangeKind::Unused: return "unused";
    }
    return "unused";
}

std::vector<ByteRange> MapFile(ByteSource& file, const FileStructure& structure) {
    const TiffLayout& layout = structure.header.layout;
    Claims claims(structure.size);
    claims.Add(0, layout.HeaderSize(), RangeKind::Header, std::nullopt, std::nullopt);
    for (const DirectoryFacts& d : structure.directories) ClaimDirectory(file, layout, d, claims);
    std::vector<ByteRange>& ranges = claims.Ranges();
    const auto byStart = [](const ByteRange& a, const ByteRange& b) {
        return a.start != b.start ? a.start < b.start : a.end != b.end ? a.end < b.end : a.kind < b.kind;
    };
    std::sort(ranges.begin(), ranges.end(), byStart);
    // The bytes between the claimed ones.
    std::vector<ByteRange> unused;
    uint64_t covered = 0;
    for (const ByteRange& r : ranges) {
        if (r.start > covered) unused.push_back(ByteRange{covered, r.start, RangeKind::Unused, std::nullopt, std::nullopt});
        covered = std::max(covered, r.end);
    }
    if (covered < structure.size)
        unused.push_back(ByteRange{covered, structure.size, RangeKind::Unused, std::nullopt, std::nullopt});
    std::vector<ByteRange> all;
    all.reserve(ranges.size() + unused.size());
    std::merge(ranges.begin(), ranges.end(), unused.begin(), unused.end(), std::back_inserter(all), byStart);
    return all;
}

}  // namespace brellix
