// How cells and paths are shown: visible control bytes, paths as the system names them.
#include <gtest/gtest.h>

#include "tiff/listing/DisplayText.h"
#include "tiff/listing/ListingView.h"

using namespace brellix;

TEST(DisplayText, CellBytesAreLatin1WithEveryControlVisible) {
    const struct {
        std::string cell;
        std::string shown;
        std::size_t width;
    } cases[] = {
        {"Plain text", "Plain text", 10},
        {std::string("A\0B", 3), "A\\x00B", 6},
        {"tab\there", "tab\\x09here", 11},
        {"lf\ncr\r", "lf\\x0Acr\\x0D", 12},
        {"del\x7F", "del\\x7F", 7},
        {"\x1B[31m", "\\x1B[31m", 8},       // a terminal's escape
        {"\x9B" "31m", "\\x9B31m", 7},      // the C1 form of the same
        {"\x80\x9F", "\\x80\\x9F", 8},
        {"caf\xE9 \xA0\xFF", "caf\xC3\xA9 \xC2\xA0\xC3\xBF", 7},  // Latin-1 letters and the no-break space
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(AppendCellDisplay(out, c.cell), c.width) << c.shown;
        EXPECT_EQ(out, c.shown);
    }
}

TEST(DisplayText, PathsAreUtf8WithLatin1ForBytesOutsideIt) {
    const struct {
        std::string path;
        std::string utf8;
        std::string shown;
    } cases[] = {
        {"/scans/caf\xC3\xA9.tif", "/scans/caf\xC3\xA9.tif", "/scans/caf\xC3\xA9.tif"},
        {"/x/caf\xE9.tif", "/x/caf\xC3\xA9.tif", "/x/caf\xC3\xA9.tif"},                        // Latin-1 name
        {"/\xE2\x82\xAC-\xE9\xC3\xA9", "/\xE2\x82\xAC-\xC3\xA9\xC3\xA9", "/\xE2\x82\xAC-\xC3\xA9\xC3\xA9"},  // mixed
        {"/cut\xE2\x82", "/cut\xC3\xA2\xC2\x82", "/cut\xC3\xA2\\x82"},                         // a sequence cut short
        {"/over\xC0\xAF", "/over\xC3\x80\xC2\xAF", "/over\xC3\x80\xC2\xAF"},                   // an overlong slash
        {"/new\nline", "/new\nline", "/new\\x0Aline"},
        {"/c1\xC2\x9B", "/c1\xC2\x9B", "/c1\\xC2\\x9B"},                                       // U+009B, the C1 escape
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathUtf8(c.path), c.utf8) << c.shown;
        std::string out;
        AppendPathDisplay(out, c.path);
        EXPECT_EQ(out, c.shown);
    }
}

TEST(DisplayText, RowsShowTheirPathAndCutValues) {
    ListingRow summary("", {"", "", "Filename", "/caf\xC3\xA9.tif"});
    summary.MarkValueAsPath();
    EXPECT_EQ(RowCellDisplay(summary, kValue + 1), "/caf\xC3\xA9.tif");
    EXPECT_EQ(RowCellDisplay(summary, kTagInfo + 1), "Filename");

    ListingRow tag("7", {"10", "270", "ImageDescript.     ", "ABC\xE9", "Ascii", "70001", "26"});
    EXPECT_EQ(RowCellDisplay(tag, kValue + 1), "ABC\xC3\xA9");
    tag.MarkValueCut();
    EXPECT_EQ(RowCellDisplay(tag, kValue + 1), "ABC\xC3\xA9\xE2\x80\xA6");
    std::string out;
    EXPECT_EQ(AppendRowCellDisplay(out, tag, kValue + 1), 5u);
    EXPECT_EQ(RowCellDisplay(tag, 0), "7");
    EXPECT_EQ(RowCellDisplay(tag, kLength + 1), "70001");  // only the value carries the mark
    EXPECT_EQ(RowCellDisplay(ListingRow(""), 5), "");
}
