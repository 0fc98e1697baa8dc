// brellix-dump --check as scripts use it: the line form, JSON Lines, one JSON
// object a file, and the exit status, over one file and many.
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/DumpRunner.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TiffBytes.h"
#include "tools/TiffBuilder.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

void Write(const ScratchFolder& root, const std::string& name, const Bytes& bytes) {
    WriteWhole(root / name, std::string(bytes.begin(), bytes.end()));
}

// The sample with its first two entries swapped: out of order, at the second entry's new place.
Bytes Unsorted() {
    Bytes b = build::SampleTiff(false);
    std::swap_ranges(b.begin() + 18442, b.begin() + 18454, b.begin() + 18454);
    return b;
}

}  // namespace

TEST(CheckCommand, EachFindingIsALineNamingFileBytePlaceCodeAndRule) {
    ScratchFolder root;
    Write(root, "clean.tif", build::SampleTiff(false));
    Write(root, "unsorted.tif", Unsorted());
    WriteWhole(root / "scan.zip", "PK\x03\x04 not a TIFF");
    const DumpRun clean = RunDump("--check clean.tif", "", root.path);
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "");

    const DumpRun unsorted = RunDump("--check unsorted.tif", "", root.path);
    EXPECT_EQ(unsorted.status, 1);
    EXPECT_EQ(unsorted.out,
              "unsorted.tif:18454: warning: entry 2 (tag 254) is out of order: it follows tag 256, and tags must "
              "ascend [entries-unsorted] (TIFF 6.0, p. 15)\n");

    // A file that is not TIFF at all is an error finding, not a failure of the run.
    const DumpRun zip = RunDump("--check scan.zip", "", root.path);
    EXPECT_EQ(zip.status, 1);
    EXPECT_EQ(zip.out, "scan.zip:0: error: not a TIFF file: bytes 0-1 are 'PK', not 'II' or 'MM' [header-bad] (TIFF 6.0, p. 13)\n");

    // Many files: every file's findings in order, a summary, and the worst status.
    const DumpRun all = RunDump("--check clean.tif scan.zip unsorted.tif missing.tif", "", root.path);
    EXPECT_EQ(all.status, 2);  // a file that cannot be read
    EXPECT_EQ(all.out, zip.out + unsorted.out);
    EXPECT_NE(all.err.find("brellix-dump: missing.tif: No such file or directory\n"), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("4 files: 3 checked (1 with errors, 1 with warnings only), 1 not found\n"), std::string::npos)
        << all.err;
}

// The profiles a clean sample meets: all but those whose rules it cannot keep (TIFF/EP's fields, the cog layout).
const std::string kCleanMeets = "\"readers\", \"baseline\"";

TEST(CheckCommand, JsonGivesEveryKeyOfEveryFinding) {
    ScratchFolder root;
    Write(root, "unsorted.tif", Unsorted());
    Write(root, "clean.tif", build::SampleTiff(true));
    const DumpRun lines = RunDump("--check --jsonl unsorted.tif clean.tif", "", root.path);
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.out,
              "{\"schemaVersion\": 3, \"file\": \"unsorted.tif\", \"code\": \"entries-unsorted\", \"severity\": \"warning\", "
              "\"message\": \"entry 2 (tag 254) is out of order: it follows tag 256, and tags must ascend\", \"rule\": "
              "\"TIFF 6.0, p. 15\", \"pos\": 18454, \"position\": 18454, \"ifd\": 18440, \"tag\": 254, \"hint\": "
              "\"Rewrite the file with tiffcp, which sorts the entries.\", \"profile\": \"readers\"}\n");
    const DumpRun objects = RunDump("--check --json unsorted.tif clean.tif", "", root.path);
    EXPECT_EQ(objects.out, "[{\"schemaVersion\": 3, \"file\": \"unsorted.tif\", \"findings\": [" +
                               lines.out.substr(0, lines.out.size() - 1) +
                               "], \"meets\": []},\n{\"schemaVersion\": 3, \"file\": \"clean.tif\", \"findings\": [], "
                               "\"meets\": [" + kCleanMeets + "]}]\n");
}

TEST(CheckCommand, InfoNeverChangesTheStatus) {
    // Two ImageDescriptions, as tifffile writes them: odd, but allowed.
    Bytes b = build::SampleTiff(false);
    build::Store16(b, 18514, 270, false);  // DocumentName (269) becomes a second ImageDescription (270)...
    std::swap_ranges(b.begin() + 18514, b.begin() + 18526, b.begin() + 18526);  // ...after the first
    ScratchFolder root;
    Write(root, "two.tif", b);
    const DumpRun r = RunDump("--check two.tif", "", root.path);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(": info: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[duplicate-tag]"), std::string::npos) << r.out;
}
