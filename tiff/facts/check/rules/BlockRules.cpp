// The structure check of an image's strips and tiles: how many there are
// against the rows and tiles the image needs (per plane, and per slice of a
// volume), where each lies, and how many bytes it holds against what its
// pixels take when they are not compressed. Strips and tiles are numbered
// from 0, as libtiff and tifffile number them. Pixels are never decoded.
#include <algorithm>

#include "tiff/facts/check/StructureCheck.h"
#include "tiff/facts/check/rules/ImageRules.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {
namespace {

struct Blocks {
    bool tiled;
    const TagSlot* offsets;
    const TagSlot* counts;
    const char* Name() const { return tiled ? "tile" : "strip"; }
    const char* Rule() const { return tiled ? "TIFF 6.0, p. 68" : "TIFF 6.0, p. 40"; }
};

// What a block's uncompressed pixels take, as far as the fields tell: 0 when they do not.
class BlockSizes {
public:
    explicit BlockSizes(const ImageFacts& im) : im_(im) {}

    bool Known() const {
        if (im_.compression != 1 || !im_.width || !im_.length || !im_.photometric) return false;
        if (im_.photometric == uint64_t{6} && (im_.subsampleH != 1 || im_.subsampleV != 1)) return false;
        return im_.PixelBits() != 0;
    }
    // The bytes of one row of a block `width` pixels wide, in plane `plane`.
    uint64_t RowBytes(uint64_t width, uint64_t plane) const {
        return CeilDiv(Mul(width, im_.planar == 2 ? im_.BitsOf(plane) : im_.PixelBits()), 8);
    }

private:
    const ImageFacts& im_;
};

// The strips' sizes in each plane: all but the last of a plane take `full`.
struct StripSizes {
    uint64_t perPlane = 0;
    std::vector<uint64_t> full, last, row;
    // What strip `i` takes, and its rows' bytes; 0 when that is not known.
    uint64_t Needs(uint64_t i) const {
        const uint64_t plane = PlaneOf(i);
        if (plane >= full.size()) return 0;
        return i - plane * perPlane + 1 == perPlane ? last[plane] : full[plane];
    }
    uint64_t RowOf(uint64_t i) const { return PlaneOf(i) < row.size() ? row[PlaneOf(i)] : 0; }
    uint64_t PlaneOf(uint64_t i) const {
        if (full.empty() || perPlane == 0) return UINT64_MAX;
        return full.size() == 1 ? (i < perPlane ? 0 : 1) : i / perPlane;
    }
};

StripSizes UncompressedStrips(const ImageFacts& im) {
    StripSizes sizes;
    const BlockSizes blocks(im);
    if (!blocks.Known() || im.rowsPerStrip == 0 || *im.length == 0) return sizes;
    const uint64_t length = *im.length, rows = std::min(im.rowsPerStrip, length);
    sizes.perPlane = CeilDiv(length, rows);
    const uint64_t lastRows = length - (sizes.perPlane - 1) * rows;
    for (uint64_t plane = 0; plane < im.Planes(); ++plane) {
        const uint64_t rowBytes = blocks.RowBytes(*im.width, plane);
        sizes.full.push_back(Mul(rows, rowBytes));
        sizes.last.push_back(Mul(lastRows, rowBytes));
        sizes.row.push_back(rowBytes);
    }
    return sizes;
}

// "StripOffsets holds 3 offsets; 20 rows in strips of 8 make 3 strips".
void CheckCounts(const ImageUnderCheck& image, const Blocks& b) {
    if (b.counts->entry.Count == b.offsets->entry.Count) return;
    image.ReportEntry(*b.counts, b.tiled ? "tile-count-mismatch" : "strip-count-mismatch", Severity::Error,
                      EntryName(b.counts->number, b.counts->entry.Tag) + " holds " +
                          Counted(b.counts->entry.Count, "byte count", "byte counts") + " for " +
                          Counted(b.offsets->entry.Count, (std::string(b.Name()) + " offset").c_str(),
                                  (std::string(b.Name()) + " offsets").c_str()),
                      b.Rule(), "block counts that do not fit");
}

// Each block: where it lies, its bytes, and how its count fits what it holds.
template <typename Needs, typename RowBytes>
void CheckEachBlock(const ImageUnderCheck& image, const Blocks& b, Needs&& needs, RowBytes&& rowBytes) {
    Context& c = image.c;
    const char* block = b.Name();
    const uint64_t n = std::min(b.offsets->entry.Count, b.counts->entry.Count);
    const uint64_t room = kMaxBlocksChecked - std::min(c.blocksChecked, kMaxBlocksChecked);
    const uint64_t checked = std::min(n, room);
    c.blocksChecked += checked;
    if (checked < n)
        image.ReportEntry(*b.offsets, "check-limit", Severity::Info,
                          "the image has " + GroupedNumber(n) + " " + block + "s; " +
                              (checked == 0 ? std::string("none is checked")
                                            : "the first " + GroupedNumber(checked) + " are checked") +
                              " (at most " + GroupedNumber(kMaxBlocksChecked) +
                              " strips and tiles are checked in a file)",
                          "", "limits reached");
    const bool compressed = image.im.compression != 1;
    constexpr uint64_t kChunk = 8192;
    std::vector<uint64_t> offsets, counts;
    for (uint64_t first = 0; first < checked; first += kChunk) {
        const uint64_t k = std::min(kChunk, checked - first);
        if (!ReadIntegers(c, *b.offsets, first, k, offsets) || !ReadIntegers(c, *b.counts, first, k, counts)) return;
        for (uint64_t j = 0; j < k; ++j) {
            const uint64_t i = first + j, at = offsets[j], bytes = counts[j];
            const auto name = [&] { return std::string(block) + " " + GroupedNumber(i); };  // only for a finding
            if (at == 0 && bytes == 0) {
                // Absent, as GDAL writes the empty blocks of its sparse files (SPARSE_OK), marking them no other
                // way: GDAL reads them as empty, while libtiff, and so tiffcp and ImageMagick, refuse them.
                image.Report(Phase::Image, b.offsets->number, "block-absent", Severity::Error,
                             ValuePosition(c, *b.offsets, i), b.offsets->entry.Tag,
                             [&] {
                                 return name() + " is absent (offset and byte count 0), as GDAL's sparse files have "
                                                 "it: GDAL reads it as empty, libtiff refuses it";
                             },
                             b.Rule(), b.tiled ? "absent tiles" : "absent strips");
                continue;
            }
            if (at > c.size || bytes > c.size - at) {
                image.Report(Phase::Image, b.offsets->number, b.tiled ? "tile-beyond-eof" : "strip-beyond-eof",
                             Severity::Error, ValuePosition(c, *b.offsets, i), b.offsets->entry.Tag,
                             [&] {
                                 return name() + " (" + GroupedNumber(bytes) + " bytes at " + GroupedNumber(at) + ") " +
                                        (at >= c.size ? "begins" : "ends") + " beyond the end of the file (" +
                                        GroupedNumber(c.size) + " bytes)";
                             },
                             b.Rule(), b.tiled ? "tiles beyond the end of the file" : "strips beyond the end of the file");
                continue;
            }
            if (bytes == 0 && compressed) {
                // libtiff works a lone strip's count out from the image's length; any other it refuses.
                const bool lone = !b.tiled && n == 1;
                image.Report(Phase::Image, b.counts->number, "block-byte-count-zero",
                             lone ? Severity::Warning : Severity::Error, ValuePosition(c, *b.counts, i),
                             b.counts->entry.Tag,
                             [&] {
                                 return name() + " at " + GroupedNumber(at) + " holds 0 bytes of compressed data" +
                                        (lone ? "; readers guess its size from the image's" : "; readers refuse it");
                             },
                             b.Rule(), b.tiled ? "compressed tiles of 0 bytes" : "compressed strips of 0 bytes");
                continue;
            }
            const uint64_t needed = needs(i);
            if (needed != 0 && bytes < needed) {
                image.Report(Phase::Image, b.counts->number, b.tiled ? "tile-size-short" : "strip-size-short",
                             Severity::Error, ValuePosition(c, *b.counts, i), b.counts->entry.Tag,
                             [&] {
                                 return name() + " holds " + GroupedNumber(bytes) +
                                        " bytes; uncompressed, its pixels take " + GroupedNumber(needed);
                             },
                             b.Rule(), b.tiled ? "tiles shorter than their pixels" : "strips shorter than their pixels");
            } else if (!b.tiled && needed != 0 && rowBytes(i) != 0 && bytes - needed >= rowBytes(i)) {
                image.Report(Phase::Image, b.counts->number, "strip-size-long", Severity::Info,
                             ValuePosition(c, *b.counts, i), b.counts->entry.Tag,
                             [&] {
                                 return name() + " holds " + GroupedNumber(bytes) +
                                        " bytes; uncompressed, its pixels take " + GroupedNumber(needed) +
                                        ", so readers leave the rest unread";
                             },
                             b.Rule(), "strips longer than their pixels");
            }
        }
    }
}

}  // namespace

