#pragma once
// The picture of a page, decoded by libtiff and converted for display the
// way TIFFReadRGBAImage converts (any bit depth, planes, palette, YCbCr,
// CMYK), scaled down as it is read: only the strips and tiles holding the
// rows the scale shows are decoded, and a reduced-resolution SubIFD of the
// page stands in for it when it is large enough for the scale.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tiff/facts/read/ByteSource.h"

namespace brellix {

// A strip or tile of the page and where it lies in the picture.
struct PictureBlock {
    uint64_t index = 0;  // from 0, as the page's StripOffsets or TileOffsets list it
    int x = 0, y = 0, width = 0, height = 0;
    bool failed = false;
    std::string failure;  // libtiff's words when it failed
};

// The most failed blocks a picture names; past them, they are only counted.
inline constexpr std::size_t kMaxFailedBlocksNamed = 10000;

struct Picture {
    int width = 0, height = 0;  // of the picture, in pixels
    std::vector<uint8_t> rgba;  // width * height pixels, R G B A bytes, rows from the top
    uint32_t imageWidth = 0, imageLength = 0;  // of the page
    double scale = 1;  // picture pixels per pixel of the page
    bool tiled = false;
    // The page's strips or tiles (of its first plane) as a grid: blocksAcross
    // by blocksDown blocks of blockWidth x blockLength pixels of the page, so
    // that a page of millions of strips costs no record a strip.
    uint64_t blocksAcross = 0, blocksDown = 0;
    uint64_t blockWidth = 0, blockLength = 0;
    std::vector<PictureBlock> failed;  // the blocks that failed, by index, at most kMaxFailedBlocksNamed
    uint64_t failedNotNamed = 0;       // and how many more failed
    uint64_t BlockCount() const { return blocksAcross * blocksDown; }
    std::string shownFrom;  // "the page", or the reduced-resolution SubIFD that stands in for it
    std::string whyNot;     // why nothing can be shown; empty when the picture holds the page
    bool stopped = false;   // the stop flag ended the decoding early
};

// The picture of the image whose IFD is at `ifdOffset`, at most maxWidth x
// maxHeight, its aspect kept. The stop flag is polled between blocks.
Picture DecodePicture(ByteSource& file, uint64_t ifdOffset, int maxWidth, int maxHeight,
                      const std::atomic<bool>* stop = nullptr);

// The block under the picture's pixel (x, y); -1 when there is none.
int64_t BlockAt(const Picture& picture, int x, int y);

// Block `index` and where it lies in the picture; failed, with libtiff's
// words, when it is one of the failed blocks named.
PictureBlock BlockOf(const Picture& picture, uint64_t index);

}  // namespace brellix
