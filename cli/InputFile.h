#pragma once
// The files brellix-dump reads: what a path names, checked before anything is
// opened (a FIFO or a device is never opened, as reading one may block or
// never end), a regular file read with pread through the block cache, and
// standard input: read in place when it is a regular file, otherwise kept
// in memory when it is small and in an unnamed temporary file when not.

#include <sys/types.h>

#include <memory>
#include <string>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/Expected.h"
#include "tiff/facts/read/FileAccess.h"
#include "tiff/facts/read/FileByteSource.h"

namespace brellix::cli {

enum class PathKind { Regular, Folder, Other, Missing, Unreadable };

struct PathFacts {
    PathKind kind = PathKind::Missing;
    std::string what;  // for Other: "a FIFO", "a character device", ...; for Missing and Unreadable: the reason
    dev_t device = 0;  // for a folder: which one, to notice a folder reached twice
    ino_t inode = 0;
    bool symbolicLink = false;  // the path itself is a symbolic link (when not followed)
};

// What `path` names; a symbolic link is followed unless `followLinks` is false.
PathFacts StatPath(const std::string& path, bool followLinks = true);

class PosixFileSource final : public BlockCachedSource {
public:
    // The file's bytes from `start` on (standard input may begin within its file).
    PosixFileSource(int fd, uint64_t size, uint64_t start = 0);
    ~PosixFileSource() override;

    // True once the file gave fewer bytes than it held when it was opened:
    // another program cut it short while it was read.
    bool Shrunk() const { return shrunk_; }
    PosixFileSource(const PosixFileSource&) = delete;
    PosixFileSource& operator=(const PosixFileSource&) = delete;

private:
    std::size_t ReadDirect(uint64_t pos, char* out, std::size_t n) override;
    int fd_;
    uint64_t start_;
    bool shrunk_ = false;
};

// True when `source` is a file that gave fewer bytes than it held when it was opened.
bool SourceShrank(const ByteSource& source);

// Opens a regular file for reading; refuses anything else without blocking on it.
// The refusal's message is the system's reason, or what the path names instead.
// `gone`, when given, says whether a refusal was for a path that names nothing (now).
Expected<std::shared_ptr<ByteSource>> OpenRegularFile(const std::string& path, bool* gone = nullptr);

// Standard input, read out of order as a TIFF file is: in place when it is a
// regular file; otherwise read to its end, into memory up to a few MiB and
// beyond that into an unnamed file in $TMPDIR (or /tmp), whose runs of zero
// bytes are left as holes. Memory stays small whatever its size.
Expected<std::shared_ptr<ByteSource>> ReadStandardInput();

// One source already open, offered to a document under one name, so that
// however often the document lists a page the file is opened once.
class OpenedFile final : public FileAccess {
public:
    OpenedFile(std::string name, std::shared_ptr<ByteSource> source) : name_(std::move(name)), source_(std::move(source)) {}
    bool FileExists(const std::string& path) const override { return path == name_; }
    std::unique_ptr<ByteSource> OpenRead(const std::string& path) const override;
    ByteSource& Source() const { return *source_; }

private:
    std::string name_;
    std::shared_ptr<ByteSource> source_;
};

}  // namespace brellix::cli