void CheckStrips(const ImageUnderCheck& image) {
    const TagSlot* offsets = image.tags.Find(tag::kStripOffsets);
    const TagSlot* counts = image.tags.Find(tag::kStripByteCounts);
    if (!offsets || !counts) return;
    const ImageFacts& im = image.im;
    if (im.length && im.rowsPerStrip != 0 && *im.length != 0) {
        const uint64_t rows = std::min(im.rowsPerStrip, *im.length);
        const uint64_t planes = im.Planes();
        const uint64_t expected = Mul(CeilDiv(*im.length, rows), planes);
        if (offsets->entry.Count != expected)
            image.ReportEntry(*offsets, "strip-count-mismatch",
                              offsets->entry.Count < expected ? Severity::Error : Severity::Warning,
                              EntryName(offsets->number, tag::kStripOffsets) + ": StripOffsets holds " +
                                  Counted(offsets->entry.Count, "offset", "offsets") + "; " +
                                  Counted(*im.length, "row", "rows") + " in strips of " + GroupedNumber(rows) +
                                  (planes > 1 ? " in " + std::to_string(planes) + " planes" : std::string()) + " make " +
                                  Counted(expected, "strip", "strips"),
                              "TIFF 6.0, p. 40", "block counts that do not fit");
    }
    const Blocks b{false, offsets, counts};
    CheckCounts(image, b);
    const StripSizes sizes = UncompressedStrips(im);
    CheckEachBlock(image, b, [&sizes](uint64_t i) { return sizes.Needs(i); },
                   [&sizes](uint64_t i) { return sizes.RowOf(i); });
}

