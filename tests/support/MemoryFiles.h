#pragma once
// A file system held in memory for document tests: named files with bytes,
// files that exist but refuse to open, and sparse files of any size.

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/FileAccess.h"

namespace brellix::testing {

// A file of `size` bytes that are zero except where `patches` say otherwise.
class SparseByteSource final : public ByteSource {
public:
    SparseByteSource(uint64_t size, std::map<uint64_t, std::vector<uint8_t>> patches)
        : size_(size), patches_(std::move(patches)) {}
    uint64_t Size() const override { return size_; }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override;

private:
    uint64_t size_;
    std::map<uint64_t, std::vector<uint8_t>> patches_;
};

class MemoryFiles final : public FileAccess {
public:
    void Add(const std::string& path, std::vector<uint8_t> bytes) { files_[path] = std::move(bytes); }
    void AddSparse(const std::string& path, uint64_t size, std::map<uint64_t, std::vector<uint8_t>> patches) {
        sparse_[path] = {size, std::move(patches)};
    }
    void AddUnreadable(const std::string& path) { unreadable_.insert(path); }
    void Remove(const std::string& path) { files_.erase(path); }
    std::vector<uint8_t>& Bytes(const std::string& path) { return files_.at(path); }

    bool FileExists(const std::string& path) const override {
        return files_.count(path) || sparse_.count(path) || unreadable_.count(path);
    }
    std::unique_ptr<ByteSource> OpenRead(const std::string& path) const override;

    mutable std::atomic<int> opens = 0;  // how many streams were opened, from any thread

private:
    struct Sparse {
        uint64_t size;
        std::map<uint64_t, std::vector<uint8_t>> patches;
    };
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<std::string, Sparse> sparse_;
    std::set<std::string> unreadable_;
};

}  // namespace brellix::testing
