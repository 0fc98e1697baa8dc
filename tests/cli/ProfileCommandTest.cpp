// brellix-dump --check under profiles and a policy, as scripts use it: the
// threshold of the exit status, the run's summary as a table and as one
// object, a policy's mistakes, and the options refused together.
#include <gtest/gtest.h>

#include "tests/support/DumpRunner.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TiffBytes.h"
#include "tools/TiffBuilder.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// An 8 × 4 grey page without XResolution and YResolution: one info by default,
// a warning under baseline; with `georeferenced`, a GeoTIFF of one key
// (GTModelTypeGeoKey: geographic), a pixel scale and a tiepoint.
std::string Unresolved(uint32_t compression = 1, bool georeferenced = false) {
    build::TiffBuilder b(false);
    const uint32_t strip = b.AddBlob(std::vector<uint8_t>(32, 0x80));
    std::vector<build::TiffField> fields = {
        build::Short(256, {8}), build::Short(257, {4}), build::Short(258, {8}), build::Short(259, {compression}),
        build::Short(262, {1}), build::Long(273, {strip}), build::Short(277, {1}), build::Short(278, {4}),
        build::Long(279, {32})};
    if (georeferenced) {
        fields.push_back(build::Doubles(33550, {0.5, 0.5, 0}));
        fields.push_back(build::Doubles(33922, {0, 0, 0, 10, 50, 0}));
        fields.push_back(build::Short(34735, {1, 1, 0, 1, 1024, 0, 1, 2}));
    }
    b.AddPage(fields);
    const Bytes bytes = b.Build();
    return std::string(bytes.begin(), bytes.end());
}

// The sample with its first two entries swapped: one warning.
std::string Unsorted() {
    Bytes b = build::SampleTiff(false);
    std::swap_ranges(b.begin() + 18442, b.begin() + 18454, b.begin() + 18454);
    return std::string(b.begin(), b.end());
}

class ProfileCommand : public ::testing::Test {
protected:
    ProfileCommand() {
        const Bytes clean = build::SampleTiff(false);
        WriteWhole(root / "clean.tif", std::string(clean.begin(), clean.end()));
        WriteWhole(root / "unresolved.tif", Unresolved());
        WriteWhole(root / "lzw.tif", Unresolved(5));
        WriteWhole(root / "unsorted.tif", Unsorted());
        WriteWhole(root / "geo.tif", Unresolved(1, true));
    }
    DumpRun Run(const std::string& arguments) { return RunDump(arguments, "", root.path); }
    ScratchFolder root;
};

TEST_F(ProfileCommand, FailOnSetsTheSeverityThatMakesTheStatusOne) {
    struct Case {
        const char* arguments;
        int status;
    };
    const Case cases[] = {
        {"--check unresolved.tif", 0},                        // an info alone
        {"--check --fail-on info unresolved.tif", 1},
        {"--check --fail-on warning unresolved.tif", 0},
        {"--check --profile baseline unresolved.tif", 1},     // the missing resolution is a warning there
        {"--check --profile baseline --fail-on error unresolved.tif", 0},
        {"--check --fail-on error unsorted.tif", 0},
        {"--check --fail-on=warning unsorted.tif", 1},
        {"--check --fail-on info clean.tif", 0},
        {"--check --fail-on error clean.tif unsorted.tif unresolved.tif", 0},
        {"--check --fail-on info clean.tif unsorted.tif unresolved.tif", 1},
    };
    for (const Case& c : cases) {
        const DumpRun r = Run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments << "\n" << r.err;
    }
}

TEST_F(ProfileCommand, ProfilesAddTheirRulesAndEveryFileSaysWhichItMeets) {
    const DumpRun readers = Run("--check --json lzw.tif");
    EXPECT_NE(readers.out.find("\"severity\": \"info\""), std::string::npos) << readers.out;
    EXPECT_EQ(readers.out.find("not-baseline"), std::string::npos);
    // A profile about one kind of file is met only by a file of that kind: a plain page is no GeoTIFF, DNG or Exif.
    EXPECT_NE(readers.out.find("\"meets\": [\"readers\"]"), std::string::npos) << readers.out;
    const DumpRun geo = Run("--check --json geo.tif");
    EXPECT_NE(geo.out.find("\"meets\": [\"readers\", \"geotiff\"]"), std::string::npos) << geo.out;
    const DumpRun baseline = Run("--check --profile baseline --profile readers --jsonl lzw.tif");
    EXPECT_EQ(baseline.status, 1);
    EXPECT_NE(baseline.out.find("\"code\": \"not-baseline\", \"severity\": \"warning\""), std::string::npos);
    EXPECT_NE(baseline.out.find("\"profile\": \"baseline\""), std::string::npos);
    // The same file meets the same profiles whichever are applied.
    const DumpRun applied = Run("--check --profile baseline --json lzw.tif");
    EXPECT_NE(applied.out.find("\"meets\": [\"readers\"]"), std::string::npos) << applied.out;
}

