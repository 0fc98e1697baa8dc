// brellix-dump --check --data: the data findings after the structure's in
// each output form, and --data refused without --check. (Its memory on a
// 1 GiB image is measured by bench/data_check_vs_libtiff.py.)
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/DumpRunner.h"
#include "tests/support/TiffSurgery.h"
#include "tiff/facts/names/TagNumbers.h"

using namespace brellix::testing;

namespace {

// An LZW file of tiffcp's, its strip 1 overwritten; empty when the tools are missing.
std::string DamagedFile(const ScratchFolder& dir) {
    const std::string rgb = dir / "rgb.tif", lzw = dir / "lzw.tif";
    if (std::system(("convert -size 64x48 -seed 3 plasma:fractal -depth 8 '" + rgb + "' >/dev/null 2>&1 && tiffcp -c lzw -r 16 '" +
                     rgb + "' '" + lzw + "' >/dev/null 2>&1")
                        .c_str()) != 0)
        return {};
    const std::string text = ReadWhole(lzw);
    TiffSurgery t(std::vector<uint8_t>(text.begin(), text.end()));
    const auto offsets = t.Values(brellix::tag::kStripOffsets), counts = t.Values(brellix::tag::kStripByteCounts);
    for (uint64_t i = 0; i < counts[1]; ++i) t.Raw()[offsets[1] + i] = static_cast<uint8_t>(i * 37 + 11);
    return WriteScratchFile("damaged.tif", t.Bytes());
}

}  // namespace

TEST(DataCheckCommand, AddsTheDataFindingsInEachFormOnlyWhenAsked) {
    ScratchFolder dir;
    const std::string path = DamagedFile(dir);
    if (path.empty()) GTEST_SKIP() << "ImageMagick's convert or tiffcp is missing";
    const DumpRun plain = RunDump("--check " + ShellQuoted(path));
    EXPECT_EQ(plain.out.find("[data-"), std::string::npos) << plain.out;
    const DumpRun lines = RunDump("--check --data " + ShellQuoted(path));
    EXPECT_EQ(lines.status, 1) << lines.err;
    // The structure's findings first, unchanged, then the strip's.
    EXPECT_EQ(lines.out.rfind(plain.out, 0), 0u) << lines.out;
    const std::string strip = lines.out.substr(plain.out.size());
    EXPECT_NE(strip.find(": error: strip 1 (bytes "), std::string::npos) << strip;
    EXPECT_NE(strip.find("[data-decode-failed] (TIFF 6.0, p. 30)\n"), std::string::npos) << strip;
    const DumpRun jsonl = RunDump("--check --data --jsonl " + ShellQuoted(path));
    EXPECT_NE(jsonl.out.find("\"code\": \"data-decode-failed\", \"severity\": \"error\""), std::string::npos) << jsonl.out;
    EXPECT_NE(jsonl.out.find("\"tag\": 273, \"hint\": \"The compressed data is damaged"), std::string::npos) << jsonl.out;
    const DumpRun json = RunDump("--check --data --json " + ShellQuoted(path));
    EXPECT_NE(json.out.find("\"findings\": ["), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("data-decode-failed"), std::string::npos) << json.out;

    const DumpRun refused = RunDump("--data " + ShellQuoted(path));
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--data decodes the image data for --check"), std::string::npos) << refused.err;
}
