// The structure check of an image: the fields its kind requires, the
// samples its photometric interpretation needs, and where its strips or
// tiles lie. Pixels are never decoded.
#include <algorithm>

#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/read/HeaderDiagnosis.h"
#include "tiff/facts/check/StructureCheck.h"

namespace brellix::check {
namespace {

constexpr uint64_t kNone = UINT64_MAX;
constexpr uint16_t kPhotometricCfa = 32803, kPhotometricLinearRaw = 34892;

uint64_t Mul(uint64_t a, uint64_t b) { return a != 0 && b > kNone / a ? kNone : a * b; }
uint64_t CeilDiv(uint64_t a, uint64_t b) { return a / b + (a % b != 0); }

// What the image's fields say, defaults filled in.
struct Image {
    std::optional<uint64_t> width, length, photometric;
    std::vector<uint64_t> bits;  // BitsPerSample as recorded, empty when absent
    uint64_t samples = 1, compression = 1, planar = 1, rowsPerStrip = 0xFFFFFFFFu, extraSamples = 0;
    uint64_t subfileType = 0;
    uint64_t subsampleH = 2, subsampleV = 2;

    // Bits of sample `s`, or of every sample when one value is recorded; 0 when unknown.
    uint64_t BitsOf(uint64_t s) const {
        if (bits.empty()) return 1;
        return bits.size() == 1 ? bits[0] : s < bits.size() ? bits[s] : 0;
    }
    // Bits of one pixel of the planes interleaved; 0 when unknown.
    uint64_t PixelBits() const {
        uint64_t sum = 0;
        for (uint64_t s = 0; s < samples; ++s) {
            if (BitsOf(s) == 0) return 0;
            sum += BitsOf(s);
        }
        return sum;
    }
    // The samples the photometric interpretation itself needs; 0 when it allows any.
    uint64_t BaseSamples(uint64_t inkSet, std::optional<uint64_t> inks) const {
        switch (photometric.value_or(kNone)) {
            case 0: case 1: case 3: case 4: case kPhotometricCfa: case 32844: return 1;
            case 2: case 6: case 32845: return 3;
            case 5: return inkSet == 1 ? 4 : inks.value_or(0);
            case 8: case 9: case 10: return samples >= 3 ? 3 : 1;
            default: return 0;
        }
    }
};

enum class Kind { Bilevel, Grey, Palette, Rgb, YCbCr, Cmyk, Other };

Kind KindOf(const Image& im) {
    switch (im.photometric.value_or(kNone)) {
        case 0: case 1: return im.BitsOf(0) <= 1 ? Kind::Bilevel : Kind::Grey;
        case 2: return Kind::Rgb;
        case 3: return Kind::Palette;
        case 4: return Kind::Bilevel;
        case 5: return Kind::Cmyk;
        case 6: return Kind::YCbCr;
        default: return Kind::Other;
    }
}

// Where the fields an image of the kind requires are listed.
const char* RequiredRule(Kind kind) {
    switch (kind) {
        case Kind::Bilevel: return "TIFF 6.0, p. 21";
        case Kind::Grey: return "TIFF 6.0, p. 22";
        case Kind::Palette: return "TIFF 6.0, p. 23";
        case Kind::Rgb: return "TIFF 6.0, p. 24";
        case Kind::YCbCr: return "TIFF 6.0, p. 89";
        case Kind::Cmyk: return "TIFF 6.0, p. 69";
        case Kind::Other: break;
    }
    return "TIFF 6.0, p. 21";
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Bilevel: return "a bilevel image";
        case Kind::Grey: return "a greyscale image";
        case Kind::Palette: return "a palette-colour image";
        case Kind::Rgb: return "an RGB image";
        case Kind::YCbCr: return "a YCbCr image";
        case Kind::Cmyk: return "a CMYK image";
        case Kind::Other: break;
    }
    return "an image";
}

class ImageCheck {
public:
    ImageCheck(Context& c, std::size_t d, const DirectoryTags& tags) : c_(c), d_(d), tags_(tags) {}
    void Run();

private:
    void Read();
    void Missing(uint16_t tag, const char* name, Severity severity, const std::string& why, const char* rule);
    void CheckRequired(Kind kind, bool tiled, bool jpegOnly);
    void CheckSamples();
    void CheckColorMap();
    void CheckStrips();
    void CheckTiles();
    struct Blocks {
        bool tiled;
        const TagSlot* offsets;
        const TagSlot* counts;
    };
    // The uncompressed bytes of each strip, in each plane: all but the last
    // of a plane take `full`; none when that is not checked.
    struct StripSizes {
        uint64_t perPlane = 0;
        std::vector<uint64_t> full, last;
        uint64_t Needs(uint64_t i) const;  // 0: not checked
    };
    StripSizes UncompressedStrips() const;
    uint64_t TileNeeds(uint64_t i, uint64_t tileWidth, uint64_t tileLength, uint64_t perPlane) const;
    template <typename Needs>
    void CheckBlocks(const Blocks& b, Needs&& needs);
    bool SizesKnown() const;
    template <typename Message>
    void Report(Phase phase, uint64_t item, const char* code, Severity severity, uint64_t pos,
                std::optional<uint16_t> tag, Message&& message, const char* rule, const char* more) {
        c_.Report(d_, phase, item, code, severity, pos, tag, std::forward<Message>(message), rule, more);
    }

