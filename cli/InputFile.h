#pragma once
// The files brellix-dump reads: what a path names, checked before anything is
// opened (a FIFO or a device is never opened, as reading one may block or
// never end), a regular file opened as the library opens one
// (library/RegularFile.h), and standard input: read in place when it is a
// regular file, otherwise kept in memory when it is small and in an unnamed
// temporary file when not.

#include <sys/types.h>

#include <memory>
#include <string>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/Expected.h"
#include "tiff/facts/read/FileAccess.h"
#include "tiff/facts/read/FileByteSource.h"
#include "library/RegularFile.h"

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
