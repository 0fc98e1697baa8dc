#pragma once
// Random-access read source over the bytes of a document file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brellix {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Size of the source in bytes, as it was when it was opened.
    virtual uint64_t Size() const = 0;

    // Copies up to n bytes from position pos into out; returns how many were copied
    // (fewer only at the end of the source or on a read error).
    virtual std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) = 0;

    // The n bytes at pos where the source holds them in memory already, so
    // that they need not be copied; they stay valid until the source is next
    // read. Null when the source does not hold them so (ReadAt copies them).
    virtual const uint8_t* Peek(uint64_t pos, std::size_t n) {
        (void)pos;
        (void)n;
        return nullptr;
    }
};

// Reads from bytes held in memory as ReadAt does: up to n bytes from pos,
// fewer at their end.
std::size_t ReadFromBytes(const std::vector<uint8_t>& bytes, uint64_t pos, void* out, std::size_t n);

// Bytes held in memory; used for fuzzing and for tests that need no file.
class MemoryByteSource final : public ByteSource {
public:
    explicit MemoryByteSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    MemoryByteSource(const uint8_t* data, std::size_t size) : bytes_(data, data + size) {}

    uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override { return ReadFromBytes(bytes_, pos, out, n); }
    const uint8_t* Peek(uint64_t pos, std::size_t n) override {
        return pos <= bytes_.size() && n <= bytes_.size() - pos ? bytes_.data() + pos : nullptr;
    }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace brellix
