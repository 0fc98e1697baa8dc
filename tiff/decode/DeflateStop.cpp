#include "tiff/decode/DeflateStop.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace brellix::decode {

DeflateStop FindDeflateStop(const uint8_t* data, std::size_t size, uint64_t wanted) {
    DeflateStop stop;
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        stop.end = DeflateEnd::Broken;
        stop.reason = "zlib could not start";
        return stop;
    }
    std::array<uint8_t, 64 * 1024> scratch;
    uint64_t fed = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        // zlib counts in 32 bits at a time: feed and drain in pieces.
        if (z.avail_in == 0 && fed < size) {
            const std::size_t piece = std::min<std::size_t>(size - fed, 1u << 30);
            z.next_in = const_cast<Bytef*>(data + fed);
            z.avail_in = static_cast<uInt>(piece);
            fed += piece;
        }
        z.next_out = scratch.data();
        z.avail_out = static_cast<uInt>(scratch.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (z.total_out > wanted) break;
        if (status == Z_BUF_ERROR && z.avail_in == 0 && fed == size) break;  // out of input
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    stop.bytesRead = z.total_in;
    stop.bytesGiven = z.total_out;
    if (z.total_out > wanted) {
        stop.end = DeflateEnd::Complete;
    } else if (status == Z_STREAM_END) {
        stop.end = z.total_out >= wanted ? DeflateEnd::Complete : DeflateEnd::EndedEarly;
    } else if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR || status == Z_STREAM_ERROR) {
        stop.end = DeflateEnd::Broken;
        stop.reason = z.msg != nullptr ? z.msg : "bad data";
    } else {
        stop.end = DeflateEnd::Cut;
    }
    inflateEnd(&z);
    return stop;
}

}  // namespace brellix::decode
