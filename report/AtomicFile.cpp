#include "report/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "tiff/listing/DisplayText.h"

namespace brellix::report {
namespace {

constexpr int kMaxLinks = 40;         // as the system's own limit on a path's links
constexpr int kMaxNameAttempts = 100;  // temporary names tried before giving up

std::string Reason(int error) { return std::generic_category().message(error); }

// A path in a message, as the window shows paths.
std::string Shown(const std::string& path) {
    std::string out;
    AppendPathDisplay(out, path);
    return out;
}

[[noreturn]] void Fail(const std::string& path, int error) { throw ReportWriteError(path, Reason(error)); }

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once symbolic links at its end are followed, even a
// link whose target does not exist yet (writing through it creates that).
std::string FollowLinks(std::string path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0) return path;
        target.resize(static_cast<std::size_t>(n));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A fresh, hidden name beside the target.
std::string TemporaryName(const std::string& target) {
    static std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::size_t slash = target.rfind('/');
    std::string name = slash == std::string::npos ? "." + target
                                                  : target.substr(0, slash + 1) + "." + target.substr(slash + 1);
    name += '.';
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// Writes every byte, going on after a short write; false with errno set on failure.
bool WriteAll(FileCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = calls.Write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {  // a file system that takes nothing more is full
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

int FileCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int FileCalls::Fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileCalls::Fsync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) { return ::rename(from, to); }
int FileCalls::Unlink(const char* path) { return ::unlink(path); }

FileCalls& SystemFileCalls() {
    static FileCalls calls;
    return calls;
}

ReportWriteError::ReportWriteError(const std::string& path, const std::string& reason)
    : std::runtime_error("The report could not be written to " + Shown(path) + ": " + reason + ".") {}

void CheckReportTarget(const std::string& path, const std::string& keep) {
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) {
        if (errno != ENOENT) Fail(path, errno);
        // A new file: its folder must exist.
        struct stat folder {};
        if (::stat(FolderOf(FollowLinks(path)).c_str(), &folder) != 0) Fail(path, errno);
        if (!S_ISDIR(folder.st_mode)) Fail(path, ENOTDIR);
        return;
    }
    if (S_ISDIR(target.st_mode)) Fail(path, EISDIR);
    struct stat kept {};
    if (!keep.empty() && ::stat(keep.c_str(), &kept) == 0 && SameFile(target, kept))
        throw ReportWriteError(path, "it is the listed file itself");
    if (!S_ISREG(target.st_mode) && !S_ISCHR(target.st_mode) && !S_ISFIFO(target.st_mode))
        throw ReportWriteError(path, "it is neither a regular file, a device nor a pipe");
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, const std::string& keep, FileCalls& calls)
    : path_(path), calls_(calls) {
    CheckReportTarget(path, keep);
    target_ = FollowLinks(path);
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        // A terminal, a device or a pipe: written as it is, with nothing to rename.
        fd_ = calls_.Open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
        if (fd_ < 0) Fail(path_, errno);
        return;
    }
    for (int attempt = 0; fd_ < 0 && attempt < kMaxNameAttempts; ++attempt) {
        temporary_ = TemporaryName(target_);
        fd_ = calls_.Open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) Fail(path_, errno);
    }
    if (fd_ < 0) Fail(path_, EEXIST);
    // A replaced file keeps its permissions (a private report stays private).
    if (replacing && calls_.Fchmod(fd_, old.st_mode & 0777) != 0) Abandon(errno, true);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (done_) return;
    if (fd_ >= 0) calls_.Close(fd_);
    if (!temporary_.empty()) calls_.Unlink(temporary_.c_str());
}

// From the temporary file's opening on, a failure removes it and leaves the target as it was.
void AtomicFileWriter::Abandon(int error, bool open) {
    done_ = true;
    if (open) calls_.Close(fd_);
    if (!temporary_.empty()) calls_.Unlink(temporary_.c_str());
    Fail(path_, error);
}

void AtomicFileWriter::Append(std::string_view bytes) {
    if (!WriteAll(calls_, fd_, bytes)) Abandon(errno, true);
}

void AtomicFileWriter::Commit() {
    if (temporary_.empty()) {
        // Devices and pipes that cannot be synced say so with EINVAL; that is no failure.
        if (calls_.Fsync(fd_) != 0 && errno != EINVAL) Abandon(errno, true);
        done_ = true;
        if (calls_.Close(fd_) != 0) Fail(path_, errno);
        return;
    }
    if (calls_.Fsync(fd_) != 0) Abandon(errno, true);
    if (calls_.Close(fd_) != 0) Abandon(errno, false);
    if (calls_.Rename(temporary_.c_str(), target_.c_str()) != 0) Abandon(errno, false);
    done_ = true;
    // Make the new name itself durable. The complete file is in place by now,
    // so a folder that cannot be synced is not reported as a failed write.
    const int folder = calls_.Open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder >= 0) {
        calls_.Fsync(folder);
        calls_.Close(folder);
    }
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, const std::string& keep, FileCalls& calls) {
    AtomicFileWriter writer(path, keep, calls);
    writer.Append(bytes);
    writer.Commit();
}

}  // namespace brellix::report
