#include "library/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace brellix {

std::string FileKindText(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

PosixFileSource::PosixFileSource(int fd, uint64_t size, uint64_t start) : fd_(fd), start_(start) { SetSize(size); }

PosixFileSource::~PosixFileSource() { ::close(fd_); }

std::size_t PosixFileSource::ReadDirect(uint64_t pos, char* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(start_ + pos + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done < n && pos + done < Size()) shrunk_ = true;
    return done;
}

Expected<std::shared_ptr<ByteSource>> OpenRegularFile(const std::string& path, Refused* why) {
    // Opened without waiting, then checked: a path that became a FIFO since it
    // was looked at is refused before it can hold the run up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (why) *why = errno == ENOENT || errno == ENOTDIR ? Refused::Missing : Refused::Unreadable;
        return Refusal{std::strerror(errno)};
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        if (why) *why = folder ? Refused::Folder : Refused::NotRegular;
        const std::string what = folder ? "is a folder" : "is " + FileKindText(st.st_mode) + ", not a regular file";
        ::close(fd);
        return Refusal{what};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::shared_ptr<ByteSource>(std::make_shared<PosixFileSource>(fd, static_cast<uint64_t>(st.st_size)));
}

bool SourceShrank(const ByteSource& source) {
    const auto* file = dynamic_cast<const PosixFileSource*>(&source);
    return file && file->Shrunk();
}

}  // namespace brellix
