// The picture of a page of very many strips: its blocks as a grid rather
// than a record a strip, a click mapped to the strip under it, and the
// failed strips named up to their bound and counted past it.
#include <gtest/gtest.h>

#include "tiff/decode/Picture.h"
#include "tiff/facts/read/ByteSource.h"
#include "tools/TiffBuilder.h"

namespace brellix {
namespace {

// A page one pixel wide and `rows` high, a strip a row, each strip LZW of
// bytes that do not decode ("Not enough data" or a code not in its table).
std::vector<uint8_t> PageOfBrokenStrips(uint32_t rows) {
    build::TiffBuilder b(false);
    const uint32_t garbage = b.AddBlob(std::vector<uint8_t>(8, 0xFF));
    b.AddPage({build::Long(256, {1}), build::Long(257, {rows}), build::Short(258, {8}), build::Short(259, {5}),
               build::Short(262, {1}), build::Long(273, std::vector<uint32_t>(rows, garbage)), build::Short(277, {1}),
               build::Long(278, {1}), build::Long(279, std::vector<uint32_t>(rows, 8))});
    return b.Build();
}

TEST(PictureOfManyStrips, IsAGridWhoseFailuresAreNamedUpToTheirBound) {
    const uint32_t rows = 12000;
    const std::vector<uint8_t> bytes = PageOfBrokenStrips(rows);
    MemoryByteSource file(bytes);
    const uint64_t ifd = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint64_t(bytes[7]) << 24;  // little-endian header
    const Picture p = DecodePicture(file, ifd, 16, rows);  // every row shown
    ASSERT_TRUE(p.whyNot.empty()) << p.whyNot;
    EXPECT_EQ(p.BlockCount(), rows);
    EXPECT_EQ(p.height, static_cast<int>(rows));
    // Every strip failed: the first ones named in order, the rest counted.
    ASSERT_EQ(p.failed.size(), kMaxFailedBlocksNamed);
    EXPECT_EQ(p.failedNotNamed, rows - kMaxFailedBlocksNamed);
    for (std::size_t i = 0; i < p.failed.size(); ++i) ASSERT_EQ(p.failed[i].index, i);
    // A pixel's block is the strip of its row; one outside the picture has none.
    EXPECT_EQ(BlockAt(p, 0, 0), 0);
    EXPECT_EQ(BlockAt(p, 0, 7777), 7777);
    EXPECT_EQ(BlockAt(p, 0, static_cast<int>(rows) - 1), static_cast<int64_t>(rows) - 1);
    EXPECT_EQ(BlockAt(p, 0, static_cast<int>(rows)), -1);
    EXPECT_EQ(BlockAt(p, -1, 0), -1);
    const PictureBlock b = BlockOf(p, 7777);
    EXPECT_EQ(b.y, 7777);
    EXPECT_EQ(b.height, 1);
    EXPECT_TRUE(b.failed);
    EXPECT_FALSE(b.failure.empty());
    EXPECT_FALSE(BlockOf(p, rows - 1).failed);  // failed, but past the names kept
}

}  // namespace
}  // namespace brellix
