// The structure check of an image's samples: how many values each
// per-sample field holds against SamplesPerPixel, the samples the
// photometric interpretation needs, the bit depths and formats readers
// decode, the colour map, YCbCr subsampling and the predictor; and, for the
// baseline profile, its compressions and depths.
#include <algorithm>

#include "tiff/facts/check/rules/ImageRules.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/names/TagRegistry.h"

namespace brellix::check {
namespace {

constexpr uint64_t kSampleFloat = 3;

// The fields of one value a sample. One value for all samples is what readers
// take too, though the texts ask for one each; a count between those is what
// libtiff refuses ("Incorrect count").
void CheckPerSampleCounts(const ImageUnderCheck& image) {
    const uint64_t samples = image.im.samples;
    for (uint16_t tag : {tag::kBitsPerSample, tag::kMinSampleValue, tag::kMaxSampleValue, tag::kSampleFormat,
                         tag::kSMinSampleValue, tag::kSMaxSampleValue}) {
        const TagSlot* slot = image.tags.Find(tag);
        if (!slot) continue;
        const uint64_t count = slot->entry.Count;
        if (count == samples || count == 0) continue;  // a count of 0 is a finding of its own
        const bool refused = count > 1 && count < samples;
        const TagDefinition* def = FindTag(DirectoryKind::Page, tag);
        const std::string name = def ? std::string(def->name) : "tag " + std::to_string(tag);
        image.ReportEntry(
            *slot, tag == tag::kBitsPerSample ? "bits-per-sample-count" : "per-sample-count",
            refused ? Severity::Error : Severity::Warning,
            EntryName(slot->number, tag) + ": " + name + " holds " + Counted(count, "value", "values") + " for " +
                Counted(samples, "sample", "samples") + " per pixel; it holds one a sample" +
                (refused ? ", and readers refuse fewer" : ""),
            tag == tag::kBitsPerSample ? "TIFF 6.0, p. 29" : "TIFF 6.0, p. 80", "per-sample fields of the wrong count");
    }
}

void CheckPhotometricSamples(const ImageUnderCheck& image) {
    const ImageFacts& im = image.im;
    const TagSlot* spp = image.tags.Find(tag::kSamplesPerPixel);
    const uint64_t inkSet = FirstInteger(image.c, image.tags.Find(tag::kInkSet)).value_or(1);
    const uint64_t base = im.BaseSamples(inkSet, FirstInteger(image.c, image.tags.Find(tag::kNumberOfInks)));
    if (!spp || base == 0) return;
    const uint64_t declared = base + im.extraSamples;
    if (im.samples == declared) return;
    const std::string says = EntryName(spp->number, tag::kSamplesPerPixel) + ": " + std::to_string(im.samples) +
                             " samples per pixel, while PhotometricInterpretation " +
                             std::to_string(*im.photometric) + " needs " + std::to_string(base) +
                             (im.extraSamples ? " and ExtraSamples declares " + std::to_string(im.extraSamples) + " more"
                                              : std::string());
    if (im.samples > declared)
        image.ReportEntry(*spp, "spp-photometric-mismatch", Severity::Warning,
                          says + "; the samples beyond those should be declared in ExtraSamples", "TIFF 6.0, p. 31",
                          "sample counts that do not fit");
    else
        image.ReportEntry(*spp, "spp-photometric-mismatch", Severity::Error, says + "; too few samples",
                          "TIFF 6.0, p. 39", "sample counts that do not fit");
}

void CheckColorMap(const ImageUnderCheck& image) {
    const TagSlot* map = image.tags.Find(tag::kColorMap);
    if (!map || image.im.photometric != uint64_t{3}) return;
    const uint64_t bits = image.im.BitsOf(0);
    if (bits == 0 || bits > 16) return;
    const uint64_t needed = 3ull << bits;
    if (map->entry.Count == needed) return;
    image.ReportEntry(*map, "colormap-count", Severity::Error,
                      EntryName(map->number, tag::kColorMap) + ": ColorMap holds " + GroupedNumber(map->entry.Count) +
                          " values; " + std::to_string(bits) + " bits per sample need 3 \u00d7 2^" +
                          std::to_string(bits) + " = " + GroupedNumber(needed),
                      "TIFF 6.0, p. 29", "colour maps of the wrong size");
}

// Depths readers cannot decode: 0 or more than 64 bits; floating point of
// other than 16, 24, 32 or 64 bits (GDAL refuses); JPEG of other than 8 or
// 12 bits (libtiff's codec has no other); CIELab of other than 8 or 16 bits.
void CheckDepths(const ImageUnderCheck& image) {
    const TagSlot* slot = image.tags.Find(tag::kBitsPerSample);
    if (!slot || image.im.bits.empty()) return;
    const ImageFacts& im = image.im;
    const auto bad = [&](Severity severity, const std::string& why, const char* rule) {
        image.ReportEntry(*slot, "bits-per-sample-bad", severity, EntryName(slot->number, tag::kBitsPerSample) + ": " + why,
                          rule, "bit depths readers cannot decode");
    };
    for (uint64_t s = 0; s < std::min<uint64_t>(im.samples, 1024); ++s) {
        const uint64_t bits = im.BitsOf(s);
        const std::string sample = im.samples > 1 ? "sample " + std::to_string(s) + " has " : "";
        if (bits == 0 || bits > 64) {
            bad(Severity::Error, sample + std::to_string(bits) + " bits; a sample has 1 to 64", "TIFF 6.0, p. 29");
            return;
        }
        if (im.FormatOf(s) == kSampleFloat && bits != 16 && bits != 24 && bits != 32 && bits != 64) {
            bad(Severity::Error,
                sample + std::to_string(bits) + " bits of floating point (SampleFormat 3); floats have 16, 24, 32 or 64",
                "TIFF Technical Note 3");
            return;
        }
    }
    const uint64_t first = im.BitsOf(0);
    if ((im.compression == 7 || im.compression == 6) && first != 8 && first != 12)
        bad(Severity::Error, std::to_string(first) + " bits in a JPEG-compressed image; JPEG has 8 or 12",
            "TIFF Technical Note 2");
    const bool lab = im.photometric == uint64_t{8} || im.photometric == uint64_t{9} || im.photometric == uint64_t{10};
    if (lab && first != 8 && first != 16)
        bad(Severity::Warning, std::to_string(first) + " bits in a CIELab image; CIELab has 8 or 16", "TIFF 6.0, p. 110");
}

// Subsampling of YCbCr data: 1, 2 or 4 each way, never more down than across.
void CheckSubsampling(const ImageUnderCheck& image) {
    const TagSlot* slot = image.tags.Find(tag::kYCbCrSubSampling);
    if (!slot || image.im.photometric != uint64_t{6} || slot->entry.Count != 2) return;
    const uint64_t h = image.im.subsampleH, v = image.im.subsampleV;
    const auto allowed = [](uint64_t n) { return n == 1 || n == 2 || n == 4; };
    std::string why;
    if (!allowed(h) || !allowed(v)) why = "each of its two values is 1, 2 or 4";
    else if (v > h) why = "the vertical one is never more than the horizontal one";
    if (why.empty()) return;
    image.ReportEntry(*slot, "ycbcr-subsampling-bad", Severity::Error,
                      EntryName(slot->number, slot->entry.Tag) + ": YCbCrSubSampling is " + std::to_string(h) + ", " +
                          std::to_string(v) + "; " + why + ", or readers cannot size the strips",
                      "TIFF 6.0, p. 91", "subsampling readers cannot decode");
}

// The floating-point predictor on integers: libtiff cannot undo it. The
// horizontal one on floating point is undone on words of 16, 32 or 64 bits,
// though Technical Note 3 gives floats their own.
void CheckPredictor(const ImageUnderCheck& image) {
    const TagSlot* slot = image.tags.Find(tag::kPredictor);
    if (!slot || !image.im.predictor) return;
    const bool floats = image.im.FormatOf(0) == kSampleFloat;
    const uint64_t predictor = *image.im.predictor, bits = image.im.BitsOf(0);
    const auto report = [&](Severity severity, const std::string& why) {
        image.ReportEntry(*slot, "predictor-sample-format", severity, EntryName(slot->number, slot->entry.Tag) + ": " + why,
                          "TIFF Technical Note 3", "predictors of the wrong kind");
    };
    if (predictor == 3 && !floats)
        report(Severity::Error, "Predictor 3 (floating point) on integer samples, which readers cannot undo");
    else if (predictor == 2 && floats && bits != 16 && bits != 32 && bits != 64)
        report(Severity::Error, "Predictor 2 (horizontal) on floating-point samples of " + std::to_string(bits) +
                                    " bits, which readers cannot undo");
    else if (predictor == 2 && floats)
        report(Severity::Warning, "Predictor 2 (horizontal) on floating-point samples; readers undo it, though "
                                  "floating point has a predictor of its own (3)");
}

// Fields of TIFF 6.0's extensions, which baseline readers need not read: the
// photometric interpretations beyond bilevel, grey, palette, RGB and masks,
// tiles, and samples other than unsigned integers.
void CheckBaselineFields(const ImageUnderCheck& image) {
    const auto beyond = [&](uint16_t t, const std::string& what, const char* rule) {
        const TagSlot* slot = image.tags.Find(t);
        image.ReportEntry(*slot, "not-baseline", Severity::Warning, EntryName(slot->number, t) + ": " + what, rule,
                          "fields beyond baseline TIFF");
    };
    const ImageFacts& im = image.im;
    if (im.photometric && *im.photometric > 4)
        beyond(tag::kPhotometricInterpretation,
               "PhotometricInterpretation " + std::to_string(*im.photometric) +
                   " is no baseline one (0 to 4: bilevel, grey, palette, RGB, mask)",
               "TIFF 6.0, p. 17");
    if (image.tags.Has(tag::kTileWidth))
        beyond(tag::kTileWidth, "the image is tiled; baseline TIFF lays out images in strips", "TIFF 6.0, p. 66");
    const auto format = std::find_if(im.sampleFormat.begin(), im.sampleFormat.end(), [](uint64_t f) { return f != 1; });
    if (format != im.sampleFormat.end())
        beyond(tag::kSampleFormat,
               "SampleFormat " + std::to_string(*format) + ": baseline samples are unsigned integers (1)",
               "TIFF 6.0, p. 80");
}

// Baseline TIFF: compressions 1, 2 and 32773, and the depths of its four image kinds.
void CheckBaseline(const ImageUnderCheck& image) {
    const RuleScope baseline(image.c, Profile::Baseline);
    const ImageFacts& im = image.im;
    if (const TagSlot* slot = image.tags.Find(tag::kCompression);
        slot && im.compression != 1 && im.compression != 2 && im.compression != 32773) {
        const TagDefinition* def = FindTag(DirectoryKind::Page, tag::kCompression);
        const std::string_view name = def ? ValueNameOf(*def, im.compression) : std::string_view();
        image.ReportEntry(*slot, "not-baseline", Severity::Warning,
                          EntryName(slot->number, tag::kCompression) + ": Compression " +
                              std::to_string(im.compression) + (name.empty() ? "" : " (" + std::string(name) + ")") +
                              " is no baseline compression (1, 2 or 32773)",
                          "TIFF 6.0, p. 17", "fields beyond baseline TIFF");
    }
    CheckBaselineFields(image);
    const TagSlot* bits = image.tags.Find(tag::kBitsPerSample);
    if (!bits || im.bits.empty()) return;
    const uint64_t first = im.BitsOf(0);
    bool baselineDepth = true;
    switch (im.photometric.value_or(UINT64_MAX)) {
        case 0: case 1: baselineDepth = first == 1 || first == 4 || first == 8; break;
        case 3: baselineDepth = first == 4 || first == 8; break;
        case 2: baselineDepth = first == 8; break;
        default: return;
    }
    if (!baselineDepth)
        image.ReportEntry(*bits, "not-baseline", Severity::Warning,
                          EntryName(bits->number, tag::kBitsPerSample) + ": " + std::to_string(first) +
                              " bits per sample are no baseline depth for PhotometricInterpretation " +
                              std::to_string(*im.photometric),
                          "TIFF 6.0, p. 21", "fields beyond baseline TIFF");
}

}  // namespace

void CheckSamples(const ImageUnderCheck& image) {
    CheckPerSampleCounts(image);
    CheckPhotometricSamples(image);
    CheckColorMap(image);
    CheckDepths(image);
    CheckSubsampling(image);
    CheckPredictor(image);
    CheckBaseline(image);
}

}  // namespace brellix::check
