// Listing one page: rows, values, positions, status texts and page buttons.
#include "config/BuildConfig.h"
#include "tests/support/DocumentFixture.h"
#include "tiff/facts/read/IfdReader.h"

using namespace brellix;
using namespace brellix::testing;
using Row = std::vector<std::string>;

namespace {

// The 64-byte file of the worked example: ImageWidth 850 (SHORT),
// XResolution 100/1 at 50, Software "ABCDE" at 58.
Bytes WorkedExample() {
    Bytes b = Header(false, 8);
    b.resize(64);
    PutIfd(b, 8, {{256, 3, 1, 850}, {282, 5, 1, 50}, {305, 2, 6, 58}}, 0);
    build::Store32(b, 50, 100, false);
    build::Store32(b, 54, 1, false);
    PutText(b, 58, std::string("ABCDE") + '\0');
    return b;
}

}  // namespace

using PageListing = DocumentTest;

TEST_F(PageListing, WorkedExampleInBothModes) {
    Open("/w.tif", WorkedExample());
    ASSERT_EQ(view.rows.size(), 10u);
    const std::string label256 = "ImageWidth         ", label282 = "XResolution        ", label305 = "Software           ";
    const std::vector<Row> expected = {
        {"", "", "", "Filename", "/w.tif"},
        {"", "", "", "Total Pages", "1"},
        {"", "", "", "Current Page", "1"},
        {"", "", "", "Byte order Header", "Intel / Little-endian (IBM)"},
        {""},
        {"1", "10", "256", label256, "850", "Short", "1", "18"},
        {"2", "22", "282", label282, "100", "Rational", "1", "50"},
        {"3", "34", "305", label305, "ABCDE", "Ascii", "6", "58"},
        {""},
        {"", "", "", "Brellix Ver " BRELLIX_VERSION, CreditText()},
    };
    for (std::size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(Cells(r), expected[r]) << "row " << r;
    EXPECT_EQ(view.status[1], "Page 1 of 1");
    EXPECT_EQ(view.status[2], "Image width:   215.90 mm;  Image length: ");

    view.hexMode = true;
    doc.ShowPage(1);
    EXPECT_EQ(Cells(5), (Row{"1", "A", "100", label256, "850", "Short", "1", "12"}));
    EXPECT_EQ(Cells(6), (Row{"2", "16", "11A", label282, "100", "Rational", "1", "32"}));
    EXPECT_EQ(Cells(7), (Row{"3", "22", "131", label305, "ABCDE", "Ascii", "6", "3A"}));
    EXPECT_EQ(Cells(1), expected[1]);
}

TEST_F(PageListing, PageButtonsFollowThePageAndCount) {
    Open("/s.tif", build::SampleTiff(false));
    const struct {
        int page;
        bool previous, next;  // enabled
    } cases[] = {
        {1, false, true},
        {2, true, true},
        {3, true, false},
    };
    for (const auto& c : cases) {
        doc.ShowPage(c.page);
        EXPECT_EQ(view.previous, c.previous) << c.page;
        EXPECT_EQ(view.next, c.next) << c.page;
        EXPECT_EQ(view.status[1], "Page " + std::to_string(c.page) + " of 3");
        EXPECT_EQ(doc.CurrentPage(), c.page);
    }
    Open("/w.tif", WorkedExample());
    EXPECT_FALSE(view.previous);
    EXPECT_FALSE(view.next);
}

TEST_F(PageListing, PagesWithoutAnOffsetListOnlyTheSummary) {
    Open("/w.tif", WorkedExample());
    const std::string sizeText = view.status[2];
    for (int page : {0, 2, 255, -3}) {
        doc.ShowPage(page);
        ASSERT_EQ(view.rows.size(), 5u) << page;
        EXPECT_EQ(Cell(2, kValue), std::to_string(page));
        EXPECT_EQ(view.status[1], "Page " + std::to_string(page) + " of 1");
        EXPECT_EQ(view.status[2], sizeText);
        EXPECT_EQ(doc.CurrentPage(), page);
    }
}

TEST_F(PageListing, ShowPageWithoutADocumentOnlyMovesTheCurrentPage) {
    view.previous = true;
    doc.ShowPage(4);
    EXPECT_EQ(doc.CurrentPage(), 4);
    EXPECT_EQ(view.listings, 0);
    EXPECT_TRUE(view.previous);
    EXPECT_EQ(view.status[1], "Pages");
}

TEST_F(PageListing, ShortValuesLiveInTheirEntry) {
    // Values that fit in the 4-byte field are read from it and located at P + 8.
    Bytes b = Header(false, 8);
    b.resize(8 + 2 + 12 * 6 + 4);
    PutIfd(b, 8,
           {{305, 2, 4, 0x00434241u},   // "ABC" and its NUL inside the entry
            {306, 2, 1, 0x41414141u},   // only the NUL: empty
            {307, 2, 0, 0x41414141u},   // no bytes at all
            {258, 3, 2, 0x00100008u},   // two SHORTs, 8 and 16
            {277, 1, 3, 0x00030201u},   // three BYTEs
            {33434, 5, 1, 0x41424344u}}, // a RATIONAL never fits
           0);
    ListFile(b);
    EXPECT_EQ(Cells(5), (Row{"1", "10", "305", "Software           ", "ABC", "Ascii", "4", "18"}));
    EXPECT_EQ(Cell(6, kValue), "");
    EXPECT_EQ(Cell(6, kValuePos), "30");
    EXPECT_EQ(Cell(7, kValue), "");
    EXPECT_EQ(Cell(7, kLength), "0");
    EXPECT_EQ(Cell(8, kValue), std::to_string(0x00100008));
    EXPECT_EQ(Cell(8, kValuePos), "54");
    EXPECT_EQ(Cell(9, kValuePos), "66");
    EXPECT_EQ(Cell(10, kValue), "");  // points far past the end
    EXPECT_EQ(Cell(10, kValuePos), std::to_string(0x41424344));
}

TEST_F(PageListing, BigEndianTwinListsTheSameValues) {
    ListingCapture bigView;
    MemoryFiles bigFiles;
    TiffDocument big(bigView, bigFiles);
    bigFiles.Add("/s.tif", build::SampleTiff(true));
    Open("/s.tif", build::SampleTiff(false));
    big.OpenTiffFile("/s.tif");
    ASSERT_EQ(big.PageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        doc.ShowPage(page);
        big.ShowPage(page);
        ASSERT_EQ(view.rows.size(), bigView.rows.size());
        for (std::size_t r = 0; r < view.rows.size(); ++r) {
            if (r == 3) continue;  // the byte order row differs
            EXPECT_EQ(view.rows[r], bigView.rows[r]) << "page " << page << " row " << r;
        }
        EXPECT_EQ(view.status, bigView.status);
    }
    EXPECT_EQ(Cell(6, kValue), "96");  // ImageWidth, a single SHORT
}

TEST_F(PageListing, BigEndianSingleShortWidthIsItsValue) {
    Bytes b = Header(true, 8);
    b.resize(8 + 2 + 24 + 4 + 8);
    PutIfd(b, 8, {{256, 3, 1, 1024u << 16}, {282, 5, 1, 38}}, 0, true);
    build::Store32(b, 38, 254, true);
    build::Store32(b, 42, 1, true);
    Open("/be.tif", b);
    EXPECT_EQ(Cell(5, kValue), "1024");
    EXPECT_EQ(Cell(5, kValuePos), "18");
    EXPECT_EQ(doc.Measurements().ImageWidth, 1024);
    EXPECT_EQ(view.status[2], "Image width:   102.40 mm;  Image length: ");
}

TEST_F(PageListing, ValueFieldOfAllOnes) {
    Bytes b = Header(false, 8);
    b.resize(8 + 2 + 24 + 4);
    PutIfd(b, 8, {{270, 2, 20, 0xFFFFFFFFu}, {273, 4, 1, 0xFFFFFFFFu}}, 0);
    ListFile(b);
    EXPECT_EQ(Cell(5, kValue), "");
    EXPECT_EQ(Cell(5, kValuePos), "4294967295");  // a position, unsigned
    EXPECT_EQ(Cell(6, kValue), "-1");          // a value, signed
    view.hexMode = true;
    doc.ShowPage(1);
    EXPECT_EQ(Cell(5, kValuePos), "FFFFFFFF");
}

TEST_F(PageListing, MeasurementsAndTheirFailures) {
    Bytes b = Header(false, 8);
    const uint32_t end = 8 + 2 + 12 * 6 + 4;
    b.resize(end + 8);
    PutIfd(b, 8,
           {{256, 4, 1, 300},
            {257, 3, 1, 600},
            {282, 5, 1, 5000},          // beyond the end: the row stops after "Value"
            {283, 5, 1, end + 4},       // starts four bytes before the end: cannot be read whole
            {282, 4, 1, 72},            // a LONG XResolution sets nothing
            {296, 3, 1, 3}},
           0);
    build::Store32(b, end, 118, false);
    ListFile(b);
    EXPECT_EQ(Cells(7), (Row{"3", "34", "282", "XResolution        ", ""}));
    EXPECT_EQ(Cells(8), (Row{"4", "46", "283", "YResolution        ", ""}));
    EXPECT_EQ(Cells(9), (Row{"5", "58", "282", "XResolution        ", "72", "Long", "1", "66"}));
    EXPECT_EQ(Cell(10, kValue), "3");
    EXPECT_EQ(doc.Measurements().XResolution, 0);
    EXPECT_EQ(view.status[2], "Image width:   Image length: ");
}

TEST_F(PageListing, CentimetreResolutionAndTheLastEntryWins) {
    Bytes b = Header(false, 8);
    const uint32_t values = 8 + 2 + 12 * 5 + 4;
    b.resize(values + 16);
    PutIfd(b, 8, {{256, 3, 1, 999}, {256, 3, 1, 300}, {282, 5, 1, values}, {283, 5, 1, values + 8}, {296, 3, 1, 3}}, 0);
    build::Store32(b, values, 118, false);
    build::Store32(b, values + 4, 1, false);
    build::Store32(b, values + 8, 0, false);
    build::Store32(b, values + 12, 0, false);  // 0/0 reads "0": no length
    Open("/cm.tif", b);
    EXPECT_EQ(doc.Measurements().ImageWidth, 300);
    EXPECT_EQ(view.status[2], "Image width:    25.42 mm;  Image length: ");
}

TEST_F(PageListing, MeasurementsStartAgainOnEveryPage) {
    TiffDocument& d = doc;
    Bytes b = Header(false, 8);
    const uint32_t second = 8 + 2 + 24 + 4;
    b.resize(second + 2 + 24 + 4 + 8);
    PutIfd(b, 8, {{256, 3, 1, 720}, {282, 5, 1, second + 30}}, second);
    PutIfd(b, second, {{257, 3, 1, 144}, {283, 5, 1, second + 30}}, 0);
    build::Store32(b, second + 30, 72, false);
    build::Store32(b, second + 34, 1, false);
    Open("/two.tif", b);
    EXPECT_EQ(view.status[2], "Image width:   254.00 mm;  Image length: ");
    d.ShowPage(2);
    EXPECT_EQ(view.status[2], "Image width:   Image length:    50.80 mm");
}

TEST_F(PageListing, ReadsPastTheEndEndTheListingWithoutInventingBytes) {
    // An ASCII value straddling the end, then an IFD cut off in its third entry.
    Bytes b = Header(false, 8);
    b.resize(8 + 2 + 12 * 3 + 4);
    PutIfd(b, 8, {{305, 2, 10, 40}, {306, 2, 6, 44}, {315, 2, 6, 0}}, 0);
    PutText(b, 40, "ABCD");  // "Software" claims nine bytes at 40; the file ends at 45
    b.resize(45);
    Open("/cut.tif", b);
    ASSERT_EQ(view.rows.size(), 7u);  // summary, blank, two rows, no trailer
    EXPECT_EQ(Cell(5, kValue), "");
    EXPECT_EQ(Cells(6).size(), 8u);
    EXPECT_EQ(view.status[2], "Page cut short: 2 of 3 entries in the file");
    EXPECT_FALSE(view.facts.complete);
}

TEST_F(PageListing, AsciiBytesAfterANulStayInTheCell) {
    Bytes b = Header(false, 8);
    b.resize(8 + 2 + 12 + 4);
    PutIfd(b, 8, {{270, 2, 8, 26}}, 0);
    PutText(b, 26, std::string("AB\0CD\xE9\x01", 7) + '\0');
    ListFile(b);
    EXPECT_EQ(Cell(5, kValue), std::string("AB\0CD\xE9\x01", 7));
}

TEST_F(PageListing, EveryPageIsReadAfresh) {
    Open("/w.tif", WorkedExample());
    PutText(files.Bytes("/w.tif"), 58, "VWXYZ");
    doc.ShowPage(1);
    EXPECT_EQ(Cell(7, kValue), "VWXYZ");
    files.Remove("/w.tif");
    const auto rows = view.rows;
    doc.ShowPage(1);  // the file is gone: the rows stay
    EXPECT_EQ(view.rows, rows);
}

TEST_F(PageListing, OpeningAndRefreshingSayWhetherTheyListed) {
    files.Add("/w.tif", WorkedExample());
    files.Add("/text.tif", {'n', 'o', 't', ' ', 't', 'i', 'f', 'f'});
    EXPECT_EQ(doc.OpenTiffFile("/nowhere.tif"), OpenOutcome::NoFile);
    EXPECT_EQ(doc.OpenTiffFile("/text.tif"), OpenOutcome::NotTiff);
    EXPECT_EQ(doc.Refusal().reason, "bytes 0-1 are 'no', not 'II' or 'MM'");
    EXPECT_EQ(doc.OpenTiffFile("/w.tif"), OpenOutcome::Listed);
    EXPECT_TRUE(doc.RefreshAndShowPage(1));
    files.Bytes("/w.tif")[0] = 'X';  // no longer TIFF
    EXPECT_FALSE(doc.RefreshAndShowPage(1));
    files.Remove("/w.tif");
    EXPECT_FALSE(doc.RefreshAndShowPage(1));
    EXPECT_EQ(Cell(7, kValue), "ABCDE");  // the listing stays
}

TEST(IfdReading, ASecondPassOverAnIfdReadsNothingAgain) {
    // The listing reads the page's measurements, then its rows: the entries are read once.
    class CountingSource final : public ByteSource {
    public:
        explicit CountingSource(Bytes bytes) : inner_(std::move(bytes)) {}
        uint64_t Size() const override { return inner_.Size(); }
        std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override {
            reads += n > 8;  // reads of more than a count or an offset: the entries
            return inner_.ReadAt(pos, out, n);
        }
        int reads = 0;

    private:
        MemoryByteSource inner_;
    };
    CountingSource file(build::SampleTiff(false));
    IfdReader reader(file, TiffLayout{}, 18440);
    int raw = 0, decoded = 0;
    reader.ForEachRaw([&](const uint8_t*, uint64_t, uint64_t) { ++raw; });
    reader.ForEach([&](const TiffEntry&, uint64_t, uint64_t) { ++decoded; });
    EXPECT_EQ(raw, 19);
    EXPECT_EQ(decoded, 19);
    EXPECT_EQ(file.reads, 1);
}
