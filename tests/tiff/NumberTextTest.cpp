#include <gtest/gtest.h>

#include "tiff/listing/NumberText.h"

using namespace brellix;

namespace {

std::string Text(const NumberChars& chars) { return std::string(chars.View()); }

}  // namespace

TEST(NumberText, DecimalIsSignedAndHexIsTheBitPattern) {
    EXPECT_EQ(Text(DecimalChars(0)), "0");
    EXPECT_EQ(Text(DecimalChars(270)), "270");
    EXPECT_EQ(Text(DecimalChars(0xFFFFFFFFu)), "-1");
    EXPECT_EQ(Text(DecimalChars(0x80000000u)), "-2147483648");
    EXPECT_EQ(Text(HexChars(0)), "0");
    EXPECT_EQ(Text(HexChars(270)), "10E");
    EXPECT_EQ(Text(HexChars(0xFFFFFFFFu)), "FFFFFFFF");
}

TEST(NumberText, PositionsAreUnsignedAndTheirWidthsKnownWithoutTheText) {
    const uint64_t cases[] = {0, 9, 10, 255, 256, 2147483648u, 4294967295u, 4294967306u, UINT64_MAX};
    for (uint64_t v : cases) {
        EXPECT_EQ(std::string(UnsignedChars(v).View()), std::to_string(v));
        EXPECT_EQ(DecimalWidth(v), std::to_string(v).size()) << v;
        EXPECT_EQ(HexWidth(v), HexChars64(v).View().size()) << v;
    }
    EXPECT_EQ(std::string(HexChars64(0x100000068u).View()), "100000068");
    EXPECT_EQ(std::string(HexChars64(UINT64_MAX).View()), "FFFFFFFFFFFFFFFF");
    for (uint32_t bits : {0u, 7u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(Signed32Width(bits), DecimalChars(bits).View().size()) << bits;
    EXPECT_EQ(ParsePosition("4294967306", false), 4294967306u);
    EXPECT_EQ(ParsePosition("10000000a", true), 0x10000000Au);
    EXPECT_EQ(ParsePosition("-1", false), std::nullopt);
    EXPECT_EQ(ParsePosition("18446744073709551616", false), std::nullopt);  // 2^64
}

TEST(NumberText, ParsingDecimalAndHex) {
    EXPECT_EQ(ParsePosition("3A", true), 58u);
    EXPECT_EQ(ParsePosition("ffffffff", true), 0xFFFFFFFFu);
    EXPECT_EQ(ParsePosition("10000000000000000", true), std::nullopt);  // 2^64
    EXPECT_EQ(ParsePosition("3G", true), std::nullopt);
}

TEST(NumberText, MillimetresAreEightWideWithTheLocaleSeparator) {
    EXPECT_EQ(MillimetreText(850, 100, 25.4L, '.'), "  215.90");
    EXPECT_EQ(MillimetreText(850, 100, 25.4L, ','), "  215,90");
    EXPECT_EQ(MillimetreText(2000000000, 1, 25.4L, '.'), "50800000000.00");
    EXPECT_EQ(MillimetreText(-96, 72, 25.4L, '.'), "  -33.87");
    EXPECT_EQ(MillimetreText(300, 118, 10.0L, '.'), "   25.42");
}
