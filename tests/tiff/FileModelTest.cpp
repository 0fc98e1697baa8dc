// One reading of the file that the listing, the map and the check share:
// shapes where one directory or one run of bytes is reached more than one
// way, each read once, and what the three say of it agreeing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "tests/support/TiffBytes.h"
#include "tiff/facts/check/StructureCheck.h"
#include "tiff/facts/map/ByteMap.h"
#include "tiff/facts/model/FileStructure.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// The value field of an entry holding four bytes, in little-endian order.
uint32_t Chars(const char (&four)[5]) {
    return static_cast<uint8_t>(four[0]) | static_cast<uint8_t>(four[1]) << 8 | static_cast<uint8_t>(four[2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(four[3])) << 24;
}

void PutLongs(Bytes& b, std::size_t at, const std::vector<uint32_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) build::Store32(b, at + 4 * i, values[i], false);
}

// What the three views say of a file.
struct Views {
    FileStructure model;
    std::vector<Finding> findings;

    std::vector<DirectoryState> ChildStates(std::size_t directory) const {
        std::vector<DirectoryState> states;
        for (const DirectoryReach& r : model.Children(directory)) states.push_back(r.state);
        return states;
    }
    const Finding* FindingOf(const std::string& code) const {
        const auto at = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.code == code; });
        return at == findings.end() ? nullptr : &*at;
    }
    std::size_t Count(RangeKind kind) const {
        return static_cast<std::size_t>(std::count_if(model.ranges.begin(), model.ranges.end(),
                                                      [kind](const ByteRange& r) { return r.kind == kind; }));
    }
    const ByteRange* RangeAt(RangeKind kind, uint64_t start) const {
        const auto at = std::find_if(model.ranges.begin(), model.ranges.end(),
                                     [&](const ByteRange& r) { return r.kind == kind && r.start == start; });
        return at == model.ranges.end() ? nullptr : &*at;
    }
};

Views Read(const Bytes& bytes, const ModelBounds& bounds = {}) {
    MemoryByteSource file(bytes);
    auto model = ReadFileStructure(file, bounds);
    EXPECT_TRUE(model);
    Views v{model ? std::move(*model) : FileStructure{}, {}};
    MemoryByteSource again(bytes);
    v.findings = CheckFile(again, v.model);
    return v;
}

constexpr DirectoryState kListed = DirectoryState::Listed;

}  // namespace

