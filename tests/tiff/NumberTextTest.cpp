#include <gtest/gtest.h>

#include "tiff/NumberText.h"

using namespace brellix;

TEST(NumberText, DecimalIsSignedAndHexIsTheBitPattern) {
    EXPECT_EQ(DecimalText(0), "0");
    EXPECT_EQ(DecimalText(270), "270");
    EXPECT_EQ(DecimalText(0xFFFFFFFFu), "-1");
    EXPECT_EQ(DecimalText(0x80000000u), "-2147483648");
    EXPECT_EQ(HexText(0), "0");
    EXPECT_EQ(HexText(270), "10E");
    EXPECT_EQ(HexText(0xFFFFFFFFu), "FFFFFFFF");
}

TEST(NumberText, RationalRoundsHalfToEven) {
    const struct {
        int32_t n, d;
        const char* text;
    } cases[] = {
        {72, 1, "72"},   {1, 3, "0"},    {2, 3, "1"},     {5, 2, "2"},   {7, 2, "4"},
        {-5, 2, "-2"},   {-7, 2, "-4"},  {5, -2, "-2"},   {-5, -2, "2"}, {123, 0, "0"},
        {0, 0, "0"},     {INT32_MIN, -1, "2147483648"},   {INT32_MAX, 1, "2147483647"},
        {INT32_MIN, 2, "-1073741824"},   {-1, 3, "0"},    {-2, 3, "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundedQuotientText(c.n, c.d), c.text) << c.n << "/" << c.d;
}

TEST(NumberText, ParsingDecimalAndHex) {
    EXPECT_EQ(ParseDecimal32("58"), 58);
    EXPECT_EQ(ParseDecimal32("-1"), -1);
    EXPECT_EQ(ParseDecimal32("2147483648"), std::nullopt);
    EXPECT_EQ(ParseDecimal32(""), std::nullopt);
    EXPECT_EQ(ParseDecimal32("-"), std::nullopt);
    EXPECT_EQ(ParseDecimal32(" 5"), std::nullopt);
    EXPECT_EQ(ParseHex32("3A"), 58u);
    EXPECT_EQ(ParseHex32("ffffffff"), 0xFFFFFFFFu);
    EXPECT_EQ(ParseHex32("100000000"), std::nullopt);
    EXPECT_EQ(ParseHex32("3G"), std::nullopt);
}

TEST(NumberText, MillimetresAreEightWideWithTheLocaleSeparator) {
    EXPECT_EQ(MillimetreText(850, 100, 25.4L, '.'), "  215.90");
    EXPECT_EQ(MillimetreText(850, 100, 25.4L, ','), "  215,90");
    EXPECT_EQ(MillimetreText(2000000000, 1, 25.4L, '.'), "50800000000.00");
    EXPECT_EQ(MillimetreText(-96, 72, 25.4L, '.'), "  -33.87");
    EXPECT_EQ(MillimetreText(300, 118, 10.0L, '.'), "   25.42");
}
