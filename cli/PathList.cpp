#include "cli/PathList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::cli {
namespace {

constexpr std::size_t kReadSize = 64 * 1024;
// A line longer than this is no path (the system's own limit is 4 KiB).
constexpr std::size_t kLongestLine = 1024 * 1024;

}  // namespace

Expected<std::shared_ptr<PathList>> PathList::Open(const std::string& name, bool nullSeparated) {
    const bool standardInput = name == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Refusal{std::strerror(errno)};
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        if (!standardInput) ::close(fd);
        return Refusal{"is a folder, not a list of paths"};
    }
    std::shared_ptr<PathList> list(new PathList(name, fd, !standardInput, nullSeparated));
    if (S_ISREG(st.st_mode)) list->CountAhead();
    return list;
}

PathList::PathList(std::string name, int fd, bool ownsFd, bool nullSeparated)
    : name_(std::move(name)), fd_(fd), ownsFd_(ownsFd), nullSeparated_(nullSeparated) {}

PathList::~PathList() {
    if (ownsFd_) ::close(fd_);
}

void PathList::CountAhead() {
    // Read from where the list's reading will begin, without moving it.
    const off_t start = ::lseek(fd_, 0, SEEK_CUR);
    if (start < 0) return;
    const char end = nullSeparated_ ? '\0' : '\n';
    std::unique_ptr<char[]> block(new char[kReadSize]);
    uint64_t paths = 0;
    bool inPath = false;
    for (off_t at = start;;) {
        const ssize_t got = ::pread(fd_, block.get(), kReadSize, at);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return;  // the reading proper will say why
        if (got == 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = block[static_cast<std::size_t>(i)];
            if (c == end) {
                paths += inPath ? 1 : 0;
                inPath = false;
            } else if (c != '\r' || nullSeparated_) {
                inPath = true;
            }
        }
        at += got;
    }
    count_ = paths + (inPath ? 1 : 0);
}

bool PathList::Fill() {
    if (ended_) return false;
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t held = buffer_.size();
    buffer_.resize(held + kReadSize);
    ssize_t got;
    do {
        got = ::read(fd_, buffer_.data() + held, kReadSize);
    } while (got < 0 && errno == EINTR);
    buffer_.resize(held + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0) error_ = std::strerror(errno);
    if (got <= 0) ended_ = true;
    return got > 0;
}

std::optional<std::string> PathList::Next() {
    const char end = nullSeparated_ ? '\0' : '\n';
    while (error_.empty()) {
        const std::size_t stop = buffer_.find(end, at_);
        if (stop == std::string::npos && buffer_.size() - at_ > kLongestLine) {
            error_ = "line " + GroupedNumber(line_ + 1) + " is longer than any path";
            return std::nullopt;
        }
        if (stop == std::string::npos && Fill()) continue;
        if (stop == std::string::npos && at_ == buffer_.size()) return std::nullopt;  // the list's end
        const std::size_t pathEnd = stop == std::string::npos ? buffer_.size() : stop;
        std::string path = buffer_.substr(at_, pathEnd - at_);
        at_ = stop == std::string::npos ? buffer_.size() : stop + 1;
        ++line_;
        if (!nullSeparated_ && path.find('\0') != std::string::npos) {
            // A path holds no NUL byte: this is a list whose paths end in NUL.
            error_ = "line " + GroupedNumber(line_) +
                     " holds a NUL byte; a list whose paths end in NUL, as find -print0 writes them, is read with -0";
            return std::nullopt;
        }
        if (!nullSeparated_ && !path.empty() && path.back() == '\r') path.pop_back();
        if (!path.empty()) return path;
    }
    return std::nullopt;
}

}  // namespace brellix::cli
