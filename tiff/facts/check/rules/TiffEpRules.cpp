// The rules of TIFF/EP (ISO 12234-2) on the first page and its SubIFDs: the
// file names itself TIFF/EP, every field is written out (TIFF/EP gives none
// a default), the raw sensor data and YCbCr data carry the fields that
// describe them, and the compressions, photometric interpretations and
// subfile types are those TIFF/EP allows. A file that is not TIFF/EP breaks
// them all; they are told only under the tiff-ep profile.
#include "tiff/facts/check/rules/ImageFacts.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/names/TagRegistry.h"

namespace brellix::check {
namespace {

constexpr const char* kIfd0Rule = "TIFF/EP, IFD0";
constexpr const char* kSubIfdRule = "TIFF/EP, SubIFDs";
constexpr uint64_t kFirstPrivateValue = 32768;

std::string TagNameOf(uint16_t tag) {
    const TagDefinition* def = FindTag(DirectoryKind::Page, tag);
    return def ? std::string(def->name) : "tag " + std::to_string(tag);
}

// "TileWidth (tag 322)".
std::string TagLabel(uint16_t tag) { return TagNameOf(tag) + " (tag " + std::to_string(tag) + ")"; }

void Missing(Context& c, std::size_t d, uint16_t tag, const std::string& why, const char* rule) {
    const uint64_t offset = c.Offset(d);
    c.Report(d, Phase::Image, 0, "tiff-ep-required-missing", Severity::Warning, offset, tag,
             IfdName(offset) + " has no " + TagLabel(tag) + ", " + why, rule, "fields TIFF/EP requires missing");
}

void RequireAll(Context& c, std::size_t d, const DirectoryTags& tags, std::initializer_list<uint16_t> wanted,
                const std::string& why, const char* rule) {
    for (uint16_t t : wanted)
        if (!tags.Has(t)) Missing(c, d, t, why, rule);
}

// The fields of the image and of its data, each written out.
void CheckImageFields(Context& c, std::size_t d, const DirectoryTags& tags, const char* rule) {
    const std::string stated = "which TIFF/EP requires written out (it gives no field a default)";
    RequireAll(c, d, tags,
               {tag::kNewSubfileType, tag::kImageWidth, tag::kImageLength, tag::kBitsPerSample, tag::kCompression,
                tag::kPhotometricInterpretation, tag::kSamplesPerPixel, tag::kPlanarConfiguration},
               stated, rule);
    if (tags.Has(tag::kTileWidth) || tags.Has(tag::kTileOffsets))
        RequireAll(c, d, tags, {tag::kTileWidth, tag::kTileLength, tag::kTileOffsets, tag::kTileByteCounts},
                   "which a tiled TIFF/EP image requires", rule);
    else
        RequireAll(c, d, tags, {tag::kStripOffsets, tag::kRowsPerStrip, tag::kStripByteCounts},
                   "which a TIFF/EP image in strips requires", rule);
    const auto photometric = FirstInteger(c, tags.Find(tag::kPhotometricInterpretation));
    if (photometric == uint64_t{kPhotometricCfa})
        RequireAll(c, d, tags, {tag::kCFARepeatPatternDim, tag::kCFAPattern},
                   "which TIFF/EP requires of colour filter array data (PhotometricInterpretation 32803)", rule);
    if (photometric == uint64_t{6})
        RequireAll(c, d, tags,
                   {tag::kYCbCrCoefficients, tag::kYCbCrSubSampling, tag::kYCbCrPositioning,
                    tag::kReferenceBlackWhite},
                   "which TIFF/EP requires of YCbCr data", rule);
}

// The primary image (NewSubfileType 0) says how large it is.
void CheckResolution(Context& c, std::size_t d, const DirectoryTags& tags, const char* rule) {
    if (FirstInteger(c, tags.Find(tag::kNewSubfileType)).value_or(0) != 0) return;
    RequireAll(c, d, tags, {tag::kXResolution, tag::kYResolution, tag::kResolutionUnit},
               "which TIFF/EP requires of the primary image", rule);
}

void ValueBad(Context& c, std::size_t d, const TagSlot& slot, uint64_t value, const std::string& allowed,
              const char* rule) {
    c.Report(d, Phase::Image, slot.number, "tiff-ep-value-bad", Severity::Warning, slot.position, slot.entry.Tag,
             EntryName(slot.number, slot.entry.Tag) + ": " + TagNameOf(slot.entry.Tag) + " " + std::to_string(value) + " is none of those TIFF/EP allows (" + allowed + ")",
             rule, "values TIFF/EP does not allow");
}

// Uncompressed or JPEG data, grey, RGB, YCbCr or raw sensor data, a primary or a reduced image;
// the private values from 32768 are a maker's own, which TIFF/EP leaves to them.
void CheckValues(Context& c, std::size_t d, const DirectoryTags& tags, const char* rule) {
    const auto check = [&](uint16_t t, std::initializer_list<uint64_t> allowed, bool privateAllowed,
                           const char* text) {
        const TagSlot* slot = tags.Find(t);
        const auto value = FirstInteger(c, slot);
        if (!value || (privateAllowed && *value >= kFirstPrivateValue)) return;
        for (uint64_t a : allowed)
            if (*value == a) return;
        ValueBad(c, d, *slot, *value, text, rule);
    };
    check(tag::kCompression, {1, 7}, true, "1, 7, or a private value from 32768");
    check(tag::kPhotometricInterpretation, {1, 2, 6}, true, "1, 2, 6, or a raw one from 32768 such as 32803");
    check(tag::kNewSubfileType, {0, 1}, false, "0 for the primary image, 1 for a reduced one");
    check(tag::kPlanarConfiguration, {1, 2}, false, "1 or 2");
}

}  // namespace

void CheckTiffEp(Context& c, std::size_t d, const DirectoryTags& tags) {
    const DirectoryFacts& f = c.s.directories[d];
    if (f.page != 1 || !f.countRead || f.declaredCount == 0) return;
    const bool ifd0 = f.kind == DirectoryKind::Page;
    if (!ifd0 && f.kind != DirectoryKind::SubIfd) return;
    const RuleScope ep(c, Profile::TiffEp);
    const char* rule = ifd0 ? kIfd0Rule : kSubIfdRule;
    if (ifd0) {
        if (!tags.Has(tag::kTIFFEPStandardID))
            Missing(c, d, tag::kTIFFEPStandardID, "which names the file a TIFF/EP file and its version", rule);
        // A reduced image in IFD0 is the thumbnail: the primary image is one of its SubIFDs.
        if ((FirstInteger(c, tags.Find(tag::kNewSubfileType)).value_or(0) & 1) != 0 && !tags.Has(tag::kSubIFDs))
            Missing(c, d, tag::kSubIFDs, "which holds the primary image when IFD0 is a reduced one", rule);
    }
    CheckImageFields(c, d, tags, rule);
    CheckResolution(c, d, tags, rule);
    CheckValues(c, d, tags, rule);
}

}  // namespace brellix::check
