// The data check on real files that libtiff's tools and ImageMagick write,
// damaged here one kind of damage a row: each is found at its strip, with its
// bytes, and is an error wherever tiffinfo -D or gdalinfo -checksum fail on
// the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

#include "tests/support/FindingsText.h"
#include "tests/support/OtherReaders.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TiffSurgery.h"
#include "tiff/decode/DataCheck.h"
#include "tiff/facts/names/TagNumbers.h"
#include "tiff/facts/read/HeaderDiagnosis.h"

namespace brellix {
namespace {

using testing::Describe;
using testing::GdalChecksum;
using testing::Load;
using testing::ReadWhole;
using testing::Run;
using testing::Save;
using testing::TiffinfoDecode;
using testing::ScratchFolder;
using testing::Verdict;
using testing::TiffSurgery;

using tag::kBitsPerSample, tag::kCompression, tag::kImageLength, tag::kImageWidth, tag::kPredictor,
    tag::kRowsPerStrip, tag::kStripByteCounts, tag::kStripOffsets;

std::vector<Finding> DataFindings(const std::vector<uint8_t>& bytes) {
    MemoryByteSource file(bytes);
    const auto structure = ReadFileStructure(file);
    EXPECT_TRUE(structure);
    if (!structure) return {};
    return CheckImageData(file, ImageDirectoriesOf(*structure), DataCheckOptions{});
}

// The files the damage starts from, each written by a real program.
class WrittenFiles {
public:
    WrittenFiles() {
        const std::string rgb = dir / "rgb.tif", bilevel = dir / "bilevel.tif";
        made = Run("convert -size 256x160 -seed 3 plasma:fractal -depth 8 '" + rgb + "'") &&
               Run("convert -size 300x200 pattern:checkerboard -monochrome -depth 1 '" + bilevel + "'");
        for (const auto& [name, options, from] : std::vector<std::tuple<std::string, std::string, std::string>>{
                 {"lzw", "-c lzw -r 16", rgb},         {"zip", "-c zip -r 16", rgb},
                 {"jpeg", "-c jpeg -r 16", rgb},       {"none", "-c none -r 16", rgb},
                 {"lzw-predictor", "-c lzw:2 -r 16", rgb}, {"lzw-whole", "-c lzw -r 160", rgb},
                 {"zip-whole", "-c zip -r 160", rgb},  {"g3", "-c g3 -r 50", bilevel},
                 {"g4", "-c g4 -r 50", bilevel}})
            made = made && Run("tiffcp " + options + " '" + from + "' '" + dir / (name + ".tif") + "'");
        made = made && Run("convert '" + rgb + "' -compress lzw -define tiff:rows-per-strip=16 '" + dir / "magick-lzw.tif" + "'");
    }
    std::vector<uint8_t> operator[](const std::string& name) const { return Load(dir / (name + ".tif")); }

