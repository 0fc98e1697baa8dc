#include "cli/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace brellix::cli {
namespace {

std::string KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

// Reads forward a source that lives in another one, as a view of it.
class SharedView final : public ByteSource {
public:
    explicit SharedView(ByteSource& source) : source_(source) {}
    uint64_t Size() const override { return source_.Size(); }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override { return source_.ReadAt(pos, out, n); }
    const uint8_t* Peek(uint64_t pos, std::size_t n) override { return source_.Peek(pos, n); }

private:
    ByteSource& source_;
};

}  // namespace

PathFacts StatPath(const std::string& path, bool followLinks) {
    struct stat st{};
    PathFacts facts;
    if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
        facts.kind = errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Unreadable;
        facts.what = std::strerror(errno);
        return facts;
    }
    facts.device = st.st_dev;
    facts.inode = st.st_ino;
    facts.symbolicLink = S_ISLNK(st.st_mode);
    if (S_ISREG(st.st_mode)) facts.kind = PathKind::Regular;
    else if (S_ISDIR(st.st_mode)) facts.kind = PathKind::Folder;
    else {
        facts.kind = PathKind::Other;
        facts.what = KindOf(st.st_mode);
    }
    return facts;
}

PosixFileSource::PosixFileSource(int fd, uint64_t size) : fd_(fd) { SetSize(size); }

PosixFileSource::~PosixFileSource() { ::close(fd_); }

std::size_t PosixFileSource::ReadDirect(uint64_t pos, char* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(pos + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    if (done < n && pos + done < Size()) shrunk_ = true;
    return done;
}

Expected<std::shared_ptr<ByteSource>> OpenRegularFile(const std::string& path, bool* gone) {
    // Opened without waiting, then checked: a path that became a FIFO since it
    // was looked at is refused before it can hold the run up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (gone) *gone = errno == ENOENT || errno == ENOTDIR;
        return Refusal{std::strerror(errno)};
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const std::string what = S_ISDIR(st.st_mode) ? "is a folder" : "is " + KindOf(st.st_mode);
        ::close(fd);
        return Refusal{what};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return std::shared_ptr<ByteSource>(std::make_shared<PosixFileSource>(fd, static_cast<uint64_t>(st.st_size)));
}

Expected<std::shared_ptr<ByteSource>> ReadStandardInput() {
    std::vector<uint8_t> bytes;
    uint8_t buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Refusal{std::strerror(errno)};
        if (got == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return std::shared_ptr<ByteSource>(std::make_shared<MemoryByteSource>(std::move(bytes)));
}

std::unique_ptr<ByteSource> OpenedFile::OpenRead(const std::string& path) const {
    if (path != name_) throw std::runtime_error("Cannot open file \"" + path + "\"");
    return std::make_unique<SharedView>(*source_);
}

}  // namespace brellix::cli
