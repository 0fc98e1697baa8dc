// BigTIFF: 8-byte offsets and counts, 20-byte entries, listed like classic pages.
#include "tests/support/DocumentFixture.h"
#include "tiff/edit/AsciiEdit.h"

using namespace brellix;
using namespace brellix::testing;
using Row = std::vector<std::string>;

namespace {

// Two pages. Page 1 at 16: ImageWidth SHORT 640, Software "SEVEN!" inside
// its 8-byte field, StripOffsets LONG8 2^33, ImageDescription of 12 bytes at
// 200, XResolution RATIONAL 300/1 inside its field. Page 2 at 150: one entry.
Bytes TwoBigPages(bool big) {
    Bytes b = BigHeader(big, 16);
    b.resize(220);
    auto shortField = [big](uint64_t v) { return big ? v << 48 : v; };
    auto rationalField = [big](uint32_t n, uint32_t d) {
        return big ? (static_cast<uint64_t>(n) << 32) | d : (static_cast<uint64_t>(d) << 32) | n;
    };
    PutBigIfd(b, 16,
              {{256, 3, 1, shortField(640)}, {305, 2, 7, 0}, {273, 16, 1, 1ull << 33}, {270, 2, 12, 200},
               {282, 5, 1, rationalField(300, 1)}},
              150, big);
    PutText(b, 16 + 8 + 20 + 12, std::string("SEVEN!") + '\0');
    PutBigIfd(b, 150, {{257, 4, 1, big ? 480ull << 32 : 480ull}}, 0, big);
    PutText(b, 200, std::string("ELEVEN CHRS") + '\0');
    return b;
}

}  // namespace

using BigTiff = DocumentTest;

TEST_F(BigTiff, PagesListLikeClassicPagesWithTruePositions) {
    Open("/big.tif", TwoBigPages(false));
    ASSERT_EQ(opened, OpenOutcome::Listed);
    EXPECT_EQ(doc.Format(), TiffFormat::Big);
    EXPECT_EQ(doc.PageCount(), 2);
    EXPECT_EQ(doc.PageOffset(2), 150u);
    EXPECT_EQ(doc.Listed().Chain.end, ChainEnd::End);
    EXPECT_EQ(Cell(3, kValue), "Intel / Little-endian (IBM), BigTIFF");
    const std::vector<Row> expected = {
        {"1", "24", "256", "ImageWidth         ", "640", "Short", "1", "36"},
        {"2", "44", "305", "Software           ", "SEVEN!", "Ascii", "7", "56"},
        {"3", "64", "273", "StripOffsets       ", "8589934592", "Long8", "1", "76"},
        {"4", "84", "270", "ImageDescript.     ", "ELEVEN CHRS", "Ascii", "12", "200"},
        {"5", "104", "282", "XResolution        ", "300", "Rational", "1", "116"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Cells(5 + i), expected[i]) << i;
    EXPECT_EQ(view.status[2], "Image width:    54.19 mm;  Image length: ");
    doc.ShowPage(2);
    EXPECT_EQ(Cells(5), (Row{"1", "158", "257", "ImageLength        ", "480", "Long", "1", "170"}));
}

TEST_F(BigTiff, ABigEndianTwinListsTheSameValues) {
    ListingCapture bigView;
    MemoryFiles bigFiles;
    TiffDocument big(bigView, bigFiles);
    bigFiles.Add("/be.tif", TwoBigPages(true));
    big.OpenTiffFile("/be.tif");
    Open("/le.tif", TwoBigPages(false));
    for (int page = 1; page <= 2; ++page) {
        doc.ShowPage(page);
        big.ShowPage(page);
        ASSERT_EQ(view.rows.size(), bigView.rows.size());
        for (std::size_t r = 4; r < view.rows.size(); ++r) EXPECT_EQ(view.rows[r], bigView.rows[r]) << page << " " << r;
    }
}

TEST_F(BigTiff, HeadersThatAreNoBigTiffAreRefused) {
    const struct {
        const char* name;
        std::function<void(Bytes&)> change;
    } cases[] = {
        {"offset size 4", [](Bytes& b) { build::Store16(b, 4, 4, false); }},
        {"reserved field not 0", [](Bytes& b) { build::Store16(b, 6, 1, false); }},
        {"cut after 12 bytes", [](Bytes& b) { b.resize(12); }},
        {"first offset beyond the end", [](Bytes& b) { Store64(b, 8, 1u << 20, false); }},
        {"first offset 0", [](Bytes& b) { Store64(b, 8, 0, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListingCapture v;
        MemoryFiles f;
        TiffDocument d(v, f);
        Bytes b = TwoBigPages(false);
        c.change(b);
        f.Add("/x.tif", b);
        EXPECT_EQ(d.OpenTiffFile("/x.tif"), OpenOutcome::NotTiff);
    }
}

TEST_F(BigTiff, ValuesInsideAndOutsideTheEntryAreEdited) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        Open("/big.tif", TwoBigPages(big));
        const ListedPlace place = doc.PlaceOfRows();
        for (const auto& [row, typed, at, written] :
             {std::tuple{6, "NEW", 56u, "NEW   "}, std::tuple{8, "LONG VALUE AT 200", 200u, "LONG VALUE "}}) {
            const auto plan = PlanAsciiEdit(*view.rows[row].Entry(), doc.Listed().Layout);
            ASSERT_TRUE(plan) << plan.Message();
            Bytes bytes = files.Bytes("/big.tif");
            MemoryByteSource source(bytes);
            const auto loaded = ReadListedValue(source, place, *plan);
            ASSERT_TRUE(loaded) << loaded.Message();
            EXPECT_EQ(*loaded, view.rows[row].SubItem(kValue));
            EXPECT_EQ(FittedValue(typed, plan->length), written);
            EXPECT_EQ(plan->valuePosition, at);
        }
    }
}
