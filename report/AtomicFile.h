#pragma once
// Writing a report file whole or not at all: the bytes go to a temporary file
// in the target's folder, which is synced and then renamed over the target,
// so that the path only ever names the file it named before or the complete
// new one.

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace brellix::report {

// The system calls the writer makes on files, so that tests can make them
// fail as a full or failing disk would. Each returns what the POSIX call of
// its name returns and sets errno the same way.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Fchmod(int fd, mode_t mode);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);
};

// The calls as the system makes them.
FileCalls& SystemFileCalls();

// A report that could not be written; the message names the path and the reason.
class ReportWriteError : public std::runtime_error {
public:
    ReportWriteError(const std::string& path, const std::string& reason);
};

// Refuses, before anything is written, a target that is a folder, lies in a
// folder that does not exist, is the file `keep` names (the same file through
// any symbolic or hard link), or is neither a regular file, a device nor a
// pipe. An empty `keep` protects nothing.
void CheckReportTarget(const std::string& path, const std::string& keep);

// Makes `bytes` the whole content of the file at path, after the checks of
// CheckReportTarget. A symbolic link is followed and its target replaced. A
// terminal, device or pipe is written in place, having no old content to keep.
// Throws ReportWriteError; the path then holds what it held before and no
// temporary file is left.
void WriteFileAtomically(const std::string& path, std::string_view bytes, const std::string& keep,
                         FileCalls& calls = SystemFileCalls());

}  // namespace brellix::report
