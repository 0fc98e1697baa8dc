// Loaded into brellix-dump by LD_PRELOAD: cuts a file short on disk while the
// program reads it, which no ordinary file does on cue. Before read number
// BRELLIX_SHRINK_AFTER (from 1) of any file by pread, the file
// BRELLIX_SHRINK_PATH is truncated to BRELLIX_SHRINK_TO bytes.
#include <dlfcn.h>
#include <sys/types.h>

#include <atomic>
#include <cstdlib>

// unistd.h is not included: its declaration of pread would differ from this one's.
extern "C" int truncate(const char* path, off_t length) noexcept;

namespace {

std::atomic<int> reads{0};

void ShrinkOnCue() {
    const char* path = std::getenv("BRELLIX_SHRINK_PATH");
    const char* after = std::getenv("BRELLIX_SHRINK_AFTER");
    const char* to = std::getenv("BRELLIX_SHRINK_TO");
    if (!path || !after || !to) return;
    if (++reads == std::atoi(after) && truncate(path, std::atoll(to)) != 0) std::abort();
}

using Pread = ssize_t (*)(int, void*, size_t, off_t);

}  // namespace

extern "C" ssize_t pread(int fd, void* out, size_t n, off_t at) {
    static const Pread next = reinterpret_cast<Pread>(dlsym(RTLD_NEXT, "pread"));
    ShrinkOnCue();
    return next(fd, out, n, at);
}

extern "C" ssize_t pread64(int fd, void* out, size_t n, off_t at) {
    static const Pread next = reinterpret_cast<Pread>(dlsym(RTLD_NEXT, "pread64"));
    ShrinkOnCue();
    return next(fd, out, n, at);
}
