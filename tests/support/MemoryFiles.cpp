#include "tests/support/MemoryFiles.h"

#include <algorithm>
#include <cstring>

namespace brellix::testing {

std::size_t SparseByteSource::ReadAt(uint64_t pos, void* out, std::size_t n) {
    if (pos >= size_) return 0;
    n = static_cast<std::size_t>(std::min<uint64_t>(n, size_ - pos));
    auto* dest = static_cast<uint8_t*>(out);
    std::memset(dest, 0, n);
    for (const auto& [at, bytes] : patches_) {
        const uint64_t end = at + bytes.size();
        const uint64_t from = std::max(at, pos), to = std::min(end, pos + n);
        if (from < to) std::memcpy(dest + (from - pos), bytes.data() + (from - at), static_cast<std::size_t>(to - from));
    }
    return n;
}

std::unique_ptr<ByteSource> MemoryFiles::OpenRead(const std::string& path) const {
    ++opens;
    if (auto it = files_.find(path); it != files_.end()) return std::make_unique<MemoryByteSource>(it->second);
    if (auto it = sparse_.find(path); it != sparse_.end())
        return std::make_unique<SparseByteSource>(it->second.size, it->second.patches);
    throw std::runtime_error("Cannot open file \"" + path + "\". Permission denied");
}

}  // namespace brellix::testing
