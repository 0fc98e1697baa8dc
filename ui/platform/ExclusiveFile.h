#pragma once
// A file opened for reading and writing with no sharing: an exclusive lock is
// held while it is open, and every write is on disk before it returns.

#include <string>

#include "tiff/AsciiEdit.h"

namespace brellix::ui {

class ExclusiveFile final : public EditTarget {
public:
    // Opens and locks path; throws std::runtime_error with the reason
    // (missing, read-only, no permission, or locked by another program).
    explicit ExclusiveFile(const std::string& path);
    ~ExclusiveFile() override;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;

    uint64_t Size() override;
    bool ReadAt(uint64_t pos, void* out, std::size_t n) override;
    void WriteAt(uint64_t pos, const void* data, std::size_t n) override;

private:
    int fd_ = -1;
};

}  // namespace brellix::ui