    ScratchFolder dir;
    bool made = false;
};

struct Damage {
    const char* what;
    const char* file;
    std::function<void(TiffSurgery&)> damage;
    const char* code;
    std::size_t strip;
    Severity severity;
    const char* says = "";  // words the message must hold
};

std::vector<Damage> Damages() {
    return {
        {"LZW strip overwritten with random bytes", "lzw", [](TiffSurgery& t) { t.Scramble(3, 7); },
         "data-decode-failed", 3, Severity::Error, ", LZW: does not decode"},
        {"ImageMagick's LZW strip overwritten", "magick-lzw", [](TiffSurgery& t) { t.Scramble(0, 7); },
         "data-decode-failed", 0, Severity::Error, "LZW"},
        {"Deflate strip overwritten with random bytes", "zip", [](TiffSurgery& t) { t.Scramble(2, 7); },
         "data-decode-failed", 2, Severity::Error, "zlib: incorrect header check; decoding stops at byte 2 of its"},
        {"JPEG strip overwritten with random bytes", "jpeg", [](TiffSurgery& t) { t.Scramble(1, 7); },
         "data-decode-failed", 1, Severity::Error, "Not a JPEG file"},
        {"complete but short LZW stream", "lzw-whole",
         [](TiffSurgery& t) {
             t.Set(kImageLength, 320);
             t.Set(kRowsPerStrip, 320);
         },
         "data-short", 0, Severity::Error, "ends after 122,880 of the 245,760 bytes its rows need"},
        {"complete but short Deflate stream", "zip-whole",
         [](TiffSurgery& t) {
             t.Set(kImageLength, 320);
             t.Set(kRowsPerStrip, 320);
         },
         "data-short", 0, Severity::Error, "the Deflate stream ends after 122,880 of the 245,760 bytes its rows need"},
        {"cut LZW stream", "lzw", [](TiffSurgery& t) { t.Set(kStripByteCounts, uint32_t(t.Values(kStripByteCounts)[4] / 2), 4); },
         "data-short", 4, Severity::Error, "cut"},
        {"cut Deflate stream", "zip", [](TiffSurgery& t) { t.Set(kStripByteCounts, uint32_t(t.Values(kStripByteCounts)[4] / 2), 4); },
         "data-short", 4, Severity::Error, "the Deflate stream is cut"},
        {"JPEGTables removed", "jpeg", [](TiffSurgery& t) { t.Remove(tag::kJPEGTables); }, "jpeg-tables-missing", 0,
         Severity::Error, "JPEGTables"},
        {"Compression 5 on raw data", "none", [](TiffSurgery& t) { t.Set(kCompression, 5); }, "data-decode-failed", 0,
         Severity::Error, ", LZW: does not decode"},
        {"Predictor 3 on integer data", "lzw-predictor", [](TiffSurgery& t) { t.Set(kPredictor, 3); },
         "predictor-mismatch", 0, Severity::Error, "Predictor"},
        {"BitsPerSample 16 on 8-bit LZW data", "lzw",
         [](TiffSurgery& t) {
             for (uint64_t s = 0; s < 3; ++s) t.Set(kBitsPerSample, 16, s);
         },
         "data-short", 0, Severity::Error, "ends after 12,288 of the 24,576 bytes its rows need"},
        {"Group 3 fax strip damaged", "g3", [](TiffSurgery& t) { t.Scramble(1, 7); }, "data-decode-failed", 1,
         Severity::Error, "CCITT Group 3"},
        // libtiff decodes this one with warnings alone, and tiffinfo -D and gdalinfo pass it.
        {"Group 4 fax strip damaged", "g4", [](TiffSurgery& t) { t.Scramble(2, 7); }, "data-decode-failed", 2,
         Severity::Warning, "CCITT Group 4: decodes with warnings (libtiff: Fax4Decode: Line length mismatch"},
        {"uncompressed strip cut by the end of the file", "none",
         [](TiffSurgery& t) { t.Set(kStripOffsets, static_cast<uint32_t>(t.Bytes().size() - 100), 9); }, "data-short", 9,
         Severity::Error, "holds 100 of the 12,288 bytes its rows need (the rest lies beyond the end of the file)"},
        {"uncompressed strips narrower than their bytes", "none", [](TiffSurgery& t) { t.Set(kImageWidth, 128); },
         "data-long", 0, Severity::Warning, "holds 12,288 bytes, 6,144 more than the 6,144 its rows need"},
        {"Compression with no decoder here", "lzw", [](TiffSurgery& t) { t.Set(kCompression, 34712); },
         "compression-unsupported", 0, Severity::Info, "JPEG 2000"},
    };
}

TEST(DataCheck, FindsEachDamageAtItsStrip) {
    WrittenFiles files;
    if (!files.made) GTEST_SKIP() << "ImageMagick's convert or libtiff's tiffcp is missing";
    std::set<std::string> found;
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.what);
        TiffSurgery t(files[d.file]);
        d.damage(t);
        const std::string path = files.dir / (std::string(d.file) + "-damaged.tif");
        Save(path, t.Bytes());
        const std::vector<Finding> findings = DataFindings(t.Bytes());
        const auto offsets = t.Values(kStripOffsets), counts = t.Values(kStripByteCounts);
        const auto hit = std::find_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.code == d.code; });
        ASSERT_NE(hit, findings.end()) << Describe(findings);
        found.insert(hit->code);
        EXPECT_EQ(hit->severity, d.severity) << hit->message;
        EXPECT_EQ(hit->ifd, t.FirstIfd());
        EXPECT_NE(hit->message.find(d.says), std::string::npos) << hit->message;
        if (hit->code != std::string("compression-unsupported")) {
            EXPECT_EQ(hit->pos, offsets[d.strip]) << hit->message;
            EXPECT_EQ(hit->tag, kStripOffsets);
            const std::string block = "strip " + std::to_string(d.strip) + " (bytes " + GroupedNumber(offsets[d.strip]) +
                                      "-" + GroupedNumber(offsets[d.strip] + counts[d.strip] - 1) + ") of page 1";
            EXPECT_EQ(hit->message.rfind(block, 0), 0u) << hit->message;
        }
        // The others' verdicts, recorded; where they fail, the finding is an error.
        const Verdict tiffinfo = TiffinfoDecode(path), gdal = GdalChecksum(path);
        std::cout << "[ " << d.what << " ] tiffinfo -D: " << (tiffinfo.failed ? "fails: " + tiffinfo.said : "passes")
                  << "; gdalinfo -checksum: " << (gdal.failed ? "fails: " + gdal.said : "passes") << "\n";
        // A compression without a decoder is no damage: they fail for want of one as well.
        if ((tiffinfo.failed || gdal.failed) && hit->code != std::string("compression-unsupported")) {
            EXPECT_EQ(hit->severity, Severity::Error) << hit->message;
        }
    }
    // Each of the data check's codes is found above (check-limit has tests of its own).
    for (std::string_view code : FindingCodes()) {
        if (IsDataCheckCode(code)) {
            EXPECT_TRUE(found.count(std::string(code))) << code;
        }
    }
}

