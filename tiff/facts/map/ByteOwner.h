#pragma once
// Which directory, and which of its entries, a byte of the file belongs to:
// the entry whose bytes it is, whose value it is part of, or whose strips,
// tiles or JPEG data it lies in.

#include <cstdint>
#include <optional>

#include "tiff/facts/model/FileStructure.h"

namespace brellix {

struct ByteOwner {
    std::size_t directory = 0;              // index into FileStructure::directories
    std::optional<uint64_t> entryPosition;  // the entry, when the byte is one of an entry's
};

// The owner of the byte at `offset`, by the model's ranges: a directory's own
// bytes first, then values, then image data. Nothing for the header and
// unused bytes.
std::optional<ByteOwner> OwnerOfByte(const FileStructure& structure, uint64_t offset);

}  // namespace brellix
