// Opening a file: the header, the byte order, the page chain and rejection.
#include "tests/support/DocumentFixture.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// A header and `count` empty IFDs chained 8, 14, 20, ..., with the last
// IFD's next offset given.
Bytes EmptyChain(int count, uint32_t lastNext, bool bigEndian = false) {
    Bytes b = Header(bigEndian, 8);
    b.resize(8 + 6 * count);
    for (int k = 0; k < count; ++k) {
        const uint32_t at = 8 + 6 * k;
        PutIfd(b, at, {}, k + 1 < count ? at + 6 : lastNext, bigEndian);
    }
    return b;
}

}  // namespace

using OpeningAFile = DocumentTest;

TEST_F(OpeningAFile, RejectedFilesShowTheMessageAndListNothing) {
    Bytes valid = EmptyChain(1, 0);
    Bytes offsetZero = valid;
    build::Store32(offsetZero, 4, 0, false);
    Bytes offsetPastEnd = valid;
    build::Store32(offsetPastEnd, 4, static_cast<uint32_t>(valid.size() + 1), false);
    Bytes offsetHuge = valid;  // 2^31 passes a signed comparison; it is past the end all the same
    build::Store32(offsetHuge, 4, 0x80000000u, false);
    Bytes offsetAllOnes = valid;
    build::Store32(offsetAllOnes, 4, 0xFFFFFFFFu, false);
    Bytes mixedOrder = valid;  // "II" followed by 42 written big-endian
    mixedOrder[2] = 0;
    mixedOrder[3] = 42;
    Bytes bigMarkLittle42 = EmptyChain(1, 0, true);
    bigMarkLittle42[2] = 42;
    bigMarkLittle42[3] = 0;

    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"seven bytes", Bytes(valid.begin(), valid.begin() + 7)},
        {"II then 0x00 0x2A", mixedOrder},
        {"MM then 0x2A 0x00", bigMarkLittle42},
        {"first offset 0", offsetZero},
        {"first offset one past the end", offsetPastEnd},
        {"first offset 2^31", offsetHuge},
        {"first offset all ones", offsetAllOnes},
        {"text file", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListingCapture v;
        MemoryFiles f;
        TiffDocument d(v, f);
        f.Add("/x.tif", c.bytes);
        EXPECT_EQ(d.OpenTiffFile("/x.tif"), OpenOutcome::NotTiff);
        EXPECT_EQ(v.listings, 0);
        EXPECT_EQ(d.PageCount(), 0);
        EXPECT_EQ(d.CurrentPage(), 0);
        EXPECT_EQ(d.FileName(), "/x.tif");
        EXPECT_EQ(v.status[0], "/x.tif");
    }
}

TEST_F(OpeningAFile, LittleAndBigEndianHeadersAreAccepted) {
    Open("/le.tif", EmptyChain(1, 0));
    EXPECT_FALSE(doc.BigEndian());
    EXPECT_EQ(doc.ByteOrderText(), "Intel / Little-endian (IBM)");
    EXPECT_EQ(doc.FirstIfdOffset(), 8u);
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.PageOffset(1), 8u);
    EXPECT_EQ(doc.CurrentPage(), 1);
    EXPECT_EQ(view.rows.size(), 7u);  // an IFD without entries

    Open("/be.tif", EmptyChain(1, 0, true));
    EXPECT_TRUE(doc.BigEndian());
    EXPECT_EQ(doc.ByteOrderText(), "Motorola / Big-endian (Mac)");
    EXPECT_EQ(doc.FirstIfdOffset(), 8u);
    EXPECT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(Cell(3, kValue), "Motorola / Big-endian (Mac)");
    EXPECT_EQ(opened, OpenOutcome::Listed);
}

