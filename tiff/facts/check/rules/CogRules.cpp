// The layout of a cloud-optimized GeoTIFF, as GDAL's validator checks it: the
// first page's IFD at the start of the file (after GDAL's structural metadata,
// when the file has it), the overviews after the full-resolution image,
// each smaller than the one before, their IFDs in that order, the image data
// after every IFD from the smallest overview to the full resolution, each
// image tiled when it is wide, its blocks in order, and the leaders and
// trailers of the blocks where the structural metadata declares them. Told
// only under the cog profile.
#include <algorithm>
#include <array>
#include <cstring>

#include "tiff/facts/check/rules/ImageFacts.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/ByteOrder.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {
namespace {

constexpr const char* kRule = "Cloud optimized GeoTIFF, GDAL's validator";
// Larger than this on a side, an image wants tiles and overviews.
constexpr uint64_t kLargeSide = 512;
// Blocks as wide as an image wider than this are strips, not tiles.
constexpr uint64_t kWidestStrip = 1024;
// The most block offsets read of one image.
constexpr uint64_t kMostBlocks = uint64_t{1} << 22;

// GDAL's structural metadata right after the header: what it declares of the blocks.
struct StructuralMetadata {
    uint64_t end = 0;  // where the first IFD is expected
    bool rowMajor = false;
    bool leaderIsSize = false;
    bool trailerRepeats = false;
    bool edited = false;  // KNOWN_INCOMPATIBLE_EDITION=YES
};

StructuralMetadata ReadStructuralMetadata(Context& c) {
    StructuralMetadata m;
    const uint64_t start = c.layout.HeaderSize();
    m.end = start;
    constexpr std::string_view kKey = "GDAL_STRUCTURAL_METADATA_SIZE=";
    constexpr std::size_t kLine = kKey.size() + 13;  // "000000 bytes\n"
    std::array<char, kLine> line{};
    if (c.file.ReadAt(start, line.data(), line.size()) != line.size()) return m;
    if (std::string_view(line.data(), kKey.size()) != kKey) return m;
    uint64_t size = 0;
    for (std::size_t i = kKey.size(); i < kKey.size() + 6; ++i) {
        if (line[i] < '0' || line[i] > '9') return m;
        size = size * 10 + static_cast<uint64_t>(line[i] - '0');
    }
    std::string text(size, '\0');
    text.resize(c.file.ReadAt(start + kLine, text.data(), text.size()));
    m.rowMajor = text.find("BLOCK_ORDER=ROW_MAJOR") != std::string::npos;
    m.leaderIsSize = text.find("BLOCK_LEADER=SIZE_AS_UINT4") != std::string::npos;
    m.trailerRepeats = text.find("BLOCK_TRAILER=LAST_4_BYTES_REPEATED") != std::string::npos;
    m.edited = text.find("KNOWN_INCOMPATIBLE_EDITION=YES") != std::string::npos;
    m.end = start + kLine + size;
    m.end += m.end % 2;  // the IFD starts on a word boundary
    return m;
}

// One image of the layout: the full resolution or an overview.
struct CogImage {
    std::size_t directory = 0;
    uint64_t ifd = 0;
    uint64_t width = 0, length = 0;
    uint64_t blockWidth = 0;  // the tiles' width; the image's for strips
    const TagSlot* offsets = nullptr;
    const TagSlot* counts = nullptr;
    uint64_t planes = 1;
    std::string name;  // "the full-resolution image", "overview 1"
    DirectoryTags tags;
};

// The first entry of each of the tags the layout reads, and no other: a page may have thousands.
DirectoryTags LayoutTags(Context& c, std::size_t d) {
    static constexpr uint16_t kRead[] = {tag::kNewSubfileType, tag::kImageWidth,     tag::kImageLength,
                                         tag::kStripOffsets,   tag::kSamplesPerPixel, tag::kStripByteCounts,
                                         tag::kPlanarConfiguration, tag::kTileWidth,  tag::kTileOffsets,
                                         tag::kTileByteCounts};
    DirectoryTags tags;
    c.s.ForEachEntry(c.file, d, [&](const TiffEntry& e, uint64_t position, uint64_t number) {
        if (std::find(std::begin(kRead), std::end(kRead), e.Tag) != std::end(kRead))
            tags.Add(TagSlot{e, position, number});
    });
    return tags;
}

CogImage ReadImage(Context& c, std::size_t d, std::string name) {
    CogImage image;
    image.directory = d;
    image.ifd = c.Offset(d);
    image.name = std::move(name);
    image.tags = LayoutTags(c, d);
    const DirectoryTags& t = image.tags;
    image.width = FirstInteger(c, t.Find(tag::kImageWidth)).value_or(0);
    image.length = FirstInteger(c, t.Find(tag::kImageLength)).value_or(0);
    const bool tiled = t.Has(tag::kTileOffsets);
    image.blockWidth = tiled ? FirstInteger(c, t.Find(tag::kTileWidth)).value_or(0) : image.width;
    image.offsets = t.Find(tiled ? tag::kTileOffsets : tag::kStripOffsets);
    image.counts = t.Find(tiled ? tag::kTileByteCounts : tag::kStripByteCounts);
    if (FirstInteger(c, t.Find(tag::kPlanarConfiguration)).value_or(1) == 2)
        image.planes = std::max<uint64_t>(1, FirstInteger(c, t.Find(tag::kSamplesPerPixel)).value_or(1));
    return image;
}

// The full-resolution image (the first page) and its overviews: the pages
// after it of reduced resolution (NewSubfileType bit 0) that are no masks (bit 2).
std::vector<CogImage> ReadImages(Context& c) {
    std::vector<CogImage> images;
    int overview = 0;
    for (uint64_t offset : c.s.chain.offsets) {
        const auto d = c.s.IndexOf(offset);
        if (!d || !c.s.directories[*d].countRead) continue;
        if (images.empty()) {
            images.push_back(ReadImage(c, *d, "the full-resolution image"));
            continue;
        }
        const DirectoryTags tags = LayoutTags(c, *d);
        const uint64_t type = FirstInteger(c, tags.Find(tag::kNewSubfileType)).value_or(0);
        if ((type & 1) != 0 && (type & 4) == 0) images.push_back(ReadImage(c, *d, "overview " + std::to_string(++overview)));
    }
    return images;
}

// Calls visit(index, offset) for the offsets of the image's first plane, in order, a run at a time.
template <typename Visit>
void ForEachBlock(Context& c, const CogImage& image, Visit&& visit) {
    if (!image.offsets) return;
    const uint64_t blocks = std::min(image.offsets->entry.Count / image.planes, kMostBlocks);
    std::vector<uint64_t> run;
    for (uint64_t first = 0; first < blocks; first += 4096) {
        const uint64_t n = std::min<uint64_t>(4096, blocks - first);
        if (!ReadUnsigned(c, *image.offsets, first, n, run)) return;
        for (uint64_t k = 0; k < n; ++k)
            if (!visit(first + k, run[k])) return;
    }
}

// The first block's offset that is not 0 (a block of offset 0 is absent), or 0.
uint64_t FirstBlock(Context& c, const CogImage& image) {
    uint64_t found = 0;
    ForEachBlock(c, image, [&](uint64_t, uint64_t offset) {
        found = offset;
        return offset == 0;
    });
    return found;
}

void Report(Context& c, const CogImage& image, const char* code, Severity severity, uint64_t pos,
            std::optional<uint16_t> tag, const std::string& message, const char* more) {
    c.Report(image.directory, Phase::Image, 0, code, severity, pos, tag, message, kRule, more);
}

std::string Size(const CogImage& image) { return GroupedNumber(image.width) + " \u00d7 " + GroupedNumber(image.length); }

// A wide image in strips, and a large one without overviews.
void CheckTiling(Context& c, const std::vector<CogImage>& images) {
    const CogImage& main = images.front();
    if (main.width <= kLargeSide && main.length <= kLargeSide) return;
    for (const CogImage& image : images) {
        if (image.blockWidth != image.width || image.blockWidth <= kWidestStrip) continue;
        Report(c, image, "cog-not-tiled", Severity::Warning, image.ifd, tag::kTileWidth,
               IfdName(image.ifd) + ": " + image.name + " (" + Size(image) +
                   ") is not tiled: a reader of part of it must read whole rows",
               "images not tiled");
    }
    if (images.size() == 1)
        Report(c, main, "cog-no-overviews", Severity::Info, main.ifd, std::nullopt,
               IfdName(main.ifd) + ": the image is " + Size(main) +
                   ", larger than 512 on a side, and has no overviews for a reader to show it whole",
               "images without overviews");
}

// The first IFD right after the header, or after GDAL's structural metadata.
void CheckFirstIfd(Context& c, const CogImage& main, const StructuralMetadata& metadata) {
    if (main.ifd == c.layout.HeaderSize() || main.ifd == metadata.end) return;
    Report(c, main, "cog-ifd-not-first", Severity::Warning, main.ifd, std::nullopt,
           "the first page's IFD is at " + GroupedNumber(main.ifd) + ", not at " + GroupedNumber(metadata.end) +
               ": a reader of the file's start does not find it there",
           "IFDs out of place");
}

// Each overview smaller than the image before it, its IFD after that one's.
void CheckOverviews(Context& c, const std::vector<CogImage>& images) {
    for (std::size_t i = 1; i < images.size(); ++i) {
        const CogImage& before = images[i - 1];
        const CogImage& image = images[i];
        if (image.width > before.width || image.length > before.length)
            Report(c, image, "cog-overview-larger", Severity::Warning, image.ifd, tag::kImageWidth,
                   IfdName(image.ifd) + ": " + image.name + " (" + Size(image) + ") is larger than " + before.name +
                       " (" + Size(before) + ") before it",
                   "overviews larger than the image before");
        if (image.ifd < before.ifd)
            Report(c, image, "cog-ifd-order", Severity::Warning, image.ifd, std::nullopt,
                   "the IFD of " + image.name + " is at " + GroupedNumber(image.ifd) + ", before that of " +
                       before.name + " at " + GroupedNumber(before.ifd),
                   "IFDs out of order");
    }
}

// The data after the IFDs, the smallest overview's first and the full resolution's last.
void CheckDataOrder(Context& c, const std::vector<CogImage>& images) {
    std::vector<uint64_t> first;
    for (const CogImage& image : images) first.push_back(FirstBlock(c, image));
    const CogImage& last = images.back();
    if (first.back() != 0 && first.back() < last.ifd)
        Report(c, last, "cog-data-order", Severity::Warning, first.back(), last.offsets->entry.Tag,
               "the first block of " + last.name + " is at " + GroupedNumber(first.back()) + ", before its IFD at " +
                   GroupedNumber(last.ifd) + ": the IFDs come before the image data",
               "image data out of order");
    for (std::size_t i = images.size() - 1; i-- > 0;) {
        if (first[i] == 0 || first[i] >= first[i + 1]) continue;
        Report(c, images[i], "cog-data-order", Severity::Warning, first[i], images[i].offsets->entry.Tag,
               "the first block of " + images[i].name + " is at " + GroupedNumber(first[i]) +
                   ", before that of " + images[i + 1].name + " at " + GroupedNumber(first[i + 1]) +
                   ": the smaller images' data comes first",
               "image data out of order");
    }
}

// Each image's blocks in the order of their rows, and their leaders and trailers as declared.
void CheckBlocks(Context& c, const CogImage& image, const StructuralMetadata& metadata) {
    uint64_t previous = 0;
    bool orderTold = false;
    std::vector<uint64_t> counts;
    ForEachBlock(c, image, [&](uint64_t index, uint64_t offset) {
        if (offset == 0) return true;
        if (offset < previous && !orderTold) {
            orderTold = true;
            Report(c, image, "cog-block-order", Severity::Warning, offset, image.offsets->entry.Tag,
                   "block " + std::to_string(index) + " of " + image.name + " is at " + GroupedNumber(offset) +
                       ", before the block ahead of it at " + GroupedNumber(previous),
                   "blocks out of order");
        }
        previous = offset;
        if ((!metadata.leaderIsSize && !metadata.trailerRepeats) || !image.counts ||
            !ReadUnsigned(c, *image.counts, index, 1, counts))
            return true;
        const uint64_t count = counts[0];
        std::array<uint8_t, 8> bytes{};
        if (metadata.leaderIsSize && offset >= 4 && c.file.ReadAt(offset - 4, bytes.data(), 4) == 4 &&
            Read32(bytes.data(), false) != count) {
            Report(c, image, "cog-block-leader", Severity::Warning, offset - 4, image.offsets->entry.Tag,
                   "the 4 bytes before block " + std::to_string(index) + " of " + image.name + " hold " +
                       GroupedNumber(Read32(bytes.data(), false)) + ", not its byte count " + GroupedNumber(count),
                   "block leaders that are not the block's size");
        }
        if (metadata.trailerRepeats && count >= 4 && c.file.ReadAt(offset + count - 4, bytes.data(), 8) == 8 &&
            std::memcmp(bytes.data(), bytes.data() + 4, 4) != 0) {
            Report(c, image, "cog-block-trailer", Severity::Warning, offset + count, image.offsets->entry.Tag,
                   "the 4 bytes after block " + std::to_string(index) + " of " + image.name +
                       " do not repeat its last 4",
                   "block trailers that do not repeat the block's end");
        }
        return true;
    });
}

}  // namespace

void CheckCogLayout(Context& c) {
    const RuleScope cog(c, Profile::Cog);
    const std::vector<CogImage> images = ReadImages(c);
    if (images.empty()) return;
    const StructuralMetadata metadata = ReadStructuralMetadata(c);
    if (metadata.edited)
        Report(c, images.front(), "cog-edited", Severity::Warning, c.layout.HeaderSize(), std::nullopt,
               "GDAL's structural metadata says the file was edited since its layout was written "
               "(KNOWN_INCOMPATIBLE_EDITION=YES)",
               "files edited out of their layout");
    CheckTiling(c, images);
    CheckFirstIfd(c, images.front(), metadata);
    CheckOverviews(c, images);
    CheckDataOrder(c, images);
    for (const CogImage& image : images) CheckBlocks(c, image, metadata);
}

}  // namespace brellix::check
