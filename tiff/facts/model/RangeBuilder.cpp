#include "tiff/facts/model/RangeBuilder.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/EntryValue.h"
#include "tiff/facts/read/EntryValues.h"

namespace brellix {
namespace {

// Ranges as they are found, each cut to the file's end, up to the bound.
class Claims {
public:
    Claims(FileStructure& s, uint64_t most) : s_(s), most_(most) {}

    // Adds a claim; false when the bound is reached and nothing more is kept.
    bool Add(ByteRange r) {
        if (r.end <= r.start || r.start >= s_.size) return true;
        if (s_.ranges.size() >= most_) {
            s_.rangesCut = true;
            return false;
        }
        r.end = std::min(r.end, s_.size);
        s_.ranges.push_back(r);
        return true;
    }
    std::size_t Count() const { return s_.ranges.size(); }
    ByteRange& At(std::size_t i) { return s_.ranges[i]; }

private:
    FileStructure& s_;
    uint64_t most_;
};

uint64_t EndOf(uint64_t start, uint64_t length) { return length > UINT64_MAX - start ? UINT64_MAX : start + length; }

// The first entry of each tag the ranges need; a tag given twice counts by its first, as readers take it.
struct BlockEntries {
    struct Slot {
        TiffEntry entry;
        uint64_t position = 0;
        bool present = false;
    };
    Slot stripOffsets, stripCounts, tileOffsets, tileCounts, jpegAt, jpegBytes;

    void Take(const TiffEntry& e, uint64_t position) {
        Slot* slot = nullptr;
        switch (e.Tag) {
            case tag::kStripOffsets: slot = &stripOffsets; break;
            case tag::kStripByteCounts: slot = &stripCounts; break;
            case tag::kTileOffsets: slot = &tileOffsets; break;
            case tag::kTileByteCounts: slot = &tileCounts; break;
            case tag::kJPEGInterchangeFormat: slot = &jpegAt; break;
            case tag::kJPEGInterchangeFormatLength: slot = &jpegBytes; break;
            default: return;
        }
        if (!slot->present) *slot = {e, position, true};
    }
};

// Where a set of blocks comes from: its offsets' and byte counts' arrays.
// Directories that name the very same arrays share their blocks.
using BlockSetKey = std::tuple<uint16_t, uint64_t, uint64_t, uint16_t, uint64_t, uint64_t, bool>;

BlockSetKey KeyOf(const TiffEntry& offsets, const TiffEntry& counts, bool tiled) {
    return {offsets.FieldType, offsets.Count, offsets.ValueOffset, counts.FieldType, counts.Count, counts.ValueOffset,
            tiled};
}

class RangeBuilder {
public:
    RangeBuilder(ByteSource& file, FileStructure& s, const ModelBounds& bounds)
        : file_(file), s_(s), layout_(s.header.layout), claims_(s, bounds.ranges) {}

    void Run() {
        claims_.Add(PlainRange(0, layout_.HeaderSize(), RangeKind::Header));
        for (std::size_t d = 0; d < s_.directories.size(); ++d) AddDirectory(d);
        Sort();
        MergeSame();
        s_.overlaps = FindOverlaps(s_.ranges, s_.overlapsCut);
    }

private:
    void AddDirectory(std::size_t d) {
        const DirectoryFacts& f = s_.directories[d];
        const auto index = static_cast<int32_t>(d);
        if (!claims_.Add(ClaimedRange(f.offset, f.End(layout_), RangeKind::Ifd, index, f.offset))) return;
        BlockEntries blocks;
        s_.ForEachEntry(file_, d, [&](const TiffEntry& e, uint64_t position, uint64_t) {
            blocks.Take(e, position);
            if (const auto span = OutsideValueSpan(e, layout_))
                claims_.Add(ClaimedRange(span->start, EndOf(span->start, span->length), RangeKind::Value, index,
                                         f.offset, e.Tag, position));
        });
        AddBlocks(d, blocks.stripOffsets, blocks.stripCounts, RangeKind::Strip);
        AddBlocks(d, blocks.tileOffsets, blocks.tileCounts, RangeKind::Tile);
        AddJpeg(d, blocks.jpegAt, blocks.jpegBytes);
    }

    // A thumbnail's or an old-style JPEG image's interchange data.
    void AddJpeg(std::size_t d, const BlockEntries::Slot& at, const BlockEntries::Slot& bytes) {
        if (!at.present || !bytes.present) return;
        std::vector<uint64_t> start, length;
        if (!ReadUnsignedValues(file_, layout_, at.entry, 0, std::min<uint64_t>(at.entry.Count, 1), scratch_, start) ||
            !ReadUnsignedValues(file_, layout_, bytes.entry, 0, std::min<uint64_t>(bytes.entry.Count, 1), scratch_, length) ||
            start.empty() || length.empty())
            return;
        claims_.Add(ClaimedRange(start[0], EndOf(start[0], length[0]), RangeKind::Jpeg, static_cast<int32_t>(d),
                                 s_.directories[d].offset, tag::kJPEGInterchangeFormat, at.position));
    }

