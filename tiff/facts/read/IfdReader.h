#pragma once
// Reading the entries of one IFD: its entry count, then the entries in file
// order, a few thousand at a time, so that an IFD of any size costs a handful
// of reads and a bounded buffer.

#include <cstdint>
#include <optional>
#include <vector>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/TiffEntry.h"
#include "tiff/facts/read/TiffLayout.h"

namespace brellix {

// The most entries of one IFD that are listed (a classic IFD holds at most
// 65,535; only a BigTIFF IFD can claim more).
inline constexpr uint64_t kMaxListedEntries = 1u << 20;

// True when `position` is where one of the entries of the IFD at `ifd` begins.
bool IsEntryOf(ByteSource& file, const TiffLayout& layout, uint64_t ifd, uint64_t position);

// The entry at `position` when it is one of the entries of the IFD at `ifd`
// and lies wholly in the file; nothing otherwise.
std::optional<TiffEntry> ReadEntryOf(ByteSource& file, const TiffLayout& layout, uint64_t ifd, uint64_t position);

// The next-IFD offset of the IFD at `ifd`; nothing when its count or its
// next field cannot be read.
std::optional<uint64_t> NextIfdOffset(ByteSource& file, const TiffLayout& layout, uint64_t ifd);

class IfdReader {
public:
    IfdReader(ByteSource& file, const TiffLayout& layout, uint64_t offset);

    // The entry count could be read, and what it says.
    bool CountRead() const { return countRead_; }
    uint64_t DeclaredCount() const { return declared_; }
    // Entries that lie wholly within the file, at most kMaxListedEntries.
    uint64_t AvailableCount() const { return available_; }
    // Every entry the count claims lies within the file.
    bool Complete() const { return countRead_ && available_ == declared_; }
    uint64_t Offset() const { return offset_; }

    // Calls visit(entry, position, number) for each available entry in file
    // order; number counts from 1. Stops early, without inventing bytes, when
    // a read comes back short.
    template <typename Visit>
    void ForEach(Visit&& visit) {
        ForEachRaw([&](const uint8_t* raw, uint64_t position, uint64_t number) {
            visit(DecodeEntry(raw, layout_), position, number);
        });
    }

    // The same with each entry's bytes as they stand in the file
    // (layout.EntrySize() of them), for a pass that decodes few entries.
    template <typename Visit>
    void ForEachRaw(Visit&& visit);

private:
    // Reads the entries [first, first + n) into buffer_, unless it holds them
    // already (a second pass over an IFD of one chunk reads nothing again);
    // false on a short read.
    bool ReadChunk(uint64_t first, uint64_t n);

    ByteSource& file_;
    TiffLayout layout_;
    uint64_t offset_;
    bool countRead_ = false;
    uint64_t declared_ = 0;
    uint64_t available_ = 0;
    std::vector<uint8_t> buffer_;
    uint64_t bufferFirst_ = 0, bufferCount_ = 0;  // the entries buffer_ holds
};

template <typename Visit>
void IfdReader::ForEachRaw(Visit&& visit) {
    constexpr uint64_t kChunkEntries = 8192;
    const uint32_t size = layout_.EntrySize();
    for (uint64_t first = 0; first < available_; first += kChunkEntries) {
        const uint64_t n = available_ - first < kChunkEntries ? available_ - first : kChunkEntries;
        if (!ReadChunk(first, n)) return;
        // Every entry lies in the file, so its position is the one before it plus an entry.
        uint64_t position = layout_.EntryPosition(offset_, first);
        for (uint64_t k = 0; k < n; ++k, position += size)
            visit(buffer_.data() + k * size, position, first + k + 1);
    }
}

}  // namespace brellix
