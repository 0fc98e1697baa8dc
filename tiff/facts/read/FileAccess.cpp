#include "tiff/facts/read/FileAccess.h"

#include <filesystem>
#include <system_error>

#include "tiff/facts/read/FileByteSource.h"

namespace brellix {

bool DiskFileAccess::FileExists(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    // Regular files only (links followed): opening a pipe or a device would block or never end.
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::unique_ptr<ByteSource> DiskFileAccess::OpenRead(const std::string& path) const {
    return std::make_unique<FileByteSource>(path);
}

FileAccess& DiskFiles() {
    static DiskFileAccess files;
    return files;
}

}  // namespace brellix
