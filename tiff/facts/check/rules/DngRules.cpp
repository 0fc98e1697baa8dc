// The structure check of a DNG file: the tags DNG requires of the page that
// holds DNGVersion and of its raw image, and the fractions DNG writes as 0/0.
//
// A raw converter cannot render the raw image without them (the camera's
// model for its profiles, the colour matrix, the CFA pattern): errors under
// the dng profile, warnings without it.
#include "tiff/facts/check/rules/ImageFacts.h"
#include "tiff/facts/check/rules/Rules.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix::check {
namespace {

// The first entry of each tag of another directory than the one being checked.
DirectoryTags TagsOf(Context& c, std::size_t index) {
    DirectoryTags tags;
    if (!c.s.directories[index].countRead) return tags;
    c.s.ForEachEntry(c.file, index, [&](const TiffEntry& e, uint64_t position, uint64_t number) {
        tags.Add(TagSlot{e, position, number});
    });
    return tags;
}

// The page itself or the first of its SubIFDs whose NewSubfileType is 0: the
// raw image DNG calls the main one; nothing when there is none.
std::optional<std::size_t> MainImage(Context& c, std::size_t page, const DirectoryTags& pageTags) {
    if (FirstUnsigned(c, pageTags.Find(tag::kNewSubfileType)).value_or(0) == 0) return page;
    for (const DirectoryReach& reach : c.s.Children(page)) {
        if (reach.directory < 0 || reach.state != DirectoryState::Listed) continue;
        const auto index = static_cast<std::size_t>(reach.directory);
        if (c.s.directories[index].kind != DirectoryKind::SubIfd) continue;
        const DirectoryTags sub = TagsOf(c, index);
        if (FirstUnsigned(c, sub.Find(tag::kNewSubfileType)).value_or(0) == 0) return index;
    }
    return std::nullopt;
}

void Missing(Context& c, std::size_t d, uint16_t tag, const std::string& what, const std::string& why,
             const char* rule) {
    const uint64_t offset = c.Offset(d);
    c.Report(d, Phase::Image, 0, "dng-required-missing", Severity::Error, offset, tag,
             IfdName(offset) + " has no " + what + ", which DNG requires" + why, rule, "tags DNG requires missing");
}

void CheckRawImage(Context& c, std::size_t page, std::size_t raw, const DirectoryTags& pageTags) {
    const DirectoryTags own = raw == page ? DirectoryTags{} : TagsOf(c, raw);
    const DirectoryTags& tags = raw == page ? pageTags : own;
    const uint64_t photometric = FirstUnsigned(c, tags.Find(tag::kPhotometricInterpretation)).value_or(0);
    if (photometric == kPhotometricCfa) {
        if (!tags.Has(tag::kCFARepeatPatternDim))
            Missing(c, raw, tag::kCFARepeatPatternDim, "CFARepeatPatternDim (tag 33421)",
                    " of a CFA image: without it the mosaic cannot be demosaiced", "DNG 1.7, CFARepeatPatternDim");
        if (!tags.Has(tag::kCFAPattern))
            Missing(c, raw, tag::kCFAPattern, "CFAPattern (tag 33422)",
                    " of a CFA image: without it the colour of each photosite is unknown", "DNG 1.7, CFAPattern");
    }
    // A monochrome raw image needs no colour matrix: one sample, and not a mosaic of colours.
    const uint64_t samples = FirstUnsigned(c, tags.Find(tag::kSamplesPerPixel)).value_or(1);
    const bool colour = photometric == kPhotometricCfa || (photometric == kPhotometricLinearRaw && samples > 1);
    if (colour && !pageTags.Has(tag::kColorMatrix1))
        Missing(c, page, tag::kColorMatrix1, "ColorMatrix1 (tag 50721)",
                " of every colour DNG: without it a raw converter cannot map the camera's colours", "DNG 1.7, ColorMatrix1");
}

}  // namespace

void CheckDng(Context& c, std::size_t d, const DirectoryTags& tags) {
    if (c.s.directories[d].kind != DirectoryKind::Page || !tags.Has(tag::kDNGVersion)) return;
    RuleScope scope(c, Profile::Dng, Severity::Warning);
    if (!tags.Has(tag::kUniqueCameraModel))
        Missing(c, d, tag::kUniqueCameraModel, "UniqueCameraModel (tag 50708)",
                ": raw converters find the camera's colour profiles by it", "DNG 1.7, UniqueCameraModel");
    const auto raw = MainImage(c, d, tags);
    if (!raw) {
        Missing(c, d, tag::kNewSubfileType, "raw image (an IFD or SubIFD of NewSubfileType 0)",
                ": it holds the main image", "DNG 1.7, NewSubfileType");
        return;
    }
    CheckRawImage(c, d, *raw, tags);
}

}  // namespace brellix::check
