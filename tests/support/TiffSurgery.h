#pragma once
// Damage done to a real file's bytes in a test: its first page's entries
// found, changed or taken out, its strips' bytes overwritten. Files of
// libtiff's tools and ImageMagick are classic TIFF in the machine's order.
// The first page's IFD is worked on, or another one chosen (an Exif, GPS or
// SubIFD directory).

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/ByteOrder.h"
#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/EntryValues.h"
#include "tiff/facts/read/FieldType.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/read/IfdReader.h"
#include "tools/TiffBuilder.h"

namespace brellix::testing {

class TiffSurgery {
public:
    explicit TiffSurgery(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        MemoryByteSource file(bytes_);
        const HeaderReading header = ReadHeader(file);
        if (header.layout) header_ = TiffHeader{*header.layout, header.firstIfd};
        EXPECT_TRUE(header_ && !header_->layout.IsBig()) << "not a classic TIFF file";
        if (header_) ifd_ = header_->firstIfd;
    }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    uint64_t FirstIfd() const { return header_->firstIfd; }
    // The IFD the other calls work on: the first one until another is chosen.
    uint64_t Ifd() const { return ifd_; }
    void Focus(uint64_t ifd) { ifd_ = ifd; }
    // Chooses the directory the entry of `tag` (an Exif, GPS or SubIFDs pointer) of the chosen IFD leads to.
    void Follow(uint16_t tag) {
        const auto found = Entry(tag);
        ASSERT_TRUE(found) << "no tag " << tag;
        ifd_ = found->entry.ValueOffset;
    }

    struct Found {
        TiffEntry entry;
        uint64_t position = 0;
    };
    std::optional<Found> Entry(uint16_t tag) const {
        MemoryByteSource file(bytes_);
        std::optional<Found> found;
        IfdReader(file, header_->layout, ifd_).ForEach([&](const TiffEntry& e, uint64_t at, uint64_t) {
            if (e.Tag == tag && !found) found = Found{e, at};
        });
        return found;
    }
    std::vector<uint64_t> Values(uint16_t tag) const {
        const auto found = Entry(tag);
        EXPECT_TRUE(found) << "no tag " << tag;
        std::vector<uint64_t> values;
        if (!found) return values;
        MemoryByteSource file(bytes_);
        std::vector<uint8_t> scratch;
        ReadUnsignedValues(file, header_->layout, found->entry, 0, found->entry.Count, scratch, values);
        return values;
    }
    // Sets value `index` of a SHORT or LONG entry.
    void Set(uint16_t tag, uint32_t value, uint64_t index = 0) {
        const auto found = Entry(tag);
        ASSERT_TRUE(found) << "no tag " << tag;
        const bool isShort = found->entry.FieldType == 3;
        const uint64_t size = isShort ? 2 : 4;
        const bool inside = found->entry.Count * size <= 4;
        const uint64_t at = (inside ? found->position + 8 : found->entry.ValueOffset) + index * size;
        if (isShort) build::Store16(bytes_, at, value, header_->layout.bigEndian);
        else build::Store32(bytes_, at, value, header_->layout.bigEndian);
    }
    // Takes the entry out of the IFD: the entries after it move up, the count drops by one.
    void Remove(uint16_t tag) {
        const auto found = Entry(tag);
        ASSERT_TRUE(found) << "no tag " << tag;
        const uint64_t ifd = ifd_;
        const uint64_t count = Read16(bytes_.data() + ifd, header_->layout.bigEndian);
        const uint64_t end = ifd + 2 + count * 12 + 4;  // the next offset included
        std::copy(bytes_.begin() + found->position + 12, bytes_.begin() + end, bytes_.begin() + found->position);
        build::Store16(bytes_, ifd, static_cast<uint32_t>(count - 1), header_->layout.bigEndian);
    }
    std::vector<uint8_t>& Raw() { return bytes_; }

    // Overwrites the bytes of strip `strip` (from 0) of the focused IFD with
    // noise from `seed`, the same on every run.
    void Scramble(std::size_t strip, uint32_t seed) {
        const std::vector<uint64_t> offsets = Values(tag::kStripOffsets), counts = Values(tag::kStripByteCounts);
        ASSERT_LT(strip, std::min(offsets.size(), counts.size()));
        std::mt19937 random(seed);
        for (uint64_t i = 0; i < counts[strip]; ++i) bytes_.at(offsets[strip] + i) = static_cast<uint8_t>(random());
    }
    // Where the values of the entry of `tag` lie: in the entry or at its offset.
    uint64_t ValueAt(uint16_t tag) const {
        const auto found = Entry(tag);
        EXPECT_TRUE(found) << "no tag " << tag;
        if (!found) return 0;
        const uint64_t size = FieldTypeSize(found->entry.FieldType);
        return found->entry.Count * size <= 4 ? found->position + 8 : found->entry.ValueOffset;
    }
    // Sets the count field of the entry of `tag`.
    void SetCount(uint16_t tag, uint32_t count) {
        const auto found = Entry(tag);
        ASSERT_TRUE(found) << "no tag " << tag;
        build::Store32(bytes_, found->position + 4, count, header_->layout.bigEndian);
    }

private:
    std::vector<uint8_t> bytes_;
    std::optional<TiffHeader> header_;
    uint64_t ifd_ = 0;
};

}  // namespace brellix::testing
