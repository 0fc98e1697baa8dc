#pragma once
// The byte ranges a file's structure claims: the header, each directory, the
// values that lie outside their entries, the strips and tiles of image data
// and the JPEG data of thumbnails; one range type, one overlap rule and one
// bound for the map, the check and the byte owner alike.

#include <cstdint>
#include <optional>

namespace brellix {

enum class RangeKind : uint8_t { Header, Ifd, Value, Strip, Tile, Unused, Jpeg };

// The kind's name in the lister's map: "header", "ifd", "value", "strip", "tile", "unused", "jpeg".
const char* RangeKindName(RangeKind kind);

// Bytes one part of the structure claims, cut to the end of the file (a part
// wholly beyond it claims nothing). The very same bytes claimed again as the
// same kind are one range: a value two entries share, a strip array two pages
// share, the same strip given twice. A run of strips or tiles of one image
// that lie end to end is one range too.
struct ByteRange {
    uint64_t start = 0;
    uint64_t end = 0;  // one past the last byte
    RangeKind kind = RangeKind::Unused;
    std::optional<uint64_t> ifd;  // the directory that claims the bytes (the first, when several do)
    std::optional<uint16_t> tag;  // the entry that does
    uint64_t claims = 1;          // how many claims each byte has: 2 or more where the bytes are shared
    uint64_t first = 0;           // strips and tiles: the index of the range's first block, from 0
    uint32_t blocks = 0;          // strips and tiles: how many blocks the range holds
    int32_t directory = -1;       // the index of that directory in FileStructure::directories
    uint64_t entry = 0;           // where that entry begins (values, strips, tiles, JPEG data)
    bool operator==(const ByteRange&) const = default;
};

// A range claimed by directory `directory` (at `ifd`), of its entry at `entry` with `tag` where one claims it.
inline ByteRange ClaimedRange(uint64_t start, uint64_t end, RangeKind kind, int32_t directory, uint64_t ifd,
                              std::optional<uint16_t> tag = std::nullopt, uint64_t entry = 0) {
    ByteRange r;
    r.start = start;
    r.end = end;
    r.kind = kind;
    r.ifd = ifd;
    r.tag = tag;
    r.directory = directory;
    r.entry = entry;
    return r;
}

// Bytes of a kind nobody claims: the header, or unused bytes.
inline ByteRange PlainRange(uint64_t start, uint64_t end, RangeKind kind) {
    ByteRange r;
    r.start = start;
    r.end = end;
    r.kind = kind;
    return r;
}

// Two ranges over each other's bytes that are not the same range: `later`
// begins within `earlier` (or both begin at one byte, `later` the longer or
// of a later kind). Indices into the sorted ranges.
struct RangeOverlap {
    uint32_t earlier = 0;
    uint32_t later = 0;
    bool operator==(const RangeOverlap&) const = default;
};

// The most overlaps kept for a file.
inline constexpr std::size_t kMaxOverlaps = 1u << 16;

}  // namespace brellix
