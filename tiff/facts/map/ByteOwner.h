#pragma once
// Which directory, and which of its entries, a byte of the file belongs to:
// the entry whose bytes it is, whose value it is part of, or whose strips or
// tiles it lies in.

#include <cstdint>
#include <optional>
#include <vector>

#include "tiff/facts/map/ByteMap.h"
#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/model/FileStructure.h"

namespace brellix {

struct ByteOwner {
    std::size_t directory = 0;              // index into FileStructure::directories
    std::optional<uint64_t> entryPosition;  // the entry, when the byte is one of an entry's
};

// The owner of the byte at `offset`, by the map of the file (see MapFile):
// a directory's own bytes first, then values, then image data. Nothing for
// the header and unused bytes.
std::optional<ByteOwner> OwnerOfByte(ByteSource& file, const FileStructure& structure,
                                     const std::vector<ByteRange>& ranges, uint64_t offset);

}  // namespace brellix