TEST_F(OpeningAFile, StopRules) {
    const uint32_t lastAt = 8 + 6 * 2;  // third IFD of a chain of three
    Bytes threeThenEnd = EmptyChain(3, 0);
    Bytes loopToFirst = EmptyChain(3, 8);
    Bytes loopToMiddle = EmptyChain(3, 14);
    Bytes loopToSelf = EmptyChain(3, lastAt);
    Bytes nextIsOwnField = EmptyChain(3, lastAt + 2);
    Bytes nextPastEnd = EmptyChain(3, 1000);
    Bytes nextAtEnd = EmptyChain(3, static_cast<uint32_t>(threeThenEnd.size()));
    Bytes truncated = EmptyChain(3, 0);
    truncated.resize(truncated.size() - 2);  // the last next-IFD field is cut short

    const struct {
        const char* name;
        Bytes bytes;
        int pages;
        ChainEnd end;
    } cases[] = {
        {"chain of three", threeThenEnd, 3, ChainEnd::End},
        {"back to the first", loopToFirst, 3, ChainEnd::Loop},
        // Any offset already in the chain ends it.
        {"back to a middle IFD", loopToMiddle, 3, ChainEnd::Loop},
        {"back to itself", loopToSelf, 3, ChainEnd::Loop},
        {"next equals its own next-IFD field", nextIsOwnField, 3, ChainEnd::Loop},
        {"next past the end", nextPastEnd, 3, ChainEnd::Outside},
        {"next at the end: recorded, nothing to read there", nextAtEnd, 4, ChainEnd::Unreadable},
        {"last IFD cut short", truncated, 3, ChainEnd::Unreadable},
        // Long chains are walked whole: fax archives and scans have thousands of pages.
        {"chain of 10,000", EmptyChain(10000, 0), 10000, ChainEnd::End},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListingCapture v;
        MemoryFiles f;
        TiffDocument d(v, f);
        f.Add("/c.tif", c.bytes);
        EXPECT_EQ(d.OpenTiffFile("/c.tif"), OpenOutcome::Listed);
        ASSERT_EQ(d.PageCount(), c.pages);
        EXPECT_EQ(d.Listed().Chain.end, c.end);
        for (int k = 1; k <= std::min(c.pages, 3); ++k) EXPECT_EQ(d.PageOffset(k), 8u + 6 * (k - 1)) << k;
    }
}

TEST_F(OpeningAFile, EveryPageOfALongChainIsListedAndTheCountIsTrue) {
    Open("/long.tif", EmptyChain(10000, 0));
    doc.ShowPage(10000);
    EXPECT_EQ(view.status[1], "Page 10000 of 10000");
    EXPECT_EQ(Cell(1, kValue), "10000");
    EXPECT_EQ(Cell(2, kValue), "10000");
    EXPECT_FALSE(view.next);
    EXPECT_TRUE(view.previous);
}

TEST(PageChainWalk, TheBoundAgainstHostileFilesIsSaidAndLoopsEndInAnyOrder) {
    // The bound itself is ten million pages; a smaller one shows the rule.
    MemoryByteSource longChain(EmptyChain(300, 0));
    const PageChain cut = WalkPageChain(longChain, TiffLayout{}, 8, longChain.Size(), 255);
    EXPECT_EQ(cut.offsets.size(), 255u);
    EXPECT_EQ(cut.end, ChainEnd::Limit);
    EXPECT_EQ(PageStatusText(7, cut), "Page 7 of 255 or more");

    // Pages written back to front, the last leading back to the middle one.
    Bytes b = Header(false, 20);
    b.resize(26);
    PutIfd(b, 20, {}, 14);
    PutIfd(b, 14, {}, 8);
    PutIfd(b, 8, {}, 14);
    MemoryByteSource backwards(b);
    const PageChain loop = WalkPageChain(backwards, TiffLayout{}, 20, b.size());
    EXPECT_EQ(loop.offsets, (std::vector<uint64_t>{20, 14, 8}));
    EXPECT_EQ(loop.end, ChainEnd::Loop);
    for (uint64_t offset : {8u, 14u, 20u}) EXPECT_TRUE(loop.HasPage(offset)) << offset;
    EXPECT_FALSE(loop.HasPage(26));
}

TEST_F(OpeningAFile, StatusPanelZeroShortensLongPaths) {
    const std::string p30 = "/" + std::string(25, 'a') + ".tif";
    const std::string p31 = "/" + std::string(26, 'b') + ".tif";
    const std::string p40 = "/" + std::string(35, 'c') + ".tif";
    ASSERT_EQ(p30.size(), 30u);
    ASSERT_EQ(p31.size(), 31u);
    ASSERT_EQ(p40.size(), 40u);
    Open(p30, EmptyChain(1, 0));
    EXPECT_EQ(view.status[0], p30);
    Open(p31, EmptyChain(1, 0));
    EXPECT_EQ(view.status[0], "..." + p31);
    Open(p40, EmptyChain(1, 0));
    EXPECT_EQ(view.status[0], "..." + p40.substr(9));
    EXPECT_EQ(view.status[0].size(), 34u);

    // A character of several bytes counts once and is never cut.
    const std::string wide = "/\xC3\xBC" + std::string(27, 'e') + "\xE2\x82\xAC";  // 30 characters, 33 bytes
    Open(wide, EmptyChain(1, 0));
    EXPECT_EQ(view.status[0], wide);
    const std::string wider = "/x" + wide;  // 32 characters: the last 31 begin at the "x"
    Open(wider, EmptyChain(1, 0));
    EXPECT_EQ(view.status[0], "...x" + wide);
}

