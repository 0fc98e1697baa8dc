#pragma once
// The file system as the document uses it: an existence test and a read stream.

#include <memory>
#include <string>

#include "tiff/facts/read/ByteSource.h"

namespace brellix {

class FileAccess {
public:
    virtual ~FileAccess() = default;

    // True when path names a file that can be listed; a directory, a device
    // or a pipe count as no file.
    virtual bool FileExists(const std::string& path) const = 0;

    // Opens the file for reading; throws std::runtime_error with the reason.
    virtual std::unique_ptr<ByteSource> OpenRead(const std::string& path) const = 0;
};

// The real file system.
class DiskFileAccess final : public FileAccess {
public:
    bool FileExists(const std::string& path) const override;
    std::unique_ptr<ByteSource> OpenRead(const std::string& path) const override;
};

// The shared instance of the real file system.
FileAccess& DiskFiles();

}  // namespace brellix
