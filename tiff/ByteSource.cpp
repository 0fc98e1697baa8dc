#include "tiff/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace brellix {

std::size_t MemoryByteSource::ReadAt(uint64_t pos, void* out, std::size_t n) {
    if (pos >= bytes_.size()) return 0;
    const std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(n, bytes_.size() - pos));
    if (count > 0) std::memcpy(out, bytes_.data() + pos, count);
    return count;
}

}  // namespace brellix
