// Listings that tell the truth about files that are cut short, huge, far
// beyond 2 GiB, odd in their byte order or units, or unsigned where a reader
// might take them as signed.
#include "tests/support/DocumentFixture.h"

using namespace brellix;
using namespace brellix::testing;
using Row = std::vector<std::string>;

using ListingTruth = DocumentTest;

TEST_F(ListingTruth, APageCutShortSaysSoAndShowsNoOtherPagesFigures) {
    Open("/sample.tif", build::SampleTiff(false));
    ASSERT_NE(view.status[2].find(" mm"), std::string::npos);
    ASSERT_TRUE(view.facts.complete);

    const struct {
        const char* name;
        std::size_t size;  // of the file; its IFD at 8 claims 10 entries
        uint16_t claimed;
        const char* status;
        std::size_t tagRows;
    } cases[] = {
        {"three of ten", 46, 10, "Page cut short: 3 of 10 entries in the file", 3},
        {"none of ten", 20, 10, "Page cut short: 0 of 10 entries in the file", 0},
        {"all of them", 8 + 2 + 120 + 4, 10, nullptr, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = Header(false, 8);
        b.resize(c.size);
        build::Store16(b, 8, c.claimed, false);
        for (uint16_t i = 0; i < c.claimed; ++i) {
            const std::size_t at = 10 + 12u * i;
            if (at + 12 > b.size()) break;
            build::Store16(b, at, 256 + i, false);
            build::Store16(b, at + 2, 3, false);
            build::Store32(b, at + 4, 1, false);
        }
        ListFile(b);
        EXPECT_EQ(view.facts.complete, c.status == nullptr);
        if (c.status) EXPECT_EQ(view.status[2], c.status);
        else EXPECT_EQ(view.status[2], "Image width:   Image length: ");
        // Summary and blank rows, the entries there are, and the trailer only for a whole page.
        EXPECT_EQ(view.rows.size(), 5 + c.tagRows + (c.status ? 0 : 2));
    }
    // A count that cannot be read at all.
    Bytes b = Header(false, 8);
    b.resize(9);
    Open("/nocount.tif", b);
    EXPECT_EQ(view.status[2], "Page cut short: its entry count lies beyond the end of the file");
    EXPECT_FALSE(view.facts.complete);
}

TEST_F(ListingTruth, AHugeValueIsListedByItsFirst64KiB) {
    // An ASCII entry of 500,000,001 bytes in a sparse file big enough to hold it.
    const uint64_t count = 500000001;
    Bytes ifd(8 + 2 + 12 + 4);
    PutIfd(ifd, 0, {{270, 2, static_cast<uint32_t>(count), 64}}, 0);
    Bytes text(70000, 'v');
    files.AddSparse("/huge.tif", 64 + count, {{0, Header(false, 8)}, {8, Bytes(ifd.begin(), ifd.end() - 8)}, {64, text}});
    doc.OpenTiffFile("/huge.tif");
    ASSERT_EQ(view.rows.size(), 8u);
    const ListingRow& row = view.rows[5];
    EXPECT_EQ(row.SubItem(kValue), std::string(65536, 'v'));
    EXPECT_TRUE(row.ValueCut());
    EXPECT_EQ(row.SubItem(kLength), "500000001");
    // A value of exactly 64 KiB is whole.
    files.AddSparse("/whole.tif", 64 + 65537, {{0, Header(false, 8)}, {8, Bytes{1, 0, 14, 1, 2, 0, 1, 0, 1, 0, 64, 0, 0, 0}},
                                              {64, Bytes(65536, 'w')}});
    doc.OpenTiffFile("/whole.tif");
    EXPECT_EQ(view.rows[5].SubItem(kValue).size(), 65536u);
    EXPECT_FALSE(view.rows[5].ValueCut());
}

TEST_F(ListingTruth, PositionsAreTrueFilePositions) {
    const struct {
        const char* name;
        uint64_t ifd;
        const char* tagPos;     // of the second entry
        const char* tagPosHex;
        const char* valuePos;   // of the second entry, whose value fits in it
    } cases[] = {
        {"beyond 2 GiB", 2415919104u, "2415919118", "9000000E", "2415919126"},
        // An IFD whose entries run past 4 GiB: positions go on, never wrap to small numbers.
        {"across 4 GiB", 4294967290u, "4294967304", "100000008", "4294967312"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes ifd(2 + 24 + 4);
        PutIfd(ifd, 0, {{256, 3, 1, 640}, {257, 4, 1, 480}}, 0);
        ListingCapture v;
        MemoryFiles f;
        TiffDocument d(v, f);
        f.AddSparse("/far.tif", c.ifd + 64, {{0, Header(false, static_cast<uint32_t>(c.ifd))}, {c.ifd, ifd}});
        d.OpenTiffFile("/far.tif");
        ASSERT_EQ(v.rows.size(), 9u);
        EXPECT_EQ(v.rows[6].SubItem(kTagPos), c.tagPos);
        EXPECT_EQ(v.rows[6].SubItem(kValuePos), c.valuePos);
        EXPECT_EQ(v.rows[6].SubItem(kValue), "480");
        v.hexMode = true;
        d.ShowPage(1);
        EXPECT_EQ(v.rows[6].SubItem(kTagPos), c.tagPosHex);
    }
}

TEST_F(ListingTruth, ValueFieldsReadAsTheFileMeansThem) {
    const struct {
        const char* name;
        bool big;
        RawEntryBytes entry;
        std::string value;
    } cases[] = {
        // No values to decode one by one: the field is one number in the file's order.
        {"big-endian LONG, count 0", true, {273, 4, 0, 8}, "8"},
        {"big-endian SHORT, count 0", true, {258, 3, 0, 8}, "8"},
        {"little-endian LONG, count 0", false, {273, 4, 0, 8}, "8"},
        {"big-endian single SHORT", true, {256, 3, 1, 1024u << 16}, "1024"},
        {"big-endian two SHORTs", true, {258, 3, 2, (8u << 16) | 16u}, std::to_string(8u | (16u << 16))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = Header(c.big, 8);
        b.resize(8 + 2 + 12 + 4);
        PutIfd(b, 8, {c.entry}, 0, c.big);
        ListFile(b);
        EXPECT_EQ(Cell(5, kValue), c.value);
    }
}

TEST_F(ListingTruth, ResolutionUnitIsItsFirstShort) {
    const struct {
        const char* name;
        bool big;
        uint32_t unitField;  // as a number in the file's order
        const char* width;
    } cases[] = {
        {"centimetres", false, 3, "Image width:    25.42 mm;  Image length: "},
        {"centimetres, padding after the value", false, 0x00010003u, "Image width:    25.42 mm;  Image length: "},
        {"centimetres, big-endian with padding", true, 0x00030001u, "Image width:    25.42 mm;  Image length: "},
        {"inches", false, 2, "Image width:    64.58 mm;  Image length: "},
        {"no unit at all", false, 1, "Image width:    64.58 mm;  Image length: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = Header(c.big, 8);
        const uint32_t values = 8 + 2 + 36 + 4;
        b.resize(values + 8);
        PutIfd(b, 8, {{256, 3, 1, c.big ? 300u << 16 : 300u}, {282, 5, 1, values}, {296, 3, 1, c.unitField}}, 0, c.big);
        build::Store32(b, values, 118, c.big);
        build::Store32(b, values + 4, 1, c.big);
        ListFile(b);
        EXPECT_EQ(view.status[2], c.width);
    }
}

TEST_F(ListingTruth, RationalsAreUnsignedAndRoundHalfToEven) {
    const struct {
        uint32_t numerator, denominator;
        const char* value;
        bool rowWhole;  // as an XResolution: a 32-bit integer keeps the row whole
    } cases[] = {
        {72, 1, "72", true},           {1, 3, "0", true},          {2, 3, "1", true},
        {5, 2, "2", true},             {7, 2, "4", true},          {123, 0, "0", true},
        {0, 0, "0", true},
        // libtiff's 32bpp-None.tiff stores 72.009 this way; as signed numbers it would read 0.
        {4294967295u, 59644865u, "72", true},
        {4294967295u, 1, "4294967295", false},  // beyond a signed 32-bit resolution
        {4294967295u, 2, "2147483648", false},
        {4294967295u, 3, "1431655765", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + "/" + std::to_string(c.denominator));
        Bytes b = Header(false, 8);
        const uint32_t values = 8 + 2 + 24 + 4;
        b.resize(values + 8);
        PutIfd(b, 8, {{282, 5, 1, values}, {33434, 5, 1, values}}, 0);
        build::Store32(b, values, c.numerator, false);
        build::Store32(b, values + 4, c.denominator, false);
        ListFile(b);
        EXPECT_EQ(Cell(5, kValue), c.value);
        EXPECT_EQ(Cells(5).size(), c.rowWhole ? 8u : 5u);
        EXPECT_EQ(Cell(6, kValue), c.value);  // ExposureTime: any value keeps its row whole
        EXPECT_EQ(Cells(6).size(), 8u);
        EXPECT_EQ(doc.Measurements().XResolution, c.rowWhole ? std::stoi(c.value) : 0);
    }
}
