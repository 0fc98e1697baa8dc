#pragma once
// The data check: decodes every strip and tile of every page and SubIFD with
// libtiff's codecs, one block at a time, and reports each one that does not
// decode, or decodes to fewer or more bytes than its rows need, naming the
// block, its bytes, the compression and, where the codec tells, the byte of
// the block where decoding stopped.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "tiff/decode/ImageDirectory.h"
#include "tiff/facts/check/Finding.h"
#include "tiff/facts/read/ByteSource.h"

namespace brellix {

// A strip or tile that decodes to more than this is reported (check-limit)
// and not decoded, so that the check stays within a bounded memory.
inline constexpr uint64_t kMaxDecodedBlockBytes = uint64_t{16} << 20;
// A compressed strip or tile of more bytes than this is not read either.
inline constexpr uint64_t kMaxEncodedBlockBytes = uint64_t{16} << 20;
// Blocks of one image with the same code listed one by one; the rest are
// summed up in one more finding.
inline constexpr int kDataRepeatsListed = 5;

struct DataCheckProgress {
    std::size_t image = 0;  // the image being decoded, from 0
    std::size_t images = 0;
    uint64_t block = 0;     // its strips or tiles decoded so far
    uint64_t blocks = 0;
};

struct DataCheckOptions {
    // Decoding a file stops after this long, with a check-limit finding.
    std::chrono::milliseconds timeLimit = std::chrono::minutes(5);
    // Polled between blocks: when it turns true, the check ends at once with
    // what it found so far and a check-limit finding that says so.
    const std::atomic<bool>* stop = nullptr;
    // Called between blocks, now and then; may be empty.
    std::function<void(const DataCheckProgress&)> progress;
};

// The codes only the data check gives (check-limit, which the structure check
// gives as well, aside).
bool IsDataCheckCode(std::string_view code);

// The findings of the data check, in the order of `images` and of their blocks.
std::vector<Finding> CheckImageData(ByteSource& file, const std::vector<ImageDirectory>& images,
                                    const DataCheckOptions& options);

}  // namespace brellix
