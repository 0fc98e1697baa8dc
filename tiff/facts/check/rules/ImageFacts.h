#pragma once
// What an image's fields say, read the way readers read them: each from the
// first entry of its tag, by its value whatever its integer type (an SSHORT
// 3 is 3; the wrong type is a finding of its own, never a reason to fall back
// on a default), with the defaults TIFF 6.0 gives where a field is absent.

#include <cstdint>
#include <optional>
#include <vector>

#include "tiff/facts/check/rules/Rules.h"

namespace brellix::check {

// The photometric interpretations of raw sensor data.
inline constexpr uint16_t kPhotometricCfa = 32803, kPhotometricLinearRaw = 34892;

struct ImageFacts {
    std::optional<uint64_t> width, length, photometric;
    std::vector<uint64_t> bits;          // BitsPerSample as recorded; empty when absent or unreadable
    std::vector<uint64_t> sampleFormat;  // SampleFormat as recorded; empty when absent
    uint64_t samples = 1, compression = 1, planar = 1, rowsPerStrip = 0xFFFFFFFFu, subfileType = 0;
    uint64_t extraSamples = 0;  // the values ExtraSamples holds
    uint64_t subsampleH = 2, subsampleV = 2;
    std::optional<uint64_t> tileWidth, tileLength, predictor;
    uint64_t depth = 1, tileDepth = 1;  // ImageDepth and TileDepth of a volume; 1 for a plane image

    // Bits of sample `s`, or of every sample when one value is recorded; 0 when unknown.
    uint64_t BitsOf(uint64_t s) const;
    // Bits of one pixel of the planes interleaved; 0 when unknown.
    uint64_t PixelBits() const;
    // The format of sample `s` (1 unsigned, 2 signed, 3 floating point, ...); 1 when absent.
    uint64_t FormatOf(uint64_t s) const;
    // The planes the image data is in: SamplesPerPixel when planar, else 1.
    uint64_t Planes() const { return planar == 2 ? samples : 1; }
    // The samples the photometric interpretation itself needs; 0 when it allows any.
    uint64_t BaseSamples(uint64_t inkSet, std::optional<uint64_t> inks) const;
    bool Raw() const { return photometric == kPhotometricCfa || photometric == kPhotometricLinearRaw; }
};

ImageFacts ReadImageFacts(Context& c, const DirectoryTags& tags);

// The first value of an entry of any integer type, when it is not negative;
// nothing when there is no entry, no value or no integer.
std::optional<uint64_t> FirstInteger(Context& c, const TagSlot* slot);
// Values [first, first + n) of an entry of any integer type, a negative one
// as 0; false when the type holds no integers or they do not lie in the file.
bool ReadIntegers(Context& c, const TagSlot& slot, uint64_t first, uint64_t n, std::vector<uint64_t>& out);

uint64_t Mul(uint64_t a, uint64_t b);      // a × b, or UINT64_MAX when it does not fit
uint64_t CeilDiv(uint64_t a, uint64_t b);  // a ÷ b rounded up; b must not be 0
// "1 value", "3 values"; "1 offset", "2 offsets".
std::string Counted(uint64_t n, const char* one, const char* many);

}  // namespace brellix::check
