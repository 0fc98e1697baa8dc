#include "tiff/facts/read/FileByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace brellix {

FileByteSource::FileByteSource(const std::string& path) {
    errno = 0;
    file_.open(path, std::ios::in | std::ios::binary);
    if (!file_.is_open()) {
        const int err = errno;
        std::string reason = err != 0 ? std::strerror(err) : "the file could not be opened";
        throw std::runtime_error("Cannot open file \"" + path + "\". " + reason);
    }
    file_.seekg(0, std::ios::end);
    const std::streamoff end = file_.tellg();
    if (!file_ || end < 0) throw std::runtime_error("Cannot open file \"" + path + "\". Its size cannot be read");
    SetSize(static_cast<uint64_t>(end));
}

std::size_t FileByteSource::ReadDirect(uint64_t pos, char* out, std::size_t n) {
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(pos), std::ios::beg);
    if (!file_) return 0;
    file_.read(out, static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(file_.gcount());
}

const BlockCachedSource::Block& BlockCachedSource::Fetch(uint64_t blockIndex) {
    ++clock_;
    if (recent_ && recent_->index == blockIndex) {  // most reads follow the one before
        recent_->lastUse = clock_;
        return *recent_;
    }
    Block* victim = &blocks_[0];
    for (Block& b : blocks_) {
        if (b.index == blockIndex) {
            b.lastUse = clock_;
            recent_ = &b;
            return b;
        }
        if (b.lastUse < victim->lastUse) victim = &b;
    }
    if (!victim->data) victim->data = std::make_unique_for_overwrite<char[]>(kBlockSize);
    victim->index = blockIndex;
    victim->lastUse = clock_;
    // Only what the file holds: asking past its end costs a read that gives nothing.
    const uint64_t start = blockIndex * kBlockSize;
    const std::size_t want = start < size_ ? static_cast<std::size_t>(std::min<uint64_t>(kBlockSize, size_ - start)) : 0;
    victim->filled = want > 0 ? ReadDirect(start, victim->data.get(), want) : 0;
    recent_ = victim;
    return *victim;
}

std::size_t BlockCachedSource::ReadAt(uint64_t pos, void* out, std::size_t n) {
    if (pos >= size_ || n == 0) return 0;
    n = static_cast<std::size_t>(std::min<uint64_t>(n, size_ - pos));
    char* dest = static_cast<char*>(out);
    if (n >= kBlockSize) return ReadDirect(pos, dest, n);

    std::size_t done = 0;
    while (done < n) {
        const uint64_t at = pos + done;
        const Block& block = Fetch(at / kBlockSize);
        const std::size_t within = static_cast<std::size_t>(at % kBlockSize);
        if (within >= block.filled) break;
        const std::size_t take = std::min(n - done, block.filled - within);
        std::memcpy(dest + done, block.data.get() + within, take);
        done += take;
    }
    return done;
}

const uint8_t* BlockCachedSource::Peek(uint64_t pos, std::size_t n) {
    if (pos >= size_ || n == 0 || n > size_ - pos) return nullptr;
    const uint64_t first = pos / kBlockSize;
    if ((pos + n - 1) / kBlockSize != first) return nullptr;
    const Block& block = Fetch(first);
    const std::size_t within = static_cast<std::size_t>(pos % kBlockSize);
    if (block.filled < within + n) return nullptr;
    return reinterpret_cast<const uint8_t*>(block.data.get() + within);
}

}  // namespace brellix
