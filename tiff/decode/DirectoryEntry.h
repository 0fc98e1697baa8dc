#pragma once
// One entry of a directory, read with the program's own readers: the
// decoders ask the file itself what libtiff's view of it leaves out (how many
// strips the file lists, where an offset's field lies).

#include <cstdint>
#include <optional>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/TiffEntry.h"

namespace brellix::decode {

struct FoundEntry {
    TiffEntry entry;
    uint64_t position = 0;       // the entry's first byte
    uint64_t valuePosition = 0;  // where its first value lies: inside the entry or at its offset
    uint32_t valueSize = 0;      // the bytes one value takes
};

// The first entry of `tag` in the IFD at `ifd`; nothing when there is none.
std::optional<FoundEntry> FindEntry(ByteSource& file, uint64_t ifd, uint16_t tag);

}  // namespace brellix::decode
