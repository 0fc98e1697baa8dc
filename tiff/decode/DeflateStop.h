#pragma once
// Where a Deflate (zlib) stream stops: libtiff's decoder says only that a
// strip failed, zlib tells how many of the strip's bytes it read and how many
// bytes they gave before the stream ended or broke.

#include <cstddef>
#include <cstdint>
#include <string>

namespace brellix::decode {

enum class DeflateEnd {
    Complete,    // the stream's end came after at least `wanted` bytes
    EndedEarly,  // the stream ended, whole, before `wanted` bytes
    Cut,         // the strip's bytes ran out inside the stream
    Broken,      // zlib found bad data
};

struct DeflateStop {
    DeflateEnd end = DeflateEnd::Complete;
    uint64_t bytesRead = 0;   // of the strip, up to the stop
    uint64_t bytesGiven = 0;  // decoded, up to the stop
    std::string reason;       // zlib's words for bad data
};

// Inflates `size` bytes (a zlib stream) until the stream ends or breaks, or
// until it has given more than `wanted` bytes; the output is not kept.
DeflateStop FindDeflateStop(const uint8_t* data, std::size_t size, uint64_t wanted);

}  // namespace brellix::decode
