#pragma once
// Reading typed values off a fuzzer's input, and a file system of one file.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/FileAccess.h"

namespace brellix::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Take() {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_ - pos_);
        std::memcpy(&value, data_ + pos_, n);
        pos_ += n;
        return value;
    }
    std::string TakeText(std::size_t maxLength) {
        const std::size_t n = std::min<std::size_t>(Take<uint8_t>() % (maxLength + 1), size_ - pos_);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return text;
    }
    std::vector<uint8_t> Rest() const { return std::vector<uint8_t>(data_ + pos_, data_ + size_); }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A file system holding one file, "/fuzz.tif".
class OneFile final : public FileAccess {
public:
    explicit OneFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool FileExists(const std::string& path) const override { return path == "/fuzz.tif"; }
    std::unique_ptr<ByteSource> OpenRead(const std::string&) const override {
        return std::make_unique<MemoryByteSource>(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
};

// Stops the run on a broken promise, so that the fuzzer reports it.
#define BRELLIX_FUZZ_CHECK(condition) \
    do {                              \
        if (!(condition)) __builtin_trap(); \
    } while (0)

}  // namespace brellix::fuzz
