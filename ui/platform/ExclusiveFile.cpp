#include "ui/platform/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace brellix::ui {
namespace {

std::runtime_error SystemError(const std::string& what) { return std::runtime_error(what + ": " + std::strerror(errno)); }

}  // namespace

ExclusiveFile::ExclusiveFile(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw SystemError("The file cannot be opened for writing");
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error("The file cannot be opened for writing: it is not a regular file");
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        std::runtime_error error = busy ? std::runtime_error("The file is in use by another program")
                                        : SystemError("The file cannot be locked");
        ::close(fd_);
        fd_ = -1;
        throw error;
    }
}

ExclusiveFile::~ExclusiveFile() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

uint64_t ExclusiveFile::Size() {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) throw SystemError("The file's size cannot be read");
    return static_cast<uint64_t>(info.st_size);
}

bool ExclusiveFile::ReadAt(uint64_t pos, void* out, std::size_t n) {
    auto* dest = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, dest + done, n - done, static_cast<off_t>(pos + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

void ExclusiveFile::WriteAt(uint64_t pos, const void* data, std::size_t n) {
    const auto* src = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = ::pwrite(fd_, src + done, n - done, static_cast<off_t>(pos + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) throw SystemError("Writing to the file failed");
        done += static_cast<std::size_t>(put);
    }
    if (::fsync(fd_) != 0) throw SystemError("The written bytes could not be put on disk");
}

}  // namespace brellix::ui
