#pragma once
// A file opened for an edit: for reading and writing, refused when it has no
// write permission at all (whoever runs the program), locked against other
// programs by both kinds of lock (flock and an open-file-description record
// lock, which POSIX record locks also respect), and every write on disk
// before it returns.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "tiff/edit/AsciiEditRun.h"

namespace brellix::ui {

// The system calls an edit makes, so that tests can make them fail as a full
// or failing disk would.
struct FileCalls {
    int (*open)(const char* path, int flags);
    int (*fstat)(int fd, struct stat* info);
    int (*flock)(int fd, int operation);
    int (*lock)(int fd, struct flock* request);  // fcntl(F_OFD_SETLK)
    ssize_t (*pread)(int fd, void* out, std::size_t n, off_t pos);
    ssize_t (*pwrite)(int fd, const void* data, std::size_t n, off_t pos);
    int (*fsync)(int fd);
    int (*close)(int fd);
};

// The real ones.
const FileCalls& SystemFileCalls();

class ExclusiveFile final : public EditTarget {
public:
    // Opens and locks path; throws std::runtime_error with the reason
    // (missing, read-only, no permission, or in use by another program).
    explicit ExclusiveFile(const std::string& path, const FileCalls& calls = SystemFileCalls());
    ~ExclusiveFile() override;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    uint64_t Size() const override { return size_; }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override;
    void WriteAt(uint64_t pos, const void* data, std::size_t n) override;

private:
    void Close();

    const FileCalls& calls_;
    int fd_ = -1;
    uint64_t size_ = 0;
};

// Opens files for edits as ExclusiveFile does.
class DiskEditFiles final : public EditFileOpener {
public:
    explicit DiskEditFiles(const FileCalls& calls = SystemFileCalls()) : calls_(calls) {}
    std::unique_ptr<EditTarget> OpenForEdit(const std::string& path) override;

private:
    const FileCalls& calls_;
};

}  // namespace brellix::ui