    Context& c_;
    std::size_t d_;
    const DirectoryTags& tags_;
    Image im_;
};

void ImageCheck::Read() {
    im_.width = FirstUnsigned(c_, tags_.Find(256));
    im_.length = FirstUnsigned(c_, tags_.Find(257));
    im_.photometric = FirstUnsigned(c_, tags_.Find(262));
    if (const TagSlot* bits = tags_.Find(258))
        ReadUnsigned(c_, *bits, 0, std::min<uint64_t>(bits->entry.Count, 1024), im_.bits);
    im_.samples = FirstUnsigned(c_, tags_.Find(277)).value_or(1);
    im_.compression = FirstUnsigned(c_, tags_.Find(259)).value_or(1);
    im_.planar = FirstUnsigned(c_, tags_.Find(284)).value_or(1);
    im_.rowsPerStrip = FirstUnsigned(c_, tags_.Find(278)).value_or(0xFFFFFFFFu);
    im_.subfileType = FirstUnsigned(c_, tags_.Find(254)).value_or(0);
    if (const TagSlot* extra = tags_.Find(338)) im_.extraSamples = extra->entry.Count;
    if (const TagSlot* sub = tags_.Find(530)) {
        std::vector<uint64_t> hv;
        if (sub->entry.Count == 2 && ReadUnsigned(c_, *sub, 0, 2, hv)) {
            im_.subsampleH = hv[0];
            im_.subsampleV = hv[1];
        }
    }
}

void ImageCheck::Missing(uint16_t tag, const char* name, Severity severity, const std::string& why,
                         const char* rule) {
    Report(Phase::Image, 0, "required-tag-missing", severity, c_.Offset(d_), tag,
           IfdName(c_.Offset(d_)) + " has no " + name + " (tag " + std::to_string(tag) + "), " + why, rule,
           "required tags missing");
}

void ImageCheck::CheckRequired(Kind kind, bool tiled, bool jpegOnly) {
    const char* rule = RequiredRule(kind);
    const std::string what = KindName(kind);
    if (!jpegOnly) {
        if (!tags_.Has(256)) Missing(256, "ImageWidth", Severity::Error, "which every image requires", rule);
        if (!tags_.Has(257)) Missing(257, "ImageLength", Severity::Error, "which every image requires", rule);
        if (!tags_.Has(262))
            Missing(262, "PhotometricInterpretation", Severity::Warning, "which every image requires; it has no default",
                    rule);
        if (tiled) {
            constexpr const char* kTileRule = "TIFF 6.0, p. 67";
            if (!tags_.Has(322)) Missing(322, "TileWidth", Severity::Error, "which a tiled image requires", kTileRule);
            if (!tags_.Has(323)) Missing(323, "TileLength", Severity::Error, "which a tiled image requires", kTileRule);
            if (!tags_.Has(324)) Missing(324, "TileOffsets", Severity::Error, "which a tiled image requires", kTileRule);
            if (!tags_.Has(325))
                Missing(325, "TileByteCounts", Severity::Error, "which a tiled image requires", kTileRule);
        } else if (!tags_.Has(273)) {
            Missing(273, "StripOffsets", Severity::Error, "so its image data cannot be found (nor are there tiles)",
                    rule);
        } else if (!tags_.Has(279)) {
            Missing(279, "StripByteCounts", Severity::Error, "which an image in strips requires", rule);
        }
        const bool colour = kind == Kind::Palette || kind == Kind::Rgb || kind == Kind::YCbCr || kind == Kind::Cmyk;
        if (colour && !tags_.Has(258))
            Missing(258, "BitsPerSample", Severity::Warning, "which " + what + " requires; its default of 1 does not fit",
                    rule);
        if (colour && kind != Kind::Palette && !tags_.Has(277))
            Missing(277, "SamplesPerPixel", Severity::Warning,
                    "which " + what + " requires; its default of 1 does not fit", rule);
        if (kind == Kind::Palette && !tags_.Has(320))
            Missing(320, "ColorMap", Severity::Error, "which a palette-colour image requires", rule);
    }
    // A full-resolution page says how large it is; reduced images, masks and raw sensor data need not.
    const bool page = c_.s.directories[d_].kind == DirectoryKind::Page;
    const bool raw = im_.photometric == kPhotometricCfa || im_.photometric == kPhotometricLinearRaw;
    if (page && (im_.subfileType & 5) == 0 && !raw) {
        const bool x = tags_.Has(282), y = tags_.Has(283);
        if (!x && !y)
            Report(Phase::Image, 0, "required-tag-missing", Severity::Warning, c_.Offset(d_), 282,
                   IfdName(c_.Offset(d_)) + " has neither XResolution nor YResolution (tags 282 and 283), which " +
                       what + " requires",
                   rule, "required tags missing");
        else if (!x || !y)
            Missing(x ? 283 : 282, x ? "YResolution" : "XResolution", Severity::Warning, "which " + what + " requires",
                    rule);
    }
}

void ImageCheck::CheckSamples() {
    const TagSlot* bits = tags_.Find(258);
    if (bits && bits->entry.Count != im_.samples)
        Report(Phase::Image, bits->number, "bits-per-sample-count", Severity::Warning, bits->position, 258,
                   EntryName(bits->number, 258) + ": BitsPerSample holds " + std::to_string(bits->entry.Count) +
                       " values for " + std::to_string(im_.samples) + " samples per pixel; it holds one a sample",
                   "TIFF 6.0, p. 29", "BitsPerSample counts");
    const TagSlot* spp = tags_.Find(277);
    const uint64_t inkSet = FirstUnsigned(c_, tags_.Find(332)).value_or(1);
    const uint64_t base = im_.BaseSamples(inkSet, FirstUnsigned(c_, tags_.Find(334)));
    if (!spp || base == 0) return;
    const uint64_t declared = base + im_.extraSamples;
    if (im_.samples == declared) return;
    const std::string says = EntryName(spp->number, 277) + ": " + std::to_string(im_.samples) +
                             " samples per pixel, while PhotometricInterpretation " +
                             std::to_string(*im_.photometric) + " needs " + std::to_string(base) +
                             (im_.extraSamples ? " and ExtraSamples declares " + std::to_string(im_.extraSamples) + " more"
                                               : "");
    if (im_.samples > declared)
        Report(Phase::Image, spp->number, "spp-photometric-mismatch", Severity::Warning, spp->position, 277,
               says + "; samples beyond those are declared in ExtraSamples", "TIFF 6.0, p. 31",
               "sample counts that do not fit");
    else
        Report(Phase::Image, spp->number, "spp-photometric-mismatch", Severity::Error, spp->position, 277,
               says + "; too few samples", "TIFF 6.0, p. 39", "sample counts that do not fit");
}

void ImageCheck::CheckColorMap() {
    const TagSlot* map = tags_.Find(320);
    if (!map || im_.photometric != 3) return;
    const uint64_t bits = im_.BitsOf(0);
    if (bits == 0 || bits > 16) return;
    const uint64_t needed = 3ull << bits;
    if (map->entry.Count == needed) return;
    Report(Phase::Image, map->number, "colormap-count", Severity::Error, map->position, 320,
           EntryName(map->number, 320) + ": ColorMap holds " + GroupedNumber(map->entry.Count) + " values; " +
               std::to_string(bits) + " bits per sample need 3 \u00d7 2^" + std::to_string(bits) + " = " +
               GroupedNumber(needed),
           "TIFF 6.0, p. 29", "colour maps of the wrong size");
}

bool ImageCheck::SizesKnown() const {
    if (im_.compression != 1 || !im_.width || !im_.length || !im_.photometric) return false;
    if (im_.photometric == 6 && (im_.subsampleH != 1 || im_.subsampleV != 1)) return false;
    return im_.PixelBits() != 0;
}

ImageCheck::StripSizes ImageCheck::UncompressedStrips() const {
    StripSizes sizes;
    if (!SizesKnown() || im_.rowsPerStrip == 0 || *im_.length == 0) return sizes;
    const uint64_t length = *im_.length, rows = std::min(im_.rowsPerStrip, length);
    sizes.perPlane = CeilDiv(length, rows);
    const uint64_t planes = im_.planar == 2 ? im_.samples : 1;
    const uint64_t lastRows = length - (sizes.perPlane - 1) * rows;
    for (uint64_t plane = 0; plane < planes; ++plane) {
        const uint64_t rowBytes = CeilDiv(Mul(*im_.width, im_.planar == 2 ? im_.BitsOf(plane) : im_.PixelBits()), 8);
        sizes.full.push_back(Mul(rows, rowBytes));
        sizes.last.push_back(Mul(lastRows, rowBytes));
    }
    return sizes;
}

uint64_t ImageCheck::StripSizes::Needs(uint64_t i) const {
    if (full.empty()) return 0;
    const uint64_t plane = full.size() == 1 ? (i < perPlane ? 0 : 1) : i / perPlane;
    if (plane >= full.size()) return 0;
    return i - plane * perPlane + 1 == perPlane ? last[plane] : full[plane];
}

uint64_t ImageCheck::TileNeeds(uint64_t i, uint64_t tileWidth, uint64_t tileLength, uint64_t perPlane) const {
    if (!SizesKnown() || perPlane == 0) return 0;
    const uint64_t plane = i / perPlane;
    if (plane >= (im_.planar == 2 ? im_.samples : 1)) return 0;
    const uint64_t bits = im_.planar == 2 ? im_.BitsOf(plane) : im_.PixelBits();
    return Mul(tileLength, CeilDiv(Mul(tileWidth, bits), 8));
}

template <typename Needs>
void ImageCheck::CheckBlocks(const Blocks& b, Needs&& needs) {
    const char* block = b.tiled ? "tile" : "strip";
    const char* rule = b.tiled ? "TIFF 6.0, p. 68" : "TIFF 6.0, p. 40";
    if (b.counts->entry.Count != b.offsets->entry.Count)
        Report(Phase::Image, b.counts->number, b.tiled ? "tile-count-mismatch" : "strip-count-mismatch",
               Severity::Error, b.counts->position, b.counts->entry.Tag,
               EntryName(b.counts->number, b.counts->entry.Tag) + " holds " + GroupedNumber(b.counts->entry.Count) +
                   " byte counts for " + GroupedNumber(b.offsets->entry.Count) + " " + block + " offsets",
               rule, "block counts that do not fit");
    const uint64_t n = std::min(b.offsets->entry.Count, b.counts->entry.Count);
    const uint64_t room = kMaxBlocksChecked - std::min(c_.blocksChecked, kMaxBlocksChecked);
    const uint64_t checked = std::min(n, room);
    c_.blocksChecked += checked;
    if (checked < n)
        Report(Phase::Image, b.offsets->number, "check-limit", Severity::Info, b.offsets->position,
               b.offsets->entry.Tag,
               "the image has " + GroupedNumber(n) + " " + block + "s; " +
                   (checked == 0 ? std::string("none is checked") : "the first " + GroupedNumber(checked) + " are checked") +
                   " (at most " + GroupedNumber(kMaxBlocksChecked) + " strips and tiles are checked in a file)",
               "", "limits reached");
    constexpr uint64_t kChunk = 8192;
    std::vector<uint64_t> offsets, counts;
    const char* beyond = b.tiled ? "tiles beyond the end of the file" : "strips beyond the end of the file";
    const char* shortText = b.tiled ? "tiles shorter than their pixels" : "strips shorter than their pixels";
    for (uint64_t first = 0; first < checked; first += kChunk) {
        const uint64_t k = std::min(kChunk, checked - first);
        if (!ReadUnsigned(c_, *b.offsets, first, k, offsets) || !ReadUnsigned(c_, *b.counts, first, k, counts)) return;
        for (uint64_t j = 0; j < k; ++j) {
            const uint64_t i = first + j, at = offsets[j], bytes = counts[j];
            if (at == 0 && bytes == 0) continue;  // a block left out, as sparse files have it
            const auto name = [&] { return std::string(block) + " " + GroupedNumber(i + 1); };  // only for a finding
            if (at > c_.size || bytes > c_.size - at) {
                Report(Phase::Image, b.offsets->number, b.tiled ? "tile-beyond-eof" : "strip-beyond-eof",
                       Severity::Error, ValuePosition(c_, *b.offsets, i), b.offsets->entry.Tag,
                       [&] {
                           return name() + " (" + GroupedNumber(bytes) + " bytes at " + GroupedNumber(at) + ") " +
                                  (at >= c_.size ? "begins" : "ends") + " beyond the end of the file (" +
                                  GroupedNumber(c_.size) + " bytes)";
                       },
                       rule, beyond);
                continue;
            }
            const uint64_t needed = needs(i);
            if (needed != 0 && bytes < needed)
                Report(Phase::Image, b.counts->number, b.tiled ? "tile-size-short" : "strip-size-short",
                       Severity::Error, ValuePosition(c_, *b.counts, i), b.counts->entry.Tag,
                       [&] {
                           return name() + " holds " + GroupedNumber(bytes) + " bytes; uncompressed, its pixels take " +
                                  GroupedNumber(needed);
                       },
                       rule, shortText);
        }
    }
}

void ImageCheck::CheckStrips() {
    const TagSlot* offsets = tags_.Find(273);
    const TagSlot* counts = tags_.Find(279);
    if (!offsets || !counts) return;
    if (im_.length && im_.rowsPerStrip != 0) {
        const uint64_t rows = std::min(im_.rowsPerStrip, *im_.length);
        const uint64_t planes = im_.planar == 2 ? im_.samples : 1;
        const uint64_t expected = rows == 0 ? 0 : Mul(CeilDiv(*im_.length, rows), planes);
        if (offsets->entry.Count != expected && *im_.length != 0)
            Report(Phase::Image, offsets->number, "strip-count-mismatch",
                   offsets->entry.Count < expected ? Severity::Error : Severity::Warning, offsets->position, 273,
                   EntryName(offsets->number, 273) + ": StripOffsets holds " + GroupedNumber(offsets->entry.Count) +
                       " offsets; " + GroupedNumber(*im_.length) + " rows in strips of " + GroupedNumber(rows) +
                       (planes > 1 ? " in " + std::to_string(planes) + " planes" : std::string()) + " make " +
                       GroupedNumber(expected) + " strips",
                   "TIFF 6.0, p. 40", "block counts that do not fit");
    }
    const StripSizes sizes = UncompressedStrips();
    CheckBlocks({false, offsets, counts}, [&sizes](uint64_t i) { return sizes.Needs(i); });
}

void ImageCheck::CheckTiles() {
    const TagSlot* widthSlot = tags_.Find(322);
    const TagSlot* lengthSlot = tags_.Find(323);
    const auto tileWidth = FirstUnsigned(c_, widthSlot), tileLength = FirstUnsigned(c_, lengthSlot);
    for (const auto& [slot, value, name] : {std::tuple{widthSlot, tileWidth, "TileWidth"},
                                            std::tuple{lengthSlot, tileLength, "TileLength"}}) {
        if (slot && value && *value % 16 != 0)
            Report(Phase::Image, slot->number, "tile-size-not-multiple-of-16", Severity::Warning, slot->position,
                   slot->entry.Tag,
                   EntryName(slot->number, slot->entry.Tag) + ": " + name + " is " + GroupedNumber(*value) +
                       ", not a multiple of 16",
                   "TIFF 6.0, p. 67", "tile sizes not a multiple of 16");
    }
    const TagSlot* offsets = tags_.Find(324);
    const TagSlot* counts = tags_.Find(325);
    if (!offsets || !counts) return;
    uint64_t perPlane = 0;
    if (tileWidth && tileLength && *tileWidth != 0 && *tileLength != 0 && im_.width && im_.length) {
        const uint64_t across = CeilDiv(*im_.width, *tileWidth), down = CeilDiv(*im_.length, *tileLength);
        perPlane = Mul(across, down);
        const uint64_t planes = im_.planar == 2 ? im_.samples : 1;
        const uint64_t expected = Mul(perPlane, planes);
        if (offsets->entry.Count != expected)
            Report(Phase::Image, offsets->number, "tile-count-mismatch",
                   offsets->entry.Count < expected ? Severity::Error : Severity::Warning, offsets->position, 324,
                   EntryName(offsets->number, 324) + ": TileOffsets holds " + GroupedNumber(offsets->entry.Count) +
                       " offsets; " + GroupedNumber(across) + " tiles across by " + GroupedNumber(down) + " down" +
                       (planes > 1 ? " in " + std::to_string(planes) + " planes" : std::string()) + " make " +
                       GroupedNumber(expected),
                   "TIFF 6.0, p. 68", "block counts that do not fit");
    }
    const uint64_t w = tileWidth.value_or(0), l = tileLength.value_or(0);
    CheckBlocks({true, offsets, counts}, [&](uint64_t i) { return TileNeeds(i, w, l, perPlane); });
}

void ImageCheck::Run() {
    Read();
    const bool hasTiles = tags_.Has(322) || tags_.Has(323) || tags_.Has(324) || tags_.Has(325);
    const bool hasStrips = tags_.Has(273) || tags_.Has(279);
    // An Exif thumbnail: JPEG interchange data in place of strips.
    const bool jpegOnly = tags_.Has(513) && !hasTiles && !hasStrips;
    const Kind kind = KindOf(im_);
    if (hasTiles && hasStrips) {
        const TagSlot* strip = tags_.Has(273) ? tags_.Find(273) : tags_.Find(279);
        Report(Phase::Image, strip->number, "strips-and-tiles-mixed", Severity::Error, strip->position,
               strip->entry.Tag,
               EntryName(strip->number, strip->entry.Tag) + " is a strip field in an image laid out in tiles; "
                   "readers differ on which to use",
               "TIFF 6.0, p. 66", "strip fields in tiled images");
    } else if (hasTiles && tags_.Has(278)) {
        const TagSlot* rows = tags_.Find(278);
        Report(Phase::Image, rows->number, "strips-and-tiles-mixed", Severity::Warning, rows->position, 278,
               EntryName(rows->number, 278) + ": RowsPerStrip in an image laid out in tiles; TileLength replaces it",
               "TIFF 6.0, p. 68", "strip fields in tiled images");
    }
    CheckRequired(kind, hasTiles, jpegOnly);
    CheckSamples();
    CheckColorMap();
    if (jpegOnly) {
        const TagSlot* format = tags_.Find(513);
        const auto at = FirstUnsigned(c_, format);
        const auto bytes = FirstUnsigned(c_, tags_.Find(514));
        if (at && bytes && (*at > c_.size || *bytes > c_.size - *at))
            Report(Phase::Image, format->number, "jpeg-beyond-eof", Severity::Error, format->position, 513,
                   EntryName(format->number, 513) + ": the JPEG data (" + GroupedNumber(*bytes) + " bytes at " +
                       GroupedNumber(*at) + ") reaches beyond the end of the file (" + GroupedNumber(c_.size) +
                       " bytes)",
                   "Exif 2.32, 4.6.5", "JPEG data beyond the end of the file");
    } else if (hasTiles) {
        CheckTiles();
    } else {
        CheckStrips();
    }
}

}  // namespace

void CheckImage(Context& c, std::size_t d, const DirectoryTags& tags) {
    const DirectoryFacts& f = c.s.directories[d];
    if (f.kind != DirectoryKind::Page && f.kind != DirectoryKind::SubIfd) return;
    if (!f.countRead || f.declaredCount == 0) return;
    ImageCheck(c, d, tags).Run();
}

}  // namespace brellix::check
