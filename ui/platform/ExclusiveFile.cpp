#include "ui/platform/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace brellix::ui {
namespace {

std::string Reason(int error) { return std::strerror(error); }

int OpenFile(const char* path, int flags) { return ::open(path, flags); }
int LockRecord(int fd, struct flock* request) { return ::fcntl(fd, F_OFD_SETLK, request); }

}  // namespace

const FileCalls& SystemFileCalls() {
    static const FileCalls calls{OpenFile, ::fstat, ::flock, LockRecord, ::pread, ::pwrite, ::fsync, ::close};
    return calls;
}

ExclusiveFile::ExclusiveFile(const std::string& path, const FileCalls& calls) : calls_(calls) {
    fd_ = calls_.open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) throw std::runtime_error("The file cannot be opened for writing: " + Reason(errno));
    struct stat info {};
    if (calls_.fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        throw std::runtime_error("The file cannot be opened for writing: it is not a regular file");
    }
    // A file nobody may write is not written, also by a user whose rights would allow it.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        Close();
        throw std::runtime_error("The file is read-only");
    }
    size_ = static_cast<uint64_t>(info.st_size);
    const bool flocked = calls_.flock(fd_, LOCK_EX | LOCK_NB) == 0;
    const int flockError = errno;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;  // from 0 to the end, however long the file
    const bool recordLocked = flocked && calls_.lock(fd_, &whole) == 0;
    const int lockError = errno;
    if (!recordLocked) {
        Close();
        const int error = flocked ? lockError : flockError;
        if (error == EWOULDBLOCK || error == EAGAIN || error == EACCES)
            throw std::runtime_error("The file is in use by another program");
        throw std::runtime_error("The file cannot be locked: " + Reason(error));
    }
}

ExclusiveFile::~ExclusiveFile() { Close(); }

void ExclusiveFile::Close() {
    if (fd_ >= 0) calls_.close(fd_);  // closing releases both locks
    fd_ = -1;
}

std::size_t ExclusiveFile::ReadAt(uint64_t pos, void* out, std::size_t n) {
    auto* dest = static_cast<char*>(out);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = calls_.pread(fd_, dest + done, n - done, static_cast<off_t>(pos + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void ExclusiveFile::WriteAt(uint64_t pos, const void* data, std::size_t n) {
    const auto* src = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t put = calls_.pwrite(fd_, src + done, n - done, static_cast<off_t>(pos + done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0)
            throw std::runtime_error("Writing to the file failed: " + Reason(errno) + ". The value may be partly written.");
        if (put == 0)
            throw std::runtime_error("Writing to the file failed: only " + std::to_string(done) + " of " +
                                     std::to_string(n) + " bytes were written. The value may be partly written.");
        done += static_cast<std::size_t>(put);
    }
    if (calls_.fsync(fd_) != 0)
        throw std::runtime_error("The written bytes could not be put on disk: " + Reason(errno) +
                                 ". The value may be partly written.");
}

std::unique_ptr<EditTarget> DiskEditFiles::OpenForEdit(const std::string& path) {
    return std::make_unique<ExclusiveFile>(path, calls_);
}

}  // namespace brellix::ui
