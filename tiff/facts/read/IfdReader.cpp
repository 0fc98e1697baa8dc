#include "tiff/facts/read/IfdReader.h"

#include <algorithm>

namespace brellix {

IfdReader::IfdReader(ByteSource& file, const TiffLayout& layout, uint64_t offset)
    : file_(file), layout_(layout), offset_(offset) {
    uint8_t field[8];
    if (file_.ReadAt(offset_, field, layout_.CountSize()) != layout_.CountSize()) return;
    countRead_ = true;
    declared_ = layout_.ReadCount(field);
    const uint64_t firstEntry = layout_.EntryPosition(offset_, 0);
    const uint64_t size = file_.Size();
    const uint64_t inFile = firstEntry <= size ? (size - firstEntry) / layout_.EntrySize() : 0;
    available_ = std::min({declared_, inFile, kMaxListedEntries});
}

bool IfdReader::ReadChunk(uint64_t first, uint64_t n) {
    if (bufferCount_ == n && bufferFirst_ == first) return true;
    const std::size_t bytes = static_cast<std::size_t>(n * layout_.EntrySize());
    buffer_.resize(bytes);
    bufferCount_ = 0;
    if (file_.ReadAt(layout_.EntryPosition(offset_, first), buffer_.data(), bytes) != bytes) return false;
    bufferFirst_ = first;
    bufferCount_ = n;
    return true;
}

std::optional<uint64_t> NextIfdOffset(ByteSource& file, const TiffLayout& layout, uint64_t ifd) {
    uint8_t field[8];
    if (file.ReadAt(ifd, field, layout.CountSize()) != layout.CountSize()) return std::nullopt;
    const uint64_t at = layout.NextFieldPosition(ifd, layout.ReadCount(field));
    if (file.ReadAt(at, field, layout.OffsetSize()) != layout.OffsetSize()) return std::nullopt;
    return layout.ReadOffset(field);
}

bool IsEntryOf(ByteSource& file, const TiffLayout& layout, uint64_t ifd, uint64_t position) {
    uint8_t field[8];
    if (file.ReadAt(ifd, field, layout.CountSize()) != layout.CountSize()) return false;
    const uint64_t first = layout.EntryPosition(ifd, 0);
    return position >= first && (position - first) % layout.EntrySize() == 0 &&
           (position - first) / layout.EntrySize() < layout.ReadCount(field);
}

std::optional<TiffEntry> ReadEntryOf(ByteSource& file, const TiffLayout& layout, uint64_t ifd, uint64_t position) {
    if (!IsEntryOf(file, layout, ifd, position)) return std::nullopt;
    uint8_t raw[20];  // a BigTIFF entry, the longer one
    if (file.ReadAt(position, raw, layout.EntrySize()) != layout.EntrySize()) return std::nullopt;
    return DecodeEntry(raw, layout);
}

}  // namespace brellix
