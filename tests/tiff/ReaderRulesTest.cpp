// The rules readers rely on, one row a rule: each fixture is a file that
// ImageMagick, tiffcp or tifffile writes here, damaged in the test; each row
// asserts the finding's code, where it is and its severity, and records what
// libtiff (tiffcp, tiffinfo -D) and GDAL (gdalinfo -checksum) do with the file:
// where they refuse it, the finding is an error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>

#include "tests/support/FindingsText.h"
#include "tests/support/IfdRewrite.h"
#include "tests/support/OtherReaders.h"
#include "tests/support/ScratchFolder.h"
#include "tiff/facts/check/StructureCheck.h"
#include "tiff/facts/names/TagNumbers.h"

namespace brellix {
namespace {

using testing::Describe;
using testing::IfdRewrite;
using testing::ScratchFolder;
using testing::Load;
using testing::Save;
using testing::Verdict;

// The files the damage starts from, each written by a real program.
class Sources {
public:
    Sources() {
        const std::string magick = dir / "magick.tif", grey = dir / "magick-grey.tif";
        made = testing::Run("convert -size 64x48 gradient:red-blue -type TrueColor -depth 8 -compress none '" + magick + "'") &&
               testing::Run("convert -size 64x48 gradient:white-black -type Grayscale -depth 8 -compress none '" + grey + "'") &&
               testing::Run("tiffcp -c none '" + magick + "' '" + dir / "rgb.tif" + "'") &&
               testing::Run("tiffcp -c lzw -r 8 '" + magick + "' '" + dir / "lzw.tif" + "'") &&
               testing::Run("tiffcp -c zip -t -w 16 -l 16 '" + magick + "' '" + dir / "tiles.tif" + "'") &&
               testing::Run("tiffcp -c none '" + grey + "' '" + dir / "grey.tif" + "'");
    }
    std::vector<uint8_t> operator[](const std::string& name) const { return Load(dir / (name + ".tif")); }