// A strip whose offset lies beyond the end of the file is placed at the
// StripOffsets value that points there.
TEST(DataCheck, PlacesAStripBeyondTheFileAtItsOffsetField) {
    WrittenFiles files;
    if (!files.made) GTEST_SKIP() << "ImageMagick's convert or libtiff's tiffcp is missing";
    TiffSurgery t(files["lzw"]);
    t.Set(kStripOffsets, static_cast<uint32_t>(t.Bytes().size() + 1000), 6);
    const auto entry = t.Entry(kStripOffsets);
    ASSERT_TRUE(entry);
    const std::vector<Finding> findings = DataFindings(t.Bytes());
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].pos, entry->entry.ValueOffset + 6 * 4) << Describe(findings);
    EXPECT_EQ(findings[0].severity, Severity::Error);
    EXPECT_NE(findings[0].message.find("strip 6 "), std::string::npos) << findings[0].message;
}

// A strip that would decode to more than the check holds at once is a
// finding, not an allocation; so is one whose compressed bytes are too many.
TEST(DataCheck, ReportsAStripAboveTheBoundWithoutDecodingIt) {
    WrittenFiles files;
    if (!files.made) GTEST_SKIP() << "ImageMagick's convert or libtiff's tiffcp is missing";
    TiffSurgery t(files["lzw-whole"]);
    t.Set(kImageLength, 60000);
    t.Set(kRowsPerStrip, 60000);  // 60,000 rows of 768 bytes: 46,080,000 bytes
    const std::vector<Finding> findings = DataFindings(t.Bytes());
    ASSERT_EQ(findings.size(), 1u) << Describe(findings);
    EXPECT_EQ(findings[0].code, "check-limit");
    EXPECT_EQ(findings[0].severity, Severity::Info);
    EXPECT_NE(findings[0].message.find("46,080,000 bytes, more than the 16,777,216"), std::string::npos)
        << findings[0].message;
}

