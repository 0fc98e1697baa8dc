#include "tiff/facts/read/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace brellix {

std::size_t ReadFromBytes(const std::vector<uint8_t>& bytes, uint64_t pos, void* out, std::size_t n) {
    if (pos >= bytes.size()) return 0;
    const std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(n, bytes.size() - pos));
    if (count > 0) std::memcpy(out, bytes.data() + pos, count);
    return count;
}

}  // namespace brellix
