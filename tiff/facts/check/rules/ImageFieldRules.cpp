// The structure check of an image's fields: those its kind requires, and
// whether the values of its size, rows per strip and resolution make sense;
// transparency masks and clipping paths.
#include <cmath>

#include "tiff/facts/check/rules/ImageRules.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::check {
namespace {

enum class Kind { Bilevel, Grey, Palette, Rgb, YCbCr, Cmyk, Other };

Kind KindOf(const ImageFacts& im) {
    switch (im.photometric.value_or(UINT64_MAX)) {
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

void Missing(const ImageUnderCheck& image, uint16_t tag, const char* name, Severity severity, const std::string& why,
             const char* rule) {
    image.Report(Phase::Image, 0, "required-tag-missing", severity, image.Offset(), tag,
                 IfdName(image.Offset()) + " has no " + name + " (tag " + std::to_string(tag) + "), " + why, rule,
                 "required tags missing");
}

void CheckRequired(const ImageUnderCheck& image, DataLayout layout) {
    const DirectoryTags& tags = image.tags;
    const Kind kind = KindOf(image.im);
    const char* rule = RequiredRule(kind);
    const std::string what = KindName(kind);
    if (layout != DataLayout::JpegOnly) {
        if (!tags.Has(tag::kImageWidth))
            Missing(image, tag::kImageWidth, "ImageWidth", Severity::Error, "which every image requires", rule);
        if (!tags.Has(tag::kImageLength))
            Missing(image, tag::kImageLength, "ImageLength", Severity::Error, "which every image requires", rule);
        if (!tags.Has(tag::kPhotometricInterpretation))
            Missing(image, tag::kPhotometricInterpretation, "PhotometricInterpretation", Severity::Warning,
                    "which every image requires; it has no default", rule);
        if (layout == DataLayout::Tiles) {
            constexpr const char* kTileRule = "TIFF 6.0, p. 67";
            const char* why = "which a tiled image requires";
            if (!tags.Has(tag::kTileWidth)) Missing(image, tag::kTileWidth, "TileWidth", Severity::Error, why, kTileRule);
            if (!tags.Has(tag::kTileLength)) Missing(image, tag::kTileLength, "TileLength", Severity::Error, why, kTileRule);
            if (!tags.Has(tag::kTileOffsets))
                Missing(image, tag::kTileOffsets, "TileOffsets", Severity::Error, why, kTileRule);
            if (!tags.Has(tag::kTileByteCounts))
                Missing(image, tag::kTileByteCounts, "TileByteCounts", Severity::Error, why, kTileRule);
        } else if (!tags.Has(tag::kStripOffsets)) {
            Missing(image, tag::kStripOffsets, "StripOffsets", Severity::Error,
                    "so its image data cannot be found (nor are there tiles)", rule);
        } else if (!tags.Has(tag::kStripByteCounts)) {
            Missing(image, tag::kStripByteCounts, "StripByteCounts", Severity::Error, "which an image in strips requires",
                    rule);
        }
        const bool colour = kind == Kind::Palette || kind == Kind::Rgb || kind == Kind::YCbCr || kind == Kind::Cmyk;
        if (colour && !tags.Has(tag::kBitsPerSample))
            Missing(image, tag::kBitsPerSample, "BitsPerSample", Severity::Warning,
                    "which " + what + " requires; its default of 1 does not fit", rule);
        if (colour && kind != Kind::Palette && !tags.Has(tag::kSamplesPerPixel))
            Missing(image, tag::kSamplesPerPixel, "SamplesPerPixel", Severity::Warning,
                    "which " + what + " requires; its default of 1 does not fit", rule);
        if (kind == Kind::Palette && !tags.Has(tag::kColorMap))
            Missing(image, tag::kColorMap, "ColorMap", Severity::Error, "which a palette-colour image requires", rule);
    }
    // A full-resolution page says how large it is; reduced images, masks and raw sensor data need not.
    // Readers do without, so the rule is baseline TIFF's: by default it is only told.
    const bool page = image.c.s.directories[image.d].kind == DirectoryKind::Page;
    if (!page || (image.im.subfileType & 5) != 0 || image.im.Raw()) return;
    const RuleScope baseline(image.c, Profile::Baseline, Severity::Info);
    const bool x = tags.Has(tag::kXResolution), y = tags.Has(tag::kYResolution);
    if (!x && !y)
        image.Report(Phase::Image, 0, "required-tag-missing", Severity::Warning, image.Offset(), tag::kXResolution,
                     IfdName(image.Offset()) + " has neither XResolution nor YResolution (tags 282 and 283), which " +
                         what + " requires",
                     rule, "required tags missing");
    else if (!x || !y)
        Missing(image, x ? tag::kYResolution : tag::kXResolution, x ? "YResolution" : "XResolution", Severity::Warning,
                "which " + what + " requires", rule);
}

// ImageWidth, ImageLength and RowsPerStrip of 0: libtiff refuses the image.
void CheckSizes(const ImageUnderCheck& image) {
    const auto zero = [&](uint16_t tag, const char* name, const char* code, const char* why, const char* rule) {
        const TagSlot* slot = image.tags.Find(tag);
        if (!slot || FirstInteger(image.c, slot) != uint64_t{0}) return;
        image.ReportEntry(*slot, code, Severity::Error, EntryName(slot->number, tag) + ": " + name + " is 0; " + why,
                          rule, "sizes of 0");
    };
    zero(tag::kImageWidth, "ImageWidth", "image-size-zero", "an image has at least one column, and readers refuse it",
         "TIFF 6.0, p. 34");
    zero(tag::kImageLength, "ImageLength", "image-size-zero", "an image has at least one row, and readers refuse it",
         "TIFF 6.0, p. 34");
    zero(tag::kRowsPerStrip, "RowsPerStrip", "rows-per-strip-zero",
         "a strip holds at least one row, and readers refuse it", "TIFF 6.0, p. 39");
}

// A resolution of 0, or one that is no number: readers cope, sizes do not.
void CheckResolution(const ImageUnderCheck& image) {
    for (uint16_t tag : {tag::kXResolution, tag::kYResolution}) {
        const TagSlot* slot = image.tags.Find(tag);
        if (!slot || slot->entry.Count == 0) continue;
        ReadEntryValues(image.c.file, image.c.layout, slot->entry, slot->position, image.c.values);
        const EntryValueList& v = image.c.values;
        double value = 0;
        if (v.kind == ValueKind::Rational && v.numbers.size() >= 2) {
            if (v.numbers[1] == 0) continue;  // a zero denominator is a finding of its own
            value = static_cast<double>(v.numbers[0]) / static_cast<double>(v.numbers[1]);
        } else if (v.kind == ValueKind::Real && !v.numbers.empty()) {
            value = v.Real(0);
        } else {
            continue;
        }
        if (value > 0 && std::isfinite(value)) continue;
        image.ReportEntry(*slot, "resolution-bad", Severity::Warning,
                          EntryName(slot->number, tag) + ": " + (tag == tag::kXResolution ? "XResolution" : "YResolution") +
                              " is " + (std::isfinite(value) ? "0" : "not a finite number") +
                              ", so the image has no size in inches or centimetres",
                          "TIFF 6.0, p. 41", "resolutions of 0");
    }
}

// A transparency mask is marked as one in NewSubfileType (bit 2); a clipping path says its units.
void CheckMaskAndClipPath(const ImageUnderCheck& image) {
    const DirectoryTags& tags = image.tags;
    if (image.im.photometric == uint64_t{4} && (image.im.subfileType & 4) == 0) {
        const TagSlot* slot = tags.Find(tag::kPhotometricInterpretation);
        image.ReportEntry(*slot, "mask-not-flagged", Severity::Warning,
                          EntryName(slot->number, slot->entry.Tag) +
                              ": a transparency mask (PhotometricInterpretation 4) whose NewSubfileType lacks bit 2 "
                              "(4), so readers take it for an image of its own",
                          "TIFF 6.0, p. 37", "masks not marked as masks");
    }
    if (const TagSlot* clip = tags.Find(tag::kClipPath); clip && !tags.Has(tag::kXClipPathUnits))
        image.ReportEntry(*clip, "clippath-units-missing", Severity::Warning,
                          EntryName(clip->number, clip->entry.Tag) +
                              ": a ClipPath without XClipPathUnits (tag 344), which gives its coordinates their scale",
                          "Adobe PageMaker 6.0 TIFF Technical Notes, ClipPath", "clipping paths without units");
}

}  // namespace

void CheckImageFields(const ImageUnderCheck& image, DataLayout layout) {
    CheckRequired(image, layout);
    CheckSizes(image);
    CheckResolution(image);
    CheckMaskAndClipPath(image);
}

}  // namespace brellix::check
