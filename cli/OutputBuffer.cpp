#include "cli/OutputBuffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace brellix::cli {

bool DescriptorSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void OutputBuffer::Grow(std::size_t n) {
    // Room is made a few KiB at a time, so that clearing it costs little
    // however often Text() drops it.
    constexpr std::size_t kStep = 4096;
    const std::size_t more = std::max(n - room_, kStep);
    text_.resize(text_.size() + more);
    room_ += more;
}

}  // namespace brellix::cli
