// The structure check of an image: which fields describe its data (strips,
// tiles, or JPEG interchange data alone), then each group of its rules.
// Pixels are never decoded here.
#include "tiff/facts/check/rules/ImageRules.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::check {
namespace {

bool HasAny(const DirectoryTags& tags, std::initializer_list<uint16_t> wanted) {
    for (uint16_t t : wanted)
        if (tags.Has(t)) return true;
    return false;
}

// "entries 7 (tag 322) and 8 (tag 323)": the entries of the tags the image has.
std::string EntriesOf(const DirectoryTags& tags, std::initializer_list<uint16_t> wanted) {
    std::vector<const TagSlot*> slots;
    for (uint16_t t : wanted)
        if (const TagSlot* s = tags.Find(t)) slots.push_back(s);
    std::string text = slots.size() == 1 ? "entry " : "entries ";
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i > 0) text += i + 1 == slots.size() ? " and " : ", ";
        text += std::to_string(slots[i]->number) + " (tag " + std::to_string(slots[i]->entry.Tag) + ")";
    }
    return text;
}

// An image with fields of both layouts: the offsets say which describe the
// data, and the fields of the other are the stray ones.
DataLayout MixedLayout(const ImageUnderCheck& image) {
    const DirectoryTags& tags = image.tags;
    const bool tileOffsets = tags.Has(tag::kTileOffsets), stripOffsets = tags.Has(tag::kStripOffsets);
    const std::initializer_list<uint16_t> tileFields = {tag::kTileWidth, tag::kTileLength, tag::kTileOffsets,
                                                       tag::kTileByteCounts};
    const std::initializer_list<uint16_t> stripFields = {tag::kStripOffsets, tag::kStripByteCounts};
    const bool stripsHoldData = stripOffsets && !tileOffsets;
    const std::initializer_list<uint16_t> stray = stripsHoldData ? tileFields : stripFields;
    const TagSlot* first = nullptr;
    for (uint16_t t : stray)
        if (const TagSlot* s = tags.Find(t); s && (!first || s->number < first->number)) first = s;
    const std::string what =
        stripsHoldData ? " describe tiles in an image whose data lies in strips (StripOffsets, no TileOffsets)"
        : !stripOffsets ? " describe strips"
                        : " describe strips in an image that also has TileOffsets";
    // Readers take a TileWidth as the sign of tiles: with no TileOffsets, they find no data at all.
    image.Report(Phase::Image, first->number, "strips-and-tiles-mixed", Severity::Error, first->position,
                 first->entry.Tag,
                 EntriesOf(tags, stray) + what + "; they are the stray fields, and readers differ on which to use",
                 "TIFF 6.0, p. 66", "strip fields in tiled images");
    return stripsHoldData ? DataLayout::Strips : DataLayout::Tiles;
}

DataLayout LayoutOf(const ImageUnderCheck& image) {
    const DirectoryTags& tags = image.tags;
    const bool tiles = HasAny(tags, {tag::kTileWidth, tag::kTileLength, tag::kTileOffsets, tag::kTileByteCounts});
    const bool strips = HasAny(tags, {tag::kStripOffsets, tag::kStripByteCounts});
    if (tiles && strips) return MixedLayout(image);
    if (tiles && tags.Has(tag::kRowsPerStrip)) {
        const TagSlot* rows = tags.Find(tag::kRowsPerStrip);
        image.ReportEntry(*rows, "strips-and-tiles-mixed", Severity::Warning,
                          EntryName(rows->number, rows->entry.Tag) +
                              ": RowsPerStrip in an image laid out in tiles; TileLength replaces it",
                          "TIFF 6.0, p. 68", "strip fields in tiled images");
    }
    if (tiles) return DataLayout::Tiles;
    // An Exif thumbnail: JPEG interchange data in place of strips.
    if (!strips && tags.Has(tag::kJPEGInterchangeFormat)) return DataLayout::JpegOnly;
    return DataLayout::Strips;
}

}  // namespace

void CheckImage(Context& c, std::size_t d, const DirectoryTags& tags) {
    const DirectoryFacts& f = c.s.directories[d];
    if (f.kind != DirectoryKind::Page && f.kind != DirectoryKind::SubIfd) return;
    if (!f.countRead || f.declaredCount == 0) return;
    const ImageFacts im = ReadImageFacts(c, tags);
    const ImageUnderCheck image{c, d, tags, im};
    const DataLayout layout = LayoutOf(image);
    CheckImageFields(image, layout);
    CheckSamples(image);
    CheckJpegData(image, layout);
    if (layout == DataLayout::Tiles) CheckTiles(image);
    else if (layout == DataLayout::Strips) CheckStrips(image);
}

}  // namespace brellix::check
