// The byte map: what each range of a file holds, the unused bytes between,
// and ranges that overlap or reach beyond the file.
#include <gtest/gtest.h>

#include "tests/support/TiffBytes.h"
#include "tiff/facts/map/ByteMap.h"
#include "tiff/facts/map/ByteOwner.h"

using namespace brellix;
using namespace brellix::testing;

namespace brellix {
void PrintTo(const ByteRange& r, std::ostream* os) {
    *os << "[" << r.start << ", " << r.end << ") " << RangeKindName(r.kind) << " ifd "
        << (r.ifd ? std::to_string(*r.ifd) : "-") << " tag " << (r.tag ? std::to_string(*r.tag) : "-") << " claims "
        << r.claims << " blocks " << r.first << "+" << r.blocks;
}
}  // namespace brellix

namespace {

using K = RangeKind;
constexpr auto kNone = std::nullopt;

// The map, without the indices a range keeps for the program's own use.
std::vector<ByteRange> Map(const Bytes& bytes) {
    MemoryByteSource file(bytes);
    const auto s = ReadFileStructure(file);
    EXPECT_TRUE(s);
    std::vector<ByteRange> ranges = s ? MapFile(*s) : std::vector<ByteRange>{};
    for (ByteRange& r : ranges) {
        r.directory = -1;
        r.entry = 0;
    }
    return ranges;
}

// Sorted by start; unused ranges overlap nothing; together they cover [0, size) exactly.
void ExpectWellFormed(const std::vector<ByteRange>& ranges, uint64_t size) {
    std::vector<bool> covered(size, false);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const ByteRange& r = ranges[i];
        ASSERT_LT(r.start, r.end);
        ASSERT_LE(r.end, size);
        if (i > 0) {
            EXPECT_LE(ranges[i - 1].start, r.start);
        }
        for (uint64_t b = r.start; b < r.end; ++b) covered[b] = true;
    }
    for (const ByteRange& u : ranges)
        if (u.kind == K::Unused)
            for (const ByteRange& c : ranges)
                if (c.kind != K::Unused) {
                    EXPECT_TRUE(c.end <= u.start || u.end <= c.start);
                }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), false), 0);
}

}  // namespace