TEST_F(OpeningAFile, MissingPathChangesNothing) {
    EXPECT_EQ(doc.OpenTiffFile("/nothing/here.tif"), OpenOutcome::NoFile);
    EXPECT_EQ(doc.OpenTiffFile(""), OpenOutcome::NoFile);
    EXPECT_EQ(files.opens, 0);
    EXPECT_TRUE(doc.FileName().empty());
    EXPECT_EQ(view.status[0], "Filename");
    EXPECT_EQ(view.listings, 0);
}

TEST_F(OpeningAFile, DirectoryOnDiskCountsAsNoFile) {
    ListingCapture v;
    TiffDocument d(v);  // the real file system
    EXPECT_EQ(d.OpenTiffFile(::testing::TempDir()), OpenOutcome::NoFile);
    EXPECT_TRUE(d.FileName().empty());
}

TEST_F(OpeningAFile, UnreadableFileRaisesTheOpenErrorAfterNamingIt) {
    files.AddUnreadable("/locked.tif");
    EXPECT_THROW(doc.OpenTiffFile("/locked.tif"), std::runtime_error);
    EXPECT_EQ(doc.FileName(), "/locked.tif");
    EXPECT_EQ(view.status[0], "/locked.tif");
}

TEST_F(OpeningAFile, RejectedFileKeepsTheListedDocumentAndItsPages) {
    Open("/good.tif", build::SampleTiff(false));
    ASSERT_EQ(doc.PageCount(), 3);
    doc.ShowPage(2);
    const auto rowsBefore = view.rows;
    const int listings = view.listings;

    // A big-endian header whose first offset is bad: it changes the byte order fields.
    Bytes bad = Header(true, 0x7FFFFFF0u);
    Open("/bad.tif", bad);
    EXPECT_EQ(opened, OpenOutcome::NotTiff);
    EXPECT_EQ(doc.Refusal().fault, HeaderFault::FirstIfdOutside);
    EXPECT_EQ(view.listings, listings);
    EXPECT_EQ(view.rows, rowsBefore);
    EXPECT_EQ(doc.PageCount(), 3);
    EXPECT_EQ(doc.CurrentPage(), 2);
    EXPECT_EQ(doc.FileName(), "/bad.tif");
    EXPECT_TRUE(doc.BigEndian());
    EXPECT_EQ(view.status[0], "/bad.tif");

    // Paging still reads the listed document, in its own byte order.
    doc.ShowPage(3);
    ListingCapture fresh;
    MemoryFiles freshFiles;
    TiffDocument reference(fresh, freshFiles);
    freshFiles.Add("/good.tif", build::SampleTiff(false));
    reference.OpenTiffFile("/good.tif");
    reference.ShowPage(3);
    EXPECT_EQ(view.rows, fresh.rows);
    EXPECT_EQ(doc.Listed().FileName, "/good.tif");
}

TEST_F(OpeningAFile, FilesOfMoreThanTwoGigabytesOpenAndList) {
    // A sparse 3 GiB file whose only IFD lies 64 bytes before its end.
    const uint64_t size = 3ull << 30;
    const uint32_t ifd = static_cast<uint32_t>(size - 64);
    Bytes ifdBytes(18);
    PutIfd(ifdBytes, 0, {{256, 4, 1, 640}}, 0);
    files.AddSparse("/big.tif", size, {{0, Header(false, ifd)}, {ifd, ifdBytes}});
    EXPECT_EQ(doc.OpenTiffFile("/big.tif"), OpenOutcome::Listed);
    EXPECT_EQ(doc.FileSize(), size);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(doc.PageOffset(1), ifd);
    ASSERT_EQ(view.rows.size(), 8u);
    // Positions above 2^31 are true positions.
    EXPECT_EQ(Cell(5, kTagPos), std::to_string(ifd + 2));
    EXPECT_EQ(Cell(5, kValue), "640");
}
