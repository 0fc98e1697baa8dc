#pragma once
// What every byte of a file is: the header, the directories, the values that
// lie outside their entries, the strips and tiles of image data, and the
// bytes nothing points to.

#include <cstdint>
#include <optional>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/model/FileStructure.h"

namespace brellix {

enum class RangeKind : uint8_t { Header, Ifd, Value, Strip, Tile, Unused };

// The kind's name in the lister's map: "header", "ifd", "value", "strip", "tile", "unused".
const char* RangeKindName(RangeKind kind);

struct ByteRange {
    uint64_t start = 0;
    uint64_t end = 0;  // one past the last byte
    RangeKind kind = RangeKind::Unused;
    std::optional<uint64_t> ifd;  // the directory that claims the bytes
    std::optional<uint16_t> tag;  // the entry that does
    bool operator==(const ByteRange&) const = default;
};

// The most strips or tiles one directory's ranges are taken for; a bound
// against hostile files (a page of a hundred megapixels in one-row strips has
// a few tens of thousands).
inline constexpr uint64_t kMaxMappedBlocks = 4'000'000;

// The ranges of the file, sorted by their start: those claimed (which may
// overlap one another, and end where the file does), and the unused bytes
// between them, which overlap nothing. Together they cover the file exactly.
std::vector<ByteRange> MapFile(ByteSource& file, const FileStructure& structure);

}  // namespace brellix