TEST_F(ProfileCommand, TheSummaryTakesTheFindingsPlaceAsATableOrOneObject) {
    const DumpRun table = Run("--summary --profile baseline clean.tif unsorted.tif unresolved.tif lzw.tif");
    EXPECT_EQ(table.status, 1);
    EXPECT_EQ(table.out,
              "code                  severity    findings       files\n"
              "required-tag-missing  warning            2           2\n"
              "entries-unsorted      warning            1           1\n"
              "not-baseline          warning            1           1\n"
              "4 findings of 3 codes in 4 checked files: 0 with errors, 3 with warnings at worst, 0 with infos only, "
              "1 clean\n");
    EXPECT_NE(table.err.find("4 files: 4 checked (0 with errors, 3 with warnings only)"), std::string::npos) << table.err;
    const DumpRun object = Run("--summary --json clean.tif unsorted.tif unresolved.tif gone.tif");
    EXPECT_EQ(object.status, 2);  // a file not there
    EXPECT_EQ(object.out,
              "{\"schemaVersion\": 3, \"files\": 4, \"checked\": 3, \"unread\": 1, \"filesBySeverity\": {\"error\": 0, "
              "\"warning\": 1, \"info\": 1, \"clean\": 1}, \"findingsBySeverity\": {\"error\": 0, \"warning\": 1, "
              "\"info\": 1}, \"codes\": [{\"code\": \"entries-unsorted\", \"severity\": \"warning\", \"findings\": 1, "
              "\"files\": 1}, {\"code\": \"required-tag-missing\", \"severity\": \"info\", \"findings\": 1, \"files\": "
              "1}]}\n");
    EXPECT_EQ(Run("--summary --jsonl clean.tif").out, Run("--summary --json clean.tif").out);
}

TEST_F(ProfileCommand, APolicysMistakeIsToldAtItsLineAndColumnWithStatusTwo) {
    WriteWhole(root / "policy.toml", "name = \"x\"\n[page.rules]\nlossless = \"Compression in [1, 5\"\n");
    const DumpRun r = Run("--check --policy policy.toml clean.tif");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("brellix-dump: policy.toml:3:33: the value is no number, text or list", 0), 0u) << r.err;
    const DumpRun missing = Run("--check --policy none.toml clean.tif");
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "brellix-dump: none.toml: the policy file cannot be read: No such file or directory\n");
    WriteWhole(root / "lossless.toml", "[page.rules]\nlossless = 'Compression == 1'\n");
    const DumpRun kept = Run("--check --policy lossless.toml clean.tif lzw.tif");
    EXPECT_EQ(kept.status, 1);
    EXPECT_NE(kept.out.find("lzw.tif:"), std::string::npos);
    EXPECT_NE(kept.out.find("Compression is 5; the policy's rule 'lossless' asks Compression == 1 [policy] (lossless)"),
              std::string::npos) << kept.out;
    EXPECT_EQ(kept.out.find("clean.tif:"), std::string::npos) << kept.out;
}

TEST_F(ProfileCommand, OptionsThatDoNotGoTogetherAreRefused) {
    const std::pair<const char*, const char*> cases[] = {
        {"--check --profile tiff clean.tif", "--profile needs a profile"},
        {"--check --profile policy clean.tif", "--profile needs a profile"},
        {"--check --fail-on low clean.tif", "--fail-on needs a severity"},
        {"--profile baseline clean.tif", "choose the rules of --check"},
        {"--policy p.toml clean.tif", "choose the rules of --check"},
        {"--fail-on info clean.tif", "choose the rules of --check"},
        {"--summary --per-file --jsonl clean.tif", "--per-file writes a line a file"},
        {"--summary --map clean.tif", "--summary sums up a check"},
        {"--report r.html --csv clean.tif", "--report sums up a check"},
        {"--check clean.tif --report", "--report needs an output file"},
        {"--check --policy= clean.tif", "--policy needs a policy file"},
    };
    for (const auto& [arguments, says] : cases) {
        const DumpRun r = Run(arguments);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find(says), std::string::npos) << arguments << ": " << r.err;
        EXPECT_EQ(r.out, "") << arguments;
    }
}

}  // namespace
