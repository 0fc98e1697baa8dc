// The whole file's structure as one walk finds it, and why a header is refused.
#include <gtest/gtest.h>

#include "tests/support/TreeTiff.h"
#include "tiff/facts/model/FileStructure.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

using namespace brellix;
using namespace brellix::testing;

TEST(FileStructure, EveryDirectoryWithItsKindAndTheWayThere) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        MemoryByteSource file(Tree(big).bytes);
        const auto s = ReadFileStructure(file);
        ASSERT_TRUE(s);
        const struct {
            uint64_t offset;
            DirectoryKind kind;
            int32_t parent;
            uint64_t entries;
        } expected[] = {
            {8, DirectoryKind::Page, -1, 4},           {Tree::kSub1, DirectoryKind::SubIfd, 0, 1},
            {Tree::kSub2, DirectoryKind::SubIfd, 0, 1}, {Tree::kExif, DirectoryKind::Exif, 0, 2},
            {Tree::kInterop, DirectoryKind::Interop, 3, 1}, {Tree::kGps, DirectoryKind::Gps, 0, 1},
        };
        ASSERT_EQ(s->directories.size(), std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const DirectoryFacts& d = s->directories[i];
            EXPECT_EQ(d.offset, expected[i].offset) << i;
            EXPECT_EQ(d.kind, expected[i].kind) << i;
            EXPECT_EQ(d.parent, expected[i].parent) << i;
            EXPECT_EQ(d.availableCount, expected[i].entries) << i;
            EXPECT_EQ(d.page, 1);
            EXPECT_TRUE(d.nextRead && d.nextOffset == 0);
        }
        EXPECT_EQ(s->directories[0].End(s->header.layout), 8u + 2 + 4 * 12 + 4);
        const DirectoryPath toInterop = s->PathTo(4);
        ASSERT_EQ(toInterop.size(), 2u);
        EXPECT_EQ(toInterop[0].offset, Tree::kExif);
        EXPECT_EQ(toInterop[1].offset, Tree::kInterop);
        for (const DirectoryReach& r : s->reaches) EXPECT_EQ(r.state, DirectoryState::Listed);
    }
    // What a pointer names but the walk does not enter is kept with the reason.
    Bytes b = Tree().bytes;
    build::Store32(b, Tree::kSubIfds, 100000, false);
    MemoryByteSource file(b);
    const auto s = ReadFileStructure(file);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->reaches.size(), 5u);  // the page's four pointers and the Exif IFD's one
    EXPECT_EQ(s->reaches[0].state, DirectoryState::Outside);
    EXPECT_EQ(s->reaches[0].step.offset, 100000u);
    EXPECT_EQ(s->reaches[0].directory, -1);
}

TEST(HeaderDiagnosis, NamesTheBytesAtFault) {
    auto header = [](std::initializer_list<uint8_t> first, std::size_t size) {
        Bytes b(first);
        b.resize(size);
        return b;
    };
    Bytes farIfd = Header(false, 9000000);
    farIfd.resize(4096);
    Bytes bigBadSize = BigHeader(true, 16);
    bigBadSize[5] = 4;
    const struct {
        const char* name;
        Bytes bytes;
        HeaderFault fault;
        std::string reason;
        uint64_t position;
    } cases[] = {
        {"empty", {}, HeaderFault::Empty, "the file is empty", 0},
        {"three bytes", {'I', 'I', 42}, HeaderFault::Short, "the file holds 3 bytes, fewer than a TIFF header's 8", 0},
        {"a ZIP file", header({'P', 'K', 3, 4}, 100), HeaderFault::Mark, "bytes 0-1 are 'PK', not 'II' or 'MM'", 0},
        {"a PNG file", header({0x89, 'P', 'N', 'G'}, 100), HeaderFault::Mark, "bytes 0-1 are 0x89 0x50, not 'II' or 'MM'", 0},
        {"version 44", header({'I', 'I', 44, 0, 8, 0, 0, 0}, 16), HeaderFault::Version, "version 44, not 42 or 43", 2},
        {"big-endian 42 written little", header({'M', 'M', 42, 0}, 16), HeaderFault::Version, "version 10752, not 42 or 43", 2},
        {"five bytes of TIFF", header({'I', 'I', 42, 0, 8}, 5), HeaderFault::Short,
         "a TIFF header takes 8 bytes; the file holds 5 bytes", 0},
        {"BigTIFF offset size", bigBadSize, HeaderFault::BigTiffFields, "BigTIFF offset size 4, not 8", 4},
        {"no IFD", Header(false, 0), HeaderFault::FirstIfdZero, "the first IFD offset is 0, so the file holds no image", 4},
        {"first IFD beyond the end", farIfd, HeaderFault::FirstIfdOutside,
         "first IFD at 9,000,000 is beyond the end (4,096 bytes)", 4},
        {"a good header", Header(false, 8), HeaderFault::None, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryByteSource file(c.bytes);
        const HeaderDiagnosis d = DiagnoseHeader(file);
        EXPECT_EQ(d.fault, c.fault);
        EXPECT_EQ(d.reason, c.reason);
        EXPECT_EQ(d.position, c.position);
    }
    EXPECT_EQ(GroupedNumber(999), "999");
    EXPECT_EQ(GroupedNumber(1000), "1,000");
    EXPECT_EQ(GroupedNumber(18446744073709551615u), "18,446,744,073,709,551,615");
}