// Repeats of one fault in a page are summed up after the first few; the stop
// flag and the time bound end the check with a check-limit finding.
TEST(DataCheck, SumsUpRepeatsAndStopsWhenAsked) {
    WrittenFiles files;
    if (!files.made) GTEST_SKIP() << "ImageMagick's convert or libtiff's tiffcp is missing";
    TiffSurgery t(files["none"]);
    t.Set(kCompression, 5);  // all 10 strips fail
    std::vector<Finding> findings = DataFindings(t.Bytes());
    ASSERT_EQ(findings.size(), std::size_t(kDataRepeatsListed) + 1) << Describe(findings);
    EXPECT_EQ(findings.back().message.rfind("… and 5 more strips of page 1 with this fault, the first of them strip 5 ", 0), 0u)
        << findings.back().message;

    MemoryByteSource file(t.Bytes());
    const auto images = ImageDirectoriesOf(*ReadFileStructure(file));
    std::atomic<bool> stop{false};
    int calls = 0;
    DataCheckOptions options;
    options.stop = &stop;
    options.progress = [&](const DataCheckProgress& p) {
        ++calls;
        EXPECT_EQ(p.blocks, 10u);
        stop = true;  // asked to stop before the first strip: it takes effect at the next
    };
    findings = CheckImageData(file, images, options);
    ASSERT_EQ(findings.size(), 2u) << Describe(findings);
    EXPECT_EQ(findings[0].code, "data-decode-failed");
    EXPECT_EQ(findings[1].code, "check-limit");
    EXPECT_NE(findings[1].message.find("was stopped at strip 1 of page 1: 9 of its 10 strips and 0 images after it"),
              std::string::npos)
        << findings[1].message;
    EXPECT_EQ(calls, 1);

    DataCheckOptions late;
    late.timeLimit = std::chrono::milliseconds(-1);
    findings = CheckImageData(file, images, late);
    ASSERT_EQ(findings.size(), 1u) << Describe(findings);
    EXPECT_NE(findings[0].message.find("reached its time bound"), std::string::npos) << findings[0].message;
}

// A source whose reads of the image data throw, as a file gone from a
// network share does: nothing is thrown through libtiff, and the strips it
// could not read are findings.
class DataReadsThrow final : public ByteSource {
public:
    DataReadsThrow(const std::vector<uint8_t>& bytes, uint64_t from) : file_(bytes), from_(from) {}
    uint64_t Size() const override { return file_.Size(); }
    std::size_t ReadAt(uint64_t pos, void* out, std::size_t n) override {
        if (pos + n > from_ && pos < from_ + 64) throw std::runtime_error("the share went away");
        return file_.ReadAt(pos, out, n);
    }

private:
    MemoryByteSource file_;
    uint64_t from_;
};

TEST(DataCheck, AReadThatThrowsIsAFindingNotAnEscape) {
    WrittenFiles files;
    if (!files.made) GTEST_SKIP() << "ImageMagick's convert or libtiff's tiffcp is missing";
    const std::vector<uint8_t> bytes = files["lzw"];
    TiffSurgery t(bytes);
    MemoryByteSource whole(bytes);
    const auto images = ImageDirectoriesOf(*ReadFileStructure(whole));
    DataReadsThrow file(bytes, t.Values(kStripOffsets)[2]);
    std::vector<Finding> findings;
    EXPECT_NO_THROW(findings = CheckImageData(file, images, DataCheckOptions{}));
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings[0].severity, Severity::Error) << Describe(findings);
    EXPECT_NE(findings[0].message.find("strip 2 "), std::string::npos) << Describe(findings);
    EXPECT_NE(findings[0].message.find("Read error"), std::string::npos) << Describe(findings);
}

}  // namespace
}  // namespace brellix
