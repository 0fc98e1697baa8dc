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

// A file written in parts, whole or not at all: the parts go to a temporary
// file beside the target (after the checks of CheckReportTarget), which
// Commit syncs and renames over it; a writer dropped before Commit removes it
// and leaves the target as it was. A terminal, device or pipe is written in
// place. Every failure throws ReportWriteError.
class AtomicFileWriter {
public:
    AtomicFileWriter(const std::string& path, const std::string& keep, FileCalls& calls = SystemFileCalls());
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Append(std::string_view bytes);
    void Commit();

private:
    [[noreturn]] void Abandon(int error, bool open);

    std::string path_;       // as given, for messages
    std::string target_;     // the file written, links followed
    std::string temporary_;  // empty when written in place
    FileCalls& calls_;
    int fd_ = -1;
    bool done_ = false;
};

// Makes `bytes` the whole content of the file at path, after the checks of
// CheckReportTarget. A symbolic link is followed and its target replaced. A
// terminal, device or pipe is written in place, having no old content to keep.
// Throws ReportWriteError; the path then holds what it held before and no
// temporary file is left.
void WriteFileAtomically(const std::string& path, std::string_view bytes, const std::string& keep,
                         FileCalls& calls = SystemFileCalls());

}  // namespace brellix::report
