#include "tiff/facts/check/rules/ImageFacts.h"

#include <algorithm>

#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix::check {

uint64_t Mul(uint64_t a, uint64_t b) { return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b; }
uint64_t CeilDiv(uint64_t a, uint64_t b) { return a / b + (a % b != 0); }

std::string Counted(uint64_t n, const char* one, const char* many) {
    return GroupedNumber(n) + " " + (n == 1 ? one : many);
}

bool ReadIntegers(Context& c, const TagSlot& slot, uint64_t first, uint64_t n, std::vector<uint64_t>& out) {
    std::vector<int64_t> values;
    out.clear();
    if (!ReadIntegerValues(c.file, c.layout, slot.entry, first, n, c.scratch, values)) return false;
    out.reserve(values.size());
    for (int64_t v : values) out.push_back(v < 0 ? 0 : static_cast<uint64_t>(v));
    return true;
}

std::optional<uint64_t> FirstInteger(Context& c, const TagSlot* slot) {
    std::vector<int64_t> one;
    if (!slot || slot->entry.Count == 0 || !ReadIntegerValues(c.file, c.layout, slot->entry, 0, 1, c.scratch, one) ||
        one[0] < 0)
        return std::nullopt;
    return static_cast<uint64_t>(one[0]);
}

uint64_t ImageFacts::BitsOf(uint64_t s) const {
    if (bits.empty()) return 1;
    return bits.size() == 1 ? bits[0] : s < bits.size() ? bits[s] : 0;
}

uint64_t ImageFacts::PixelBits() const {
    uint64_t sum = 0;
    for (uint64_t s = 0; s < samples; ++s) {
        if (BitsOf(s) == 0) return 0;
        sum += BitsOf(s);
    }
    return sum;
}

uint64_t ImageFacts::FormatOf(uint64_t s) const {
    if (sampleFormat.empty()) return 1;
    return sampleFormat.size() == 1 ? sampleFormat[0] : s < sampleFormat.size() ? sampleFormat[s] : sampleFormat.back();
}

uint64_t ImageFacts::BaseSamples(uint64_t inkSet, std::optional<uint64_t> inks) const {
    switch (photometric.value_or(UINT64_MAX)) {
        case 0: case 1: case 3: case 4: case kPhotometricCfa: case 32844: return 1;
        case 2: case 6: case 32845: return 3;
        case 5: return inkSet == 1 ? 4 : inks.value_or(0);
        case 8: case 9: case 10: return samples >= 3 ? 3 : 1;
        default: return 0;
    }
}

ImageFacts ReadImageFacts(Context& c, const DirectoryTags& tags) {
    ImageFacts im;
    const auto integers = [&](uint16_t tag, std::vector<uint64_t>& out) {
        if (const TagSlot* slot = tags.Find(tag))
            ReadIntegers(c, *slot, 0, std::min<uint64_t>(slot->entry.Count, 1024), out);
    };
    im.width = FirstInteger(c, tags.Find(tag::kImageWidth));
    im.length = FirstInteger(c, tags.Find(tag::kImageLength));
    im.photometric = FirstInteger(c, tags.Find(tag::kPhotometricInterpretation));
    integers(tag::kBitsPerSample, im.bits);
    integers(tag::kSampleFormat, im.sampleFormat);
    im.samples = FirstInteger(c, tags.Find(tag::kSamplesPerPixel)).value_or(1);
    im.compression = FirstInteger(c, tags.Find(tag::kCompression)).value_or(1);
    im.planar = FirstInteger(c, tags.Find(tag::kPlanarConfiguration)).value_or(1);
    im.rowsPerStrip = FirstInteger(c, tags.Find(tag::kRowsPerStrip)).value_or(0xFFFFFFFFu);
    im.subfileType = FirstInteger(c, tags.Find(tag::kNewSubfileType)).value_or(0);
    if (const TagSlot* extra = tags.Find(tag::kExtraSamples)) im.extraSamples = extra->entry.Count;
    if (const TagSlot* sub = tags.Find(tag::kYCbCrSubSampling)) {
        std::vector<uint64_t> hv;
        if (sub->entry.Count == 2 && ReadIntegers(c, *sub, 0, 2, hv)) {
            im.subsampleH = hv[0];
            im.subsampleV = hv[1];
        }
    }
    im.tileWidth = FirstInteger(c, tags.Find(tag::kTileWidth));
    im.tileLength = FirstInteger(c, tags.Find(tag::kTileLength));
    im.predictor = FirstInteger(c, tags.Find(tag::kPredictor));
    im.depth = std::max<uint64_t>(1, FirstInteger(c, tags.Find(tag::kImageDepth)).value_or(1));
    im.tileDepth = std::max<uint64_t>(1, FirstInteger(c, tags.Find(tag::kTileDepth)).value_or(1));
    return im;
}

}  // namespace brellix::check
