#include "cli/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace brellix::cli {
namespace {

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
        facts.what = FileKindText(st.st_mode);
    }
    return facts;
}

namespace {

// Standard input held in memory up to this size, in a temporary file beyond it.
constexpr std::size_t kMostInMemory = 4 * 1024 * 1024;

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// An unnamed file for reading and writing, gone when it is closed.
int UnnamedFile() {
    const std::string folder = TemporaryFolder();
    int fd = ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    // A file system without O_TMPFILE: a named file, unlinked at once.
    std::string pattern = folder + "/brellix-dump-stdin-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(pattern.c_str());
    return fd;
}

bool AllZero(const uint8_t* p, std::size_t n) {
    return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0);
}

// Writes the bytes at `at`, leaving a hole for each block of them that is all zero bytes.
bool WriteBlocks(int fd, const uint8_t* p, std::size_t n, uint64_t at) {
    constexpr std::size_t kBlock = 64 * 1024;
    for (std::size_t block = 0; block < n; block += kBlock) {
        const std::size_t length = std::min(kBlock, n - block);
        if (AllZero(p + block, length)) continue;
        for (std::size_t done = 0; done < length;) {
            const ssize_t put = ::pwrite(fd, p + block + done, length - done, static_cast<off_t>(at + block + done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return false;
            done += static_cast<std::size_t>(put);
        }
    }
    return true;
}

// Reads up to n bytes, fewer only at the end; -1 on an error.
ssize_t ReadInput(uint8_t* out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::read(STDIN_FILENO, out + done, n - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

Expected<std::shared_ptr<ByteSource>> StandardInputInPlace(const struct stat& st) {
    const off_t at = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    const uint64_t start = at > 0 ? static_cast<uint64_t>(at) : 0;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    const int fd = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return Refusal{std::strerror(errno)};
    return std::shared_ptr<ByteSource>(std::make_shared<PosixFileSource>(fd, size > start ? size - start : 0, start));
}

}  // namespace

Expected<std::shared_ptr<ByteSource>> ReadStandardInput() {
    struct stat st{};
    if (::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode)) return StandardInputInPlace(st);
    // A pipe, a terminal or a device: read once, to its end.
    std::vector<uint8_t> bytes(kMostInMemory + 1);
    const ssize_t first = ReadInput(bytes.data(), bytes.size());
    if (first < 0) return Refusal{std::strerror(errno)};
    if (static_cast<std::size_t>(first) <= kMostInMemory) {
        bytes.resize(static_cast<std::size_t>(first));
        return std::shared_ptr<ByteSource>(std::make_shared<MemoryByteSource>(std::move(bytes)));
    }
    const std::string cannotKeep = "standard input cannot be kept in " + TemporaryFolder() + ": ";
    const int fd = UnnamedFile();
    if (fd < 0) return Refusal{cannotKeep + std::strerror(errno)};
    const auto fail = [&](const std::string& what) {
        const std::string reason = std::strerror(errno);
        ::close(fd);
        return Refusal{what + reason};
    };
    uint64_t size = 0;
    ssize_t got = first;
    while (got > 0) {
        if (!WriteBlocks(fd, bytes.data(), static_cast<std::size_t>(got), size))
            return fail(cannotKeep);
        size += static_cast<uint64_t>(got);
        got = ReadInput(bytes.data(), kMostInMemory);
    }
    if (got < 0) return fail("");
    if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return fail(cannotKeep);
    return std::shared_ptr<ByteSource>(std::make_shared<PosixFileSource>(fd, size, 0));
}

std::unique_ptr<ByteSource> OpenedFile::OpenRead(const std::string& path) const {
    if (path != name_) throw std::runtime_error("Cannot open file \"" + path + "\"");
    return std::make_unique<SharedView>(*source_);
}

}  // namespace brellix::cli