TEST(ByteMap, EachRangeSaysWhatItHoldsAndWho) {
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<ByteRange> expected;
    } cases[] = {
        {"strips, a value, and a gap before the IFD",
         [] {
             Bytes b = Header(false, 40);
             b.resize(100);
             // Two strips of 10 bytes at 8 and 18, then 12 bytes nothing points to.
             PutIfd(b, 40, {{256, 3, 1, 4}, {273, 4, 2, 84}, {279, 3, 2, 10 | (10u << 16)}}, 0);
             build::Store32(b, 84, 8, false);
             build::Store32(b, 88, 18, false);
             return b;
         }(),
         // The two strips lie end to end: one range of two blocks.
         {{0, 8, K::Header, kNone, kNone}, {8, 28, K::Strip, 40, 273, 1, 0, 2},
          {28, 40, K::Unused, kNone, kNone}, {40, 82, K::Ifd, 40, kNone}, {82, 84, K::Unused, kNone, kNone},
          {84, 92, K::Value, 40, 273}, {92, 100, K::Unused, kNone, kNone}}},
        {"tiles, overlapping each other and the IFD, and a value past the end",
         [] {
             Bytes b = Header(false, 8);
             b.resize(60);
             PutIfd(b, 8, {{270, 2, 100, 50}, {324, 4, 1, 40}, {325, 4, 1, 30}}, 0);
             return b;
         }(),
         {{0, 8, K::Header, kNone, kNone}, {8, 50, K::Ifd, 8, kNone}, {40, 60, K::Tile, 8, 324, 1, 0, 1},
          {50, 60, K::Value, 8, 270}}},
        {"a sparse strip (offset and count 0) claims nothing",
         [] {
             Bytes b = Header(false, 8);
             b.resize(50);
             PutIfd(b, 8, {{273, 4, 1, 0}, {279, 4, 1, 0}}, 0);
             return b;
         }(),
         {{0, 8, K::Header, kNone, kNone}, {8, 38, K::Ifd, 8, kNone}, {38, 50, K::Unused, kNone, kNone}}},
        {"a strip tag given twice: the first entry's strip, as the check takes it",
         [] {
             Bytes b = Header(false, 8);
             b.resize(70);
             PutIfd(b, 8, {{273, 4, 1, 50}, {273, 4, 1, 60}, {279, 4, 1, 10}}, 0);
             return b;
         }(),
         {{0, 8, K::Header, kNone, kNone}, {8, 50, K::Ifd, 8, kNone}, {50, 60, K::Strip, 8, 273, 1, 0, 1},
          {60, 70, K::Unused, kNone, kNone}}},
        {"BigTIFF: a 16-byte header, 20-byte entries, LONG8 strips",
         [] {
             Bytes b = BigHeader(true, 32);
             b.resize(120);
             PutBigIfd(b, 32, {{273, 16, 1, 16}, {279, 16, 1, 16}, {305, 2, 9, 100}}, 0, true);
             return b;
         }(),
         {{0, 16, K::Header, kNone, kNone}, {16, 32, K::Strip, 32, 273, 1, 0, 1}, {32, 108, K::Ifd, 32, kNone},
          {100, 109, K::Value, 32, 305}, {109, 120, K::Unused, kNone, kNone}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ranges = Map(c.bytes);
        EXPECT_EQ(ranges, c.expected);
        ExpectWellFormed(ranges, c.bytes.size());
    }
}

TEST(ByteMap, EveryDirectoryIsMappedAndTheSampleIsWellFormed) {
    const Bytes sample = build::SampleTiff(true);
    const auto ranges = Map(sample);
    ExpectWellFormed(ranges, sample.size());
    EXPECT_EQ(std::count_if(ranges.begin(), ranges.end(), [](const ByteRange& r) { return r.kind == K::Ifd; }), 3);
    EXPECT_EQ(std::count_if(ranges.begin(), ranges.end(), [](const ByteRange& r) { return r.kind == K::Strip; }), 3);
    EXPECT_STREQ(RangeKindName(K::Unused), "unused");
}

TEST(ByteMap, EachByteNamesTheEntryItBelongsTo) {
    Bytes b = Header(false, 40);
    b.resize(100);
    PutIfd(b, 40, {{256, 3, 1, 4}, {273, 4, 2, 84}, {279, 3, 2, 10 | (10u << 16)}}, 0);
    build::Store32(b, 84, 8, false);
    build::Store32(b, 88, 18, false);
    MemoryByteSource file(b);
    const auto s = ReadFileStructure(file);
    ASSERT_TRUE(s);
    const struct {
        uint64_t offset;
        std::optional<uint64_t> entry;  // the owning entry's position; nullopt: the directory itself
        bool owned;                     // false: no entry or directory owns the byte
    } cases[] = {
        {3, std::nullopt, false},  // the header
        {30, std::nullopt, false}, // unused
        {40, std::nullopt, true},  // the IFD's entry count
        {42, 42, true},            // the first entry's first byte
        {53, 42, true},            // ...and its last
        {54, 54, true},            // the second entry
        {79, std::nullopt, true},  // the next offset
        {86, 54, true},            // StripOffsets' value: the StripOffsets entry
        {12, 54, true},            // a strip: the StripOffsets entry
    };
    for (const auto& c : cases) {
        const auto owner = OwnerOfByte(*s, c.offset);
        ASSERT_EQ(owner.has_value(), c.owned) << c.offset;
        if (!owner) continue;
        EXPECT_EQ(owner->directory, 0u) << c.offset;
        EXPECT_EQ(owner->entryPosition, c.entry) << c.offset;
    }
}
