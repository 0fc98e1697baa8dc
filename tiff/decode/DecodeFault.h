#pragma once
// What a strip or tile that did not decode cleanly has: the finding's code,
// its severity and the words for it, from libtiff's messages and, for a
// Deflate strip, from where zlib found the stream to stop.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tiff/decode/DeflateStop.h"
#include "tiff/decode/LibtiffFile.h"
#include "tiff/facts/check/Finding.h"

namespace brellix::decode {

// One strip or tile, as the image's fields and the file give it.
struct BlockFacts {
    bool tiled = false;
    uint64_t index = 0;    // from 0, as libtiff numbers strips and tiles
    uint64_t offset = 0;   // StripOffsets or TileOffsets
    uint64_t count = 0;    // StripByteCounts or TileByteCounts
    uint64_t inFile = 0;   // of those bytes, how many lie within the file
    uint64_t needed = 0;   // what its rows take, decoded
    uint64_t rowBytes = 0; // what one of its rows takes, decoded
    uint64_t firstRow = 0; // the image's row it begins at (libtiff counts scanlines so)
    uint16_t compression = 1;
    bool hasJpegTables = false;
};

struct BlockFault {
    const char* code = "data-decode-failed";
    Severity severity = Severity::Error;
    std::string what;  // "ends after 12,288 of the 65,536 bytes its rows need"
};

// The fault of a block libtiff failed to decode (`failed`) or decoded with
// warnings; `deflate` is where zlib found a Deflate stream to stop, when asked.
BlockFault DescribeFault(const BlockFacts& block, const std::vector<CodecMessage>& messages, bool failed,
                         const std::optional<DeflateStop>& deflate);

// "strip 37 (bytes 1,234,567-1,299,999)", "tile 0 (no bytes)".
std::string BlockName(const BlockFacts& block);

// The compression's name: "LZW", "Deflate", "compression 34712".
std::string CompressionName(uint16_t compression);

}  // namespace brellix::decode
