#pragma once
// A read-only file with a small block cache, so that listing a page costs a
// handful of system calls however many fields it reads.

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tiff/facts/ByteSource.h"

namespace brellix {

class FileByteSource final : public ByteSource {
public:
    // Opens path for reading; throws std::runtime_error with the system's reason.
    explicit FileByteSource(const std::string& path);

    uint64_t Size() const override { return size_; }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override;

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static constexpr std::size_t kBlockCount = 16;

    struct Block {
        uint64_t index = UINT64_MAX;  // block number within the file, or none
        std::size_t filled = 0;       // bytes valid in data
        uint64_t lastUse = 0;
        std::vector<char> data;
    };

    const Block& Fetch(uint64_t blockIndex);
    std::size_t ReadDirect(uint64_t pos, char* out, std::size_t n);

    std::ifstream file_;
    uint64_t size_ = 0;
    uint64_t clock_ = 0;
    std::array<Block, kBlockCount> blocks_;
    Block* recent_ = nullptr;  // the block read last
};

}  // namespace brellix