    // The strips or tiles of directory `d`. A run of them lying end to end,
    // or giving the same bytes again, is one range; a directory that names
    // the very arrays of one before it shares that one's ranges.
    void AddBlocks(std::size_t d, const BlockEntries::Slot& offsets, const BlockEntries::Slot& counts, RangeKind kind) {
        if (!offsets.present || !counts.present) return;
        const BlockSetKey key = KeyOf(offsets.entry, counts.entry, kind == RangeKind::Tile);
        const bool outside = !ValueFitsInEntry(offsets.entry, layout_) || !ValueFitsInEntry(counts.entry, layout_);
        if (outside) {
            if (const auto seen = sets_.find(key); seen != sets_.end()) {
                // Each range gains the claims one directory makes on it.
                BlockSet& set = seen->second;
                for (std::size_t i = set.first; i < set.end; ++i) {
                    ByteRange& r = claims_.At(i);
                    r.claims += r.claims / set.sharers;
                }
                ++set.sharers;
                return;
            }
        }
        const std::size_t firstRange = claims_.Count();
        const uint64_t n = std::min(offsets.entry.Count, counts.entry.Count);
        constexpr uint64_t kPiece = 8192;
        std::vector<uint64_t> at, bytes;
        std::optional<ByteRange> run;
        const auto close = [&] {
            if (run && !claims_.Add(*run)) return false;
            run.reset();
            return true;
        };
        for (uint64_t first = 0; first < n; first += kPiece) {
            const uint64_t k = std::min(kPiece, n - first);
            if (!ReadUnsignedValues(file_, layout_, offsets.entry, first, k, scratch_, at) ||
                !ReadUnsignedValues(file_, layout_, counts.entry, first, k, scratch_, bytes))
                break;
            for (uint64_t j = 0; j < k; ++j) {
                const uint64_t index = first + j, start = at[j], end = std::min(EndOf(start, bytes[j]), s_.size);
                if (start >= end) {  // absent, empty or wholly beyond the file: no bytes claimed
                    if (!close()) return Done(key, outside, firstRange);
                    continue;
                }
                if (run && run->first + run->blocks == index && run->blocks < UINT32_MAX) {
                    if (run->claims == 1 && start == run->end) {
                        run->end = end;
                        ++run->blocks;
                        continue;
                    }
                    if (start == run->start && end == run->end && run->claims == run->blocks) {
                        ++run->blocks;
                        ++run->claims;
                        continue;
                    }
                }
                if (!close()) return Done(key, outside, firstRange);
                run = ClaimedRange(start, end, kind, static_cast<int32_t>(d), s_.directories[d].offset, offsets.entry.Tag,
                                   offsets.position);
                run->first = index;
                run->blocks = 1;
            }
        }
        close();
        Done(key, outside, firstRange);
    }

    void Done(const BlockSetKey& key, bool outside, std::size_t firstRange) {
        if (outside) sets_.emplace(key, BlockSet{firstRange, claims_.Count(), 1});
    }

    void Sort() {
        std::sort(s_.ranges.begin(), s_.ranges.end(), [](const ByteRange& a, const ByteRange& b) {
            return std::tie(a.start, a.end, a.kind, a.directory, a.first) <
                   std::tie(b.start, b.end, b.kind, b.directory, b.first);
        });
    }

    // The very same bytes claimed as the same kind more than once: one range, its claims summed.
    void MergeSame() {
        std::vector<ByteRange>& r = s_.ranges;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (kept > 0 && r[kept - 1].start == r[i].start && r[kept - 1].end == r[i].end &&
                r[kept - 1].kind == r[i].kind) {
                r[kept - 1].claims += r[i].claims;
                continue;
            }
            r[kept++] = r[i];
        }
        r.resize(kept);
    }

    ByteSource& file_;
    FileStructure& s_;
    TiffLayout layout_;
    Claims claims_;
    std::vector<uint8_t> scratch_;
    // Each set of blocks met: its ranges (before they are sorted) and how many directories name it.
    struct BlockSet {
        std::size_t first, end;
        uint64_t sharers;
    };
    std::map<BlockSetKey, BlockSet> sets_;
};

}  // namespace

const char* RangeKindName(RangeKind kind) {
    switch (kind) {
        case RangeKind::Header: return "header";
        case RangeKind::Ifd: return "ifd";
        case RangeKind::Value: return "value";
        case RangeKind::Strip: return "strip";
        case RangeKind::Tile: return "tile";
        case RangeKind::Unused: return "unused";
        case RangeKind::Jpeg: return "jpeg";
    }
    return "unused";
}

void BuildRanges(ByteSource& file, FileStructure& structure, const ModelBounds& bounds) {
    RangeBuilder(file, structure, bounds).Run();
}

std::vector<RangeOverlap> FindOverlaps(const std::vector<ByteRange>& ranges, bool& cut) {
    std::vector<RangeOverlap> overlaps;
    cut = false;
    std::size_t reach = 0;  // the range so far that reaches furthest
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        if (ranges[reach].end > ranges[i].start) {
            if (overlaps.size() >= kMaxOverlaps) {
                cut = true;
                break;
            }
            overlaps.push_back({static_cast<uint32_t>(reach), static_cast<uint32_t>(i)});
        }
        if (ranges[i].end > ranges[reach].end) reach = i;
    }
    return overlaps;
}

}  // namespace brellix