void CheckTiles(const ImageUnderCheck& image) {
    const ImageFacts& im = image.im;
    const TagSlot* widthSlot = image.tags.Find(tag::kTileWidth);
    const TagSlot* lengthSlot = image.tags.Find(tag::kTileLength);
    for (const auto& [slot, value, name] :
         {std::tuple{widthSlot, im.tileWidth, "TileWidth"}, std::tuple{lengthSlot, im.tileLength, "TileLength"}}) {
        if (slot && value && *value % 16 != 0)
            image.ReportEntry(*slot, "tile-size-not-multiple-of-16", Severity::Warning,
                              EntryName(slot->number, slot->entry.Tag) + ": " + name + " is " + GroupedNumber(*value) +
                                  ", not a multiple of 16",
                              "TIFF 6.0, p. 67", "tile sizes not a multiple of 16");
    }
    const TagSlot* offsets = image.tags.Find(tag::kTileOffsets);
    const TagSlot* counts = image.tags.Find(tag::kTileByteCounts);
    if (!offsets || !counts) return;
    // A volume's tiles are also stacked in slices of TileDepth images (ImageDepth, TileDepth).
    uint64_t perPlane = 0;
    const uint64_t w = im.tileWidth.value_or(0), l = im.tileLength.value_or(0);
    if (w != 0 && l != 0 && im.width && im.length) {
        const uint64_t across = CeilDiv(*im.width, w), down = CeilDiv(*im.length, l);
        const uint64_t deep = CeilDiv(im.depth, im.tileDepth);
        perPlane = Mul(Mul(across, down), deep);
        const uint64_t planes = im.Planes();
        const uint64_t expected = Mul(perPlane, planes);
        if (offsets->entry.Count != expected)
            image.ReportEntry(*offsets, "tile-count-mismatch",
                              offsets->entry.Count < expected ? Severity::Error : Severity::Warning,
                              EntryName(offsets->number, tag::kTileOffsets) + ": TileOffsets holds " +
                                  Counted(offsets->entry.Count, "offset", "offsets") + "; " + GroupedNumber(across) +
                                  " tiles across by " + GroupedNumber(down) + " down" +
                                  (deep > 1 ? " by " + GroupedNumber(deep) + " deep" : std::string()) +
                                  (planes > 1 ? " in " + std::to_string(planes) + " planes" : std::string()) +
                                  " make " + GroupedNumber(expected),
                              "TIFF 6.0, p. 68", "block counts that do not fit");
    }
    const Blocks b{true, offsets, counts};
    CheckCounts(image, b);
    // What a tile of each plane takes uncompressed, measured once for all its tiles.
    const BlockSizes sizes(im);
    std::vector<uint64_t> planeTile;
    if (sizes.Known() && perPlane != 0)
        for (uint64_t plane = 0; plane < im.Planes(); ++plane)
            planeTile.push_back(Mul(Mul(l, im.tileDepth), sizes.RowBytes(w, plane)));
    const auto needs = [&](uint64_t i) -> uint64_t {
        const uint64_t plane = perPlane == 0 ? 0 : i / perPlane;
        return plane < planeTile.size() ? planeTile[plane] : 0;
    };
    CheckEachBlock(image, b, needs, [](uint64_t) { return uint64_t{0}; });
}

}  // namespace brellix::check
