#pragma once
// A file read through a small block cache, so that listing a page costs a
// handful of system calls however many fields it reads.

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tiff/facts/read/ByteSource.h"

namespace brellix {

// The cache; how the file's bytes are read is a derived class's.
class BlockCachedSource : public ByteSource {
public:
    uint64_t Size() const override { return size_; }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override;
    // Bytes that lie within one block of the file are handed out from the cache.
    const uint8_t* Peek(uint64_t pos, std::size_t n) override;

protected:
    void SetSize(uint64_t size) { size_ = size; }
    // Reads up to n bytes at pos from the file itself; fewer at its end or on an error.
    virtual std::size_t ReadDirect(uint64_t pos, char* out, std::size_t n) = 0;

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    static constexpr std::size_t kBlockCount = 16;

    struct Block {
        uint64_t index = UINT64_MAX;  // block number within the file, or none
        std::size_t filled = 0;       // bytes valid in data
        uint64_t lastUse = 0;
        std::unique_ptr<char[]> data;  // kBlockSize bytes once the block is used
    };

    const Block& Fetch(uint64_t blockIndex);

    uint64_t size_ = 0;
    uint64_t clock_ = 0;
    std::array<Block, kBlockCount> blocks_;
    Block* recent_ = nullptr;  // the block read last
};

// A file opened by path with the standard library's streams.
class FileByteSource final : public BlockCachedSource {
public:
    // Opens path for reading; throws std::runtime_error with the system's reason.
    explicit FileByteSource(const std::string& path);

private:
    std::size_t ReadDirect(uint64_t pos, char* out, std::size_t n) override;

    std::ifstream file_;
};

}  // namespace brellix