TEST(FileModel, SharedAndAliasedShapesAreReadOnceAndToldAlike) {
    const struct {
        const char* name;
        std::function<Bytes()> make;
        std::function<void(const Views&)> expect;
    } cases[] = {
        {"an Exif IFD that two pages share",
         [] {
             Bytes b = Header(false, 8);
             b.resize(120);
             PutIfd(b, 8, {{256, 3, 1, 8}, {34665, 4, 1, 100}}, 40);
             PutIfd(b, 40, {{256, 3, 1, 8}, {34665, 4, 1, 100}}, 0);
             PutIfd(b, 100, {{36864, 7, 4, Chars("0232")}}, 0);
             return b;
         },
         [](const Views& v) {
             // The model: the Exif IFD once, under page 1; page 2's pointer reaches it as shared.
             ASSERT_EQ(v.model.directories.size(), 3u);
             EXPECT_EQ(v.model.directories[1].offset, 100u);
             EXPECT_EQ(v.model.directories[1].page, 1);
             EXPECT_EQ(v.ChildStates(2), std::vector<DirectoryState>{DirectoryState::Shared});
             EXPECT_EQ(v.model.OtherReaches(1).size(), 1u);
             // The map: one range for it; the check: a shared directory, no overlap.
             EXPECT_EQ(v.Count(RangeKind::Ifd), 3u);
             EXPECT_TRUE(v.model.overlaps.empty());
             const Finding* shared = v.FindingOf("ifd-shared");
             ASSERT_TRUE(shared);
             EXPECT_EQ(shared->pos, 40u + 2 + 12);
             EXPECT_EQ(shared->severity, Severity::Info);
             EXPECT_FALSE(v.FindingOf("ifd-overlap"));
             EXPECT_FALSE(v.FindingOf("ifd-loop"));
         }},
        {"a SubIFDs array whose members are chained by their next offsets, as libtiff writes them",
         [] {
             Bytes b = Header(false, 8);
             b.resize(120);
             PutIfd(b, 8, {{330, 4, 2, 60}}, 0);
             PutLongs(b, 60, {80, 100});
             PutIfd(b, 80, {{256, 3, 1, 4}}, 100);
             PutIfd(b, 100, {{256, 3, 1, 2}}, 0);
             return b;
         },
         [](const Views& v) {
             ASSERT_EQ(v.model.directories.size(), 3u);
             EXPECT_EQ(v.model.directories[2].offset, 100u);
             EXPECT_EQ(v.model.directories[2].step.index, 1u);  // SubIFD 2 of the array, not SubIFD 1's next
             EXPECT_EQ(v.model.directories[2].step.chain, 0u);
             EXPECT_EQ(v.ChildStates(0), (std::vector<DirectoryState>{kListed, DirectoryState::Member, kListed}));
             const auto also = v.model.OtherReaches(2);
             ASSERT_EQ(also.size(), 1u);
             EXPECT_EQ(also[0]->how, ReachKind::Next);
             EXPECT_EQ(also[0]->field, 80u + 2 + 12);
             EXPECT_EQ(v.Count(RangeKind::Ifd), 3u);
             EXPECT_TRUE(v.model.overlaps.empty());
             EXPECT_FALSE(v.FindingOf("ifd-loop"));
             EXPECT_FALSE(v.FindingOf("ifd-shared"));
         }},
        {"a loop in a SubIFD's chain",
         [] {
             Bytes b = Header(false, 8);
             b.resize(100);
             PutIfd(b, 8, {{330, 4, 1, 40}}, 0);
             PutIfd(b, 40, {{256, 3, 1, 4}}, 60);
             PutIfd(b, 60, {{256, 3, 1, 2}}, 40);
             return b;
         },
         [](const Views& v) {
             ASSERT_EQ(v.model.directories.size(), 3u);
             EXPECT_EQ(v.ChildStates(0), (std::vector<DirectoryState>{kListed, kListed, DirectoryState::Loop}));
             // Placed at the directory whose next-IFD field it is, naming the field.
             const Finding* loop = v.FindingOf("ifd-loop");
             ASSERT_TRUE(loop);
             EXPECT_EQ(loop->pos, 60u);
             EXPECT_EQ(loop->ifd, 60u);
             EXPECT_NE(loop->message.find("SubIFD, next 1 at 60 (at byte 74)"), std::string::npos) << loop->message;
         }},
        {"two strips of one image over the same bytes",
         [] {
             Bytes b = Header(false, 8);
             b.resize(220);
             PutIfd(b, 8, {{256, 3, 1, 4}, {257, 3, 1, 2}, {273, 4, 2, 120}, {278, 3, 1, 1}, {279, 3, 2, 4 | 4u << 16}}, 0);
             PutLongs(b, 120, {200, 200});
             return b;
         },
         [](const Views& v) {
             const ByteRange* strip = v.RangeAt(RangeKind::Strip, 200);
             ASSERT_TRUE(strip);
             EXPECT_EQ(strip->end, 204u);
             EXPECT_EQ(strip->claims, 2u);
             EXPECT_EQ(strip->blocks, 2u);
             EXPECT_TRUE(v.model.overlaps.empty());  // shared, not red
             const Finding* shared = v.FindingOf("strip-shared");
             ASSERT_TRUE(shared);
             EXPECT_EQ(shared->pos, 200u);
             EXPECT_EQ(shared->severity, Severity::Info);
             EXPECT_FALSE(v.FindingOf("strip-overlap"));
         }},
        {"a strip over a value",
         [] {
             Bytes b = Header(false, 8);
             b.resize(220);
             PutIfd(b, 8, {{256, 3, 1, 4}, {257, 3, 1, 1}, {270, 2, 8, 200}, {273, 4, 1, 196}, {279, 4, 1, 8}}, 0);
             PutText(b, 200, std::string("Brellix") + '\0');
             return b;
         },
         [](const Views& v) {
             ASSERT_EQ(v.model.overlaps.size(), 1u);
             const ByteRange& earlier = v.model.ranges[v.model.overlaps[0].earlier];
             const ByteRange& later = v.model.ranges[v.model.overlaps[0].later];
             EXPECT_EQ(earlier.kind, RangeKind::Strip);
             EXPECT_EQ(later.kind, RangeKind::Value);
             const Finding* over = v.FindingOf("strip-overlap");
             ASSERT_TRUE(over);
             EXPECT_EQ(over->pos, 196u);
             EXPECT_EQ(over->severity, Severity::Warning);
             EXPECT_FALSE(v.FindingOf("value-overlap"));
         }},
        {"forty pages that share one array of strips",
         [] {
             Bytes b = Header(false, 8);
             b.resize(40 * 30 + 8 + 8000 + 1000);
             const uint32_t arrays = 40 * 30 + 8, strips = arrays + 8000;
             for (uint32_t p = 0; p < 40; ++p) {
                 const uint32_t at = 8 + 30 * p;
                 PutIfd(b, at, {{273, 4, 1000, arrays}, {279, 4, 1000, arrays + 4000}}, p + 1 < 40 ? at + 30 : 0);
             }
             for (uint32_t i = 0; i < 1000; ++i) {
                 build::Store32(b, arrays + 4 * i, strips + i, false);
                 build::Store32(b, arrays + 4000 + 4 * i, 1, false);
             }
             return b;
         },
         [](const Views& v) {
             // The strips lie end to end: one range, claimed by every page.
             EXPECT_EQ(v.Count(RangeKind::Strip), 1u);
             const ByteRange* strips = v.RangeAt(RangeKind::Strip, 40 * 30 + 8 + 8000);
             ASSERT_TRUE(strips);
             EXPECT_EQ(strips->blocks, 1000u);
             EXPECT_EQ(strips->claims, 40u);
             // The pages name the very same arrays: two value ranges, each claimed forty times.
             EXPECT_EQ(v.Count(RangeKind::Value), 2u);
             EXPECT_EQ(v.RangeAt(RangeKind::Value, 40 * 30 + 8)->claims, 40u);
             EXPECT_TRUE(v.model.overlaps.empty());
             EXPECT_EQ(std::count_if(v.findings.begin(), v.findings.end(),
                                     [](const Finding& f) { return f.code == "strip-shared"; }),
                       1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.expect(Read(c.make()));
    }
}

TEST(FileModel, PagesSharingHugeStripArraysCostTheirDistinctRangesAndTheBoundIsSaid) {
    // Forty pages whose StripOffsets and StripByteCounts all point at the same two
    // arrays of 100,000 one-byte strips, every other byte: 100,000 ranges, not 4,000,000.
    constexpr uint32_t kPages = 40, kStrips = 100000, kIfd = 30;
    const uint32_t arrays = 8 + kPages * kIfd, strips = arrays + 8 * kStrips;
    Bytes b = Header(false, 8);
    b.resize(strips + 2 * kStrips);
    for (uint32_t p = 0; p < kPages; ++p) {
        const uint32_t at = 8 + kIfd * p;
        PutIfd(b, at, {{273, 4, kStrips, arrays}, {279, 4, kStrips, arrays + 4 * kStrips}}, p + 1 < kPages ? at + kIfd : 0);
    }
    for (uint32_t i = 0; i < kStrips; ++i) {
        build::Store32(b, arrays + 4 * i, strips + 2 * i, false);
        build::Store32(b, arrays + 4 * kStrips + 4 * i, 1, false);
    }
    const Views whole = Read(b);
    EXPECT_EQ(whole.Count(RangeKind::Strip), kStrips);
    EXPECT_FALSE(whole.model.rangesCut);
    for (const ByteRange& r : whole.model.ranges) {
        if (r.kind == RangeKind::Strip) {
            ASSERT_EQ(r.claims, kPages);
        }
    }
    EXPECT_EQ(MapFile(whole.model).size(), 1 + kPages + 2 + 2 * kStrips);  // header, IFDs, arrays, strips and gaps

    // Under a smaller bound the ranges stop there, and the map and the check say so.
    const Views bounded = Read(b, ModelBounds{1u << 21, 50000});
    EXPECT_TRUE(bounded.model.rangesCut);
    EXPECT_EQ(bounded.model.ranges.size(), 50000u);
    const Finding* limit = bounded.FindingOf("check-limit");
    ASSERT_TRUE(limit);
    EXPECT_NE(limit->message.find("ranges of bytes"), std::string::npos) << limit->message;
}