    ScratchFolder dir;
    bool made = false;
};

struct Rule {
    const char* what;
    const char* source;
    std::function<void(IfdRewrite&)> damage;
    const char* code;
    uint16_t at;  // the finding lies at this tag's entry; 0: at the directory
    Severity severity;
    bool refused;     // what libtiff or GDAL do with the file: refuse it
    const char* says = "";  // words the message holds
    int element = -1;       // the finding lies at this value of the entry rather than at the entry
};

std::vector<Rule> Rules() {
    using namespace tag;
    const Severity kError = Severity::Error, kWarning = Severity::Warning;
    return {
        // Counts of the per-sample fields against SamplesPerPixel 3.
        {"SampleFormat of 2 values for 3 samples", "rgb", [](IfdRewrite& f) { f.Shorts(kSampleFormat, {1, 1}); },
         "per-sample-count", kSampleFormat, kError, true, "holds 2 values for 3 samples"},
        {"MaxSampleValue of 2 values for 3 samples", "rgb", [](IfdRewrite& f) { f.Shorts(kMaxSampleValue, {255, 255}); },
         "per-sample-count", kMaxSampleValue, kError, true},
        {"MinSampleValue of 1 value for 3 samples", "rgb", [](IfdRewrite& f) { f.Shorts(kMinSampleValue, {0}); },
         "per-sample-count", kMinSampleValue, kWarning, false},
        {"BitsPerSample of 2 values for 3 samples", "rgb", [](IfdRewrite& f) { f.Shorts(kBitsPerSample, {8, 8}); },
         "bits-per-sample-count", kBitsPerSample, kError, true},
        {"ExtraSamples 7", "rgb",
         [](IfdRewrite& f) {
             f.Shorts(kSamplesPerPixel, {4}).Shorts(kBitsPerSample, {8, 8, 8, 8}).Shorts(kExtraSamples, {7});
         },
         "bad-enum", kExtraSamples, kError, true},
        // Values read by their type: an SSHORT 3 is 3, and the type is a finding of its own.
        {"SamplesPerPixel as an SSHORT", "rgb", [](IfdRewrite& f) { f.Retype(kSamplesPerPixel, kTypeSShort); },
         "tag-wrong-type", kSamplesPerPixel, kWarning, false, "take its value all the same"},
        {"ImageWidth in ASCII", "rgb", [](IfdRewrite& f) { f.Text(kImageWidth, "64"); }, "tag-wrong-type", kImageWidth,
         kError, true},
        {"Compression as a FLOAT", "rgb",
         [](IfdRewrite& f) {
             std::vector<uint8_t> one(4);
             const float v = 1.0f;
             std::memcpy(one.data(), &v, 4);
             if (f.Big()) std::reverse(one.begin(), one.end());
             f.Set(kCompression, kTypeFloat, 1, one);
         },
         "tag-wrong-type", kCompression, kError, true},
        {"StripByteCounts as SLONG", "lzw", [](IfdRewrite& f) { f.Retype(kStripByteCounts, kTypeSLong); },
         "tag-wrong-type", kStripByteCounts, kError, true},
        {"ImageWidth of no values", "rgb", [](IfdRewrite& f) { f.Set(kImageWidth, kTypeShort, 0, {}); }, "count-zero",
         kImageWidth, kError, true},
        {"Software of no values", "rgb", [](IfdRewrite& f) { f.Set(kSoftware, kTypeAscii, 0, {}); }, "count-zero",
         kSoftware, kWarning, false},
        // Values that make no sense.
        {"ImageWidth 0", "rgb", [](IfdRewrite& f) { f.Shorts(kImageWidth, {0}); }, "image-size-zero", kImageWidth, kError,
         true},
        {"ImageLength 0", "rgb", [](IfdRewrite& f) { f.Shorts(kImageLength, {0}); }, "image-size-zero", kImageLength,
         kError, true},
        {"RowsPerStrip 0", "rgb", [](IfdRewrite& f) { f.Shorts(kRowsPerStrip, {0}); }, "rows-per-strip-zero",
         kRowsPerStrip, kError, true},
        {"Compression 12345", "rgb", [](IfdRewrite& f) { f.Shorts(kCompression, {12345}); }, "bad-enum", kCompression,
         kError, true},
        {"PlanarConfiguration 3", "rgb", [](IfdRewrite& f) { f.Shorts(kPlanarConfiguration, {3}); }, "bad-enum",
         kPlanarConfiguration, kError, true},
        {"XResolution 0", "rgb", [](IfdRewrite& f) { f.Rationals(kXResolution, {0, 1}); }, "resolution-bad", kXResolution,
         kWarning, false},
        {"BitsPerSample 0", "rgb", [](IfdRewrite& f) { f.Shorts(kBitsPerSample, {0, 0, 0}); }, "bits-per-sample-bad",
         kBitsPerSample, kError, true},
        {"BitsPerSample 65", "rgb", [](IfdRewrite& f) { f.Shorts(kBitsPerSample, {65, 65, 65}); },
         "bits-per-sample-bad", kBitsPerSample, kError, true},
        {"floating point of 8 bits", "rgb", [](IfdRewrite& f) { f.Shorts(kSampleFormat, {3, 3, 3}); },
         "bits-per-sample-bad", kBitsPerSample, kError, true},
        {"JPEG of 16 bits", "rgb",
         [](IfdRewrite& f) { f.Shorts(kCompression, {7}).Shorts(kBitsPerSample, {16, 16, 16}); },
         "bits-per-sample-bad", kBitsPerSample, kError, true},
        {"CIELab of 4 bits", "rgb",
         [](IfdRewrite& f) { f.Shorts(kPhotometricInterpretation, {8}).Shorts(kBitsPerSample, {4, 4, 4}); },
         "bits-per-sample-bad", kBitsPerSample, kWarning, false},
        {"YCbCrSubSampling 3, 3", "rgb",
         [](IfdRewrite& f) { f.Shorts(kPhotometricInterpretation, {6}).Shorts(kYCbCrSubSampling, {3, 3}); },
         "ycbcr-subsampling-bad", kYCbCrSubSampling, kError, true},
        {"YCbCrSubSampling 1, 2", "rgb",
         [](IfdRewrite& f) { f.Shorts(kPhotometricInterpretation, {6}).Shorts(kYCbCrSubSampling, {1, 2}); },
         "ycbcr-subsampling-bad", kYCbCrSubSampling, kError, true},
        {"a transparency mask without its NewSubfileType bit", "grey",
         [](IfdRewrite& f) { f.Shorts(kPhotometricInterpretation, {4}).Shorts(kBitsPerSample, {1}); },
         "mask-not-flagged", kPhotometricInterpretation, kWarning, false},
        {"a ClipPath without XClipPathUnits", "rgb",
         [](IfdRewrite& f) { f.Set(kClipPath, kTypeByte, 8, std::vector<uint8_t>(8)); }, "clippath-units-missing",
         kClipPath, kWarning, false},
        {"Predictor 3 on integers", "lzw", [](IfdRewrite& f) { f.Shorts(kPredictor, {3}); }, "predictor-sample-format",
         kPredictor, kError, true},
        // Image data's bounds.
        {"an LZW strip of 0 bytes", "lzw", [](IfdRewrite& f) { f.SetValue(kStripByteCounts, 2, 0); },
         "block-byte-count-zero", kStripByteCounts, kError, true, "strip 2", 2},
        {"a Deflate tile of 0 bytes", "tiles", [](IfdRewrite& f) { f.SetValue(kTileByteCounts, 1, 0); },
         "block-byte-count-zero", kTileByteCounts, kError, true, "tile 1", 1},
        {"an absent LZW strip", "lzw", [](IfdRewrite& f) { f.SetValue(kStripOffsets, 2, 0).SetValue(kStripByteCounts, 2, 0); },
         "block-absent", kStripOffsets, kError, true, "strip 2 is absent", 2},
        // Stray tile fields in a file of strips: the tile fields are the stray ones. Readers take the
        // image for tiled and read it without a word, but not its pixels (tiffcp's copy differs).
        {"TileWidth and TileLength in an image in strips", "rgb",
         [](IfdRewrite& f) { f.Shorts(kTileWidth, {16}).Shorts(kTileLength, {16}); }, "strips-and-tiles-mixed",
         kTileWidth, kError, false, "describe tiles in an image whose data lies in strips"},
        // Old-style JPEG.
        {"old-style JPEG without JPEGProc", "rgb", [](IfdRewrite& f) { f.Shorts(kCompression, {6}); },
         "ojpeg-field-missing", 0, kError, true, "no JPEGProc"},
        // SubIFDs.
        {"a SubIFDs offset of 0", "rgb", [](IfdRewrite& f) { f.Longs(kSubIFDs, {0}); }, "subifd-offset-zero", kSubIFDs,
         kWarning, false},
        {"SubIFDs of no offsets", "rgb", [](IfdRewrite& f) { f.Set(kSubIFDs, kTypeLong, 0, {}); }, "count-zero",
         kSubIFDs, kWarning, false},
        {"a SubIFD pointer into the pixels", "rgb",
         [](IfdRewrite& f) { f.Longs(kSubIFDs, {f.Values(kStripOffsets).at(0)}); }, "subifd-not-ifd", kSubIFDs, kError,
         true, "where no directory lies"},
    };
}

TEST(ReaderRules, EachRuleFindsItsFaultWhereReadersTripOnIt) {
    const Sources sources;
    ASSERT_TRUE(sources.made) << "ImageMagick and tiffcp write the files the rules damage";
    const ScratchFolder dir;
    for (const Rule& r : Rules()) {
        SCOPED_TRACE(r.what);
        IfdRewrite file(sources[r.source]);
        r.damage(file);
        const std::vector<uint8_t> bytes = file.Build();
        const std::string path = dir / (std::string(r.code) + ".tif");
        Save(path, bytes);
        MemoryByteSource source(bytes);
        const std::vector<Finding> findings = CheckFile(source);
        const uint64_t pos = r.element >= 0 ? file.ValueOf(r.at, static_cast<std::size_t>(r.element))
                             : r.at     ? file.EntryOf(r.at)
                                        : file.Ifd();
        const auto hit = std::find_if(findings.begin(), findings.end(),
                                      [&](const Finding& f) { return f.code == r.code && f.pos == pos; });
        ASSERT_NE(hit, findings.end()) << "no " << r.code << " at " << pos << Describe(findings);
        EXPECT_EQ(hit->severity, r.severity) << hit->message;
        EXPECT_NE(hit->message.find(r.says), std::string::npos) << hit->message;
        EXPECT_FALSE(hit->hint.empty());
        // What the other readers do with it, recorded; where they refuse the file, the finding is an error.
        const Verdict copy = testing::TiffcpCopy(path), decode = testing::TiffinfoDecode(path),
                      gdal = testing::GdalChecksum(path);
        const bool refused = copy.failed || decode.failed || gdal.failed;
        std::cout << "[ " << r.what << " ] tiffcp: " << (copy.failed ? "refuses" : "copies")
                  << "; tiffinfo -D: " << (decode.failed ? "refuses" : "decodes")
                  << "; gdalinfo -checksum: " << (gdal.failed ? "refuses: " + gdal.said : "reads") << "\n";
        EXPECT_EQ(refused, r.refused);
        if (refused) {
            EXPECT_EQ(r.severity, Severity::Error);
        }
    }
}

TEST(ReaderRules, WhatReadersReadRightIsNoFault) {
    const Sources sources;
    ASSERT_TRUE(sources.made);
    const ScratchFolder dir;
    // A volume in tiles, as tifffile writes it: 2 x 2 tiles in each of 2 slices are 8 tiles.
    const std::string volume = dir / "volume.tif";
    ASSERT_TRUE(testing::Run("/usr/bin/python3 -c \"import numpy, tifffile; tifffile.imwrite('" + volume +
                    "', numpy.zeros((8, 32, 32), 'uint8'), tile=(4, 16, 16), volumetric=True)\""));
    // DNG writes LensInfo's unknown f-numbers as 0/0.
    IfdRewrite lens(sources["rgb"]);
    lens.Rationals(tag::kLensInfo, {50, 1, 50, 1, 0, 0, 0, 0});
    // SamplesPerPixel typed SSHORT is read as the 3 it holds: no sample fault.
    IfdRewrite signedSamples(sources["rgb"]);
    signedSamples.Retype(tag::kSamplesPerPixel, kTypeSShort);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<std::string> absent;  // codes the file must not give
    } cases[] = {
        {"volumetric tiles", Load(volume), {"tile-count-mismatch", "tile-size-short"}},
        {"DNG's LensInfo of unknown f-numbers", lens.Build(), {"rational-zero-denominator"}},
        {"SamplesPerPixel typed SSHORT", signedSamples.Build(), {"spp-photometric-mismatch", "bits-per-sample-count"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryByteSource source(c.bytes);
        const std::vector<Finding> findings = CheckFile(source);
        for (const Finding& f : findings) {
            EXPECT_EQ(std::count(c.absent.begin(), c.absent.end(), f.code), 0) << Describe(findings);
            if (f.code == "rational-zero-denominator") {
                EXPECT_EQ(f.severity, Severity::Info);
            }
        }
    }
}

}  // namespace
}  // namespace brellix
