// What scripting users reach for: only some tags, CSV rows, GPS positions in
// decimal degrees, the check's counts a file and its positions in hex, quiet
// runs, choosing files in folders, names kept as their bytes, progress kept
// off the terminal the output goes to, and TIFF files cut short named so.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/cli/RunOutcomes.h"
#include "tests/support/DumpRunner.h"
#include "tests/support/ScratchFolder.h"
#include "tools/TiffBuilder.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The sample with its first two entries swapped: one warning, at the second entry's new place (18454).
std::string Unsorted() {
    std::vector<uint8_t> b = build::SampleTiff(false);
    std::swap_ranges(b.begin() + 18442, b.begin() + 18454, b.begin() + 18454);
    return Text(b);
}

// The values of `key` in a JSON text, in order, each up to the next comma or closing brace.
std::vector<std::string> Values(const std::string& json, const std::string& key) {
    std::vector<std::string> values;
    const std::string marker = "\"" + key + "\": ";
    for (std::size_t at = json.find(marker); at != std::string::npos; at = json.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        values.push_back(json.substr(start, json.find_first_of(",}", start) - start));
    }
    return values;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string all;
    for (const std::string& p : parts) all += (all.empty() ? "" : " ") + p;
    return all;
}

}  // namespace

TEST(Scripting, TagsListOnlyTheChosenEntriesOfEveryKindOfDirectory) {
    ScratchFolder root;
    WriteWhole(root / "d.tif", Text(build::DirectoriesTiff(false)));
    // Names in any case and of any kind of directory, and numbers in decimal or hexadecimal.
    const std::string tags = "--tags compression,GPSLatitude,0x8769,40965 ";
    const DumpRun json = RunDump("--json --values --subifds " + tags + "d.tif", "", root.path);
    ASSERT_EQ(json.status, 0) << json.err;
    // Compression in the page and both SubIFDs, the Exif pointer, GPS tag 2 and the Interoperability pointer.
    EXPECT_EQ(Joined(Values(json.out, "name")), "\"Compression\" \"ExifOffset\" \"Compression\" \"Compression\" "
                                                "\"InteropOffset\" \"GPSLatitude\"")
        << json.out.substr(0, 300);
    EXPECT_EQ(json.out.find("\"ImageWidth"), std::string::npos);
    const DumpRun table = RunDump(tags + "d.tif", "", root.path);
    EXPECT_NE(table.out.find("\n5       226     259  Compression "), std::string::npos) << table.out;
    EXPECT_EQ(table.out.find("ImageWidth"), std::string::npos) << table.out;
    // Each row's directory and name.
    const DumpRun csv = RunDump("--csv --subifds " + tags + "d.tif", "", root.path);
    std::string rows;
    for (const std::string& line : Lines(csv.out)) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
        rows += cells.at(2) + " " + cells.at(6) + ";";
    }
    EXPECT_EQ(rows, "directory name;Page Compression;Page ExifOffset;Page/SubIFD 1 Compression;Page/SubIFD 1+1 Compression;"
                    "Page/Exif InteropOffset;Page/GPS GPSLatitude;");

    const struct {
        std::string args;
        std::string err;
    } refused[] = {
        {"--tags NoSuchTag d.tif", "brellix-dump: --tags: no kind of directory has a tag named 'NoSuchTag'\n"},
        {"--tags 65536 d.tif", "brellix-dump: --tags: '65536' is no tag number from 0 to 65535\n"},
        {"--tags , d.tif", "brellix-dump: --tags needs tag numbers or names, separated by commas\n"},
        {"--tags 259 --check d.tif", "brellix-dump: --check reads the whole file, without --page, --all, --values, --subifds or --tags\n"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.args);
        const DumpRun run = RunDump(r.args, "", root.path);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, r.err + "Try 'brellix-dump --help'.\n");
        EXPECT_EQ(run.out, "");
    }
}

TEST(Scripting, CsvIsOneRowAnEntryQuotedAsRfc4180) {
    ScratchFolder root;
    build::TiffBuilder b;
    b.AddPage({build::Short(259, {7}), build::Ascii(270, "a, \"quoted\"\nline"), build::Ascii(305, "plain"),
               build::Rational(282, {{300, 1}}), build::Ascii(315, std::string("Caf\xC3\xA9\0two", 9))});
    WriteWhole(root / "one, two.tif", Text(b.Build()));
    const DumpRun r = RunDump("--csv 'one, two.tif'", "", root.path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "file,page,directory,entry,position,tag,name,type,count,valuePosition,value\n"
              "\"one, two.tif\",1,Page,1,10,259,Compression,SHORT,1,18,7\n"
              "\"one, two.tif\",1,Page,2,22,270,ImageDescription,ASCII,17,74,\"a, \"\"quoted\"\"\\x0Aline\"\n"
              "\"one, two.tif\",1,Page,3,34,305,Software,ASCII,6,92,plain\n"
              "\"one, two.tif\",1,Page,4,46,282,XResolution,RATIONAL,1,98,300/1\n"
              "\"one, two.tif\",1,Page,5,58,315,Artist,ASCII,10,106,Caf\xC3\xA9\\x00two\n");
    // Several files under one header, directories named by their path from the page, and --hex.
    WriteWhole(root / "d.tif", Text(build::DirectoriesTiff(false)));
    const DumpRun two = RunDump("--csv --subifds --hex --tags Compression,GPSAltitude d.tif 'one, two.tif' missing.tif", "", root.path);
    EXPECT_EQ(two.status, 2);
    EXPECT_EQ(two.out,
              "file,page,directory,entry,position,tag,name,type,count,valuePosition,value\n"
              "d.tif,1,Page,5,E2,103,Compression,SHORT,1,EA,1\n"
              "d.tif,1,Page/SubIFD 1,5,42E,103,Compression,SHORT,1,436,1\n"
              "d.tif,1,Page/SubIFD 1+1,5,3B0,103,Compression,SHORT,1,3B8,1\n"
              "d.tif,1,Page/GPS,7,584,6,GPSAltitude,RATIONAL,1,5C4,35/1\n"
              "\"one, two.tif\",1,Page,1,A,103,Compression,SHORT,1,12,7\n");
    EXPECT_EQ(two.err, "brellix-dump: missing.tif: No such file or directory\n3 files: 2 listed, 1 not found\n");
    const DumpRun refused = RunDump("--csv --json d.tif", "", root.path);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--csv is a listing of its own"), std::string::npos) << refused.err;
}

TEST(Scripting, GpsPositionsAreGivenInDecimalDegreesFromTheirReferences) {
    using build::Ascii;
    using build::Rational;
    const auto ref = [](const char* letter) { return std::string(letter); };
    const struct {
        const char* what;
        std::vector<build::TiffField> gps;
        std::string position;  // latitude longitude altitude
    } cases[] = {
        {"north, east, above sea level",
         {Ascii(1, ref("N")), Rational(2, {{45, 1}, {30, 1}, {0, 1}}), Ascii(3, ref("E")), Rational(4, {{10, 1}, {15, 1}, {0, 1}}),
          build::Bytes(5, 1, {0}), Rational(6, {{71, 2}})},
         "45.5 10.25 35.5"},
        {"south, west, below sea level",
         {Ascii(1, ref("S")), Rational(2, {{33, 1}, {51, 1}, {36, 1}}), Ascii(3, ref("W")), Rational(4, {{70, 1}, {39, 1}, {0, 1}}),
          build::Bytes(5, 1, {1}), Rational(6, {{12, 1}})},
         "-33.86 -70.65 -12"},
        {"no references", {Rational(2, {{45, 1}, {30, 1}, {0, 1}}), Rational(4, {{10, 1}, {15, 1}, {0, 1}}), Rational(6, {{71, 2}})},
         "null null null"},
        {"references that are no direction",
         {Ascii(1, ref("E")), Rational(2, {{45, 1}, {30, 1}, {0, 1}}), Ascii(3, ref("N")), Rational(4, {{10, 1}, {15, 1}, {0, 1}}),
          build::Bytes(5, 1, {2}), Rational(6, {{71, 2}})},
         "null null null"},
        {"a denominator of 0, two parts, no altitude",
         {Ascii(1, ref("N")), Rational(2, {{45, 1}, {30, 0}, {0, 1}}), Ascii(3, ref("E")), Rational(4, {{10, 1}, {15, 1}})},
         "null null null"},
        {"no position at all", {build::Bytes(0, 1, {2, 3, 0, 0})}, "null null null"},
    };
    ScratchFolder root;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        build::TiffBuilder b;
        const std::size_t gps = b.AddDirectory(c.gps);
        b.AddPage({build::Short(256, {8}), build::Pointer(34853, {gps})});
        WriteWhole(root / "gps.tif", Text(b.Build()));
        const DumpRun r = RunDump("--json --subifds gps.tif", "", root.path);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Joined(Values(r.out, "latitude")) + " " + Joined(Values(r.out, "longitude")) + " " +
                      Joined(Values(r.out, "altitude")),
                  c.position);
        // Without --subifds there is no GPS directory, so no position either.
        EXPECT_EQ(RunDump("--json gps.tif", "", root.path).out.find("latitude"), std::string::npos);
    }
}

TEST(Scripting, CheckGivesACountsLineForEveryFileAndPositionsInHex) {
    ScratchFolder root;
    WriteWhole(root / "clean.tif", Text(build::SampleTiff(false)));
    WriteWhole(root / "unsorted.tif", Unsorted());
    WriteWhole(root / "notes.txt", "notes\n");
    const DumpRun r = RunDump("--check --jsonl --per-file clean.tif unsorted.tif notes.txt gone.tif", "", root.path);
    EXPECT_EQ(r.status, 2);
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 6u) << r.out;
    EXPECT_EQ(lines[0], "{\"schemaVersion\": 3, \"file\": \"clean.tif\", \"errors\": 0, \"warnings\": 0, \"infos\": 0, "
                        "\"meets\": [\"readers\", \"baseline\"]}");
    EXPECT_NE(lines[1].find("\"code\": \"entries-unsorted\""), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2], "{\"schemaVersion\": 3, \"file\": \"unsorted.tif\", \"errors\": 0, \"warnings\": 1, \"infos\": 0, \"meets\": []}");
    EXPECT_NE(lines[3].find("\"code\": \"header-bad\""), std::string::npos) << lines[3];
    EXPECT_EQ(lines[4], "{\"schemaVersion\": 3, \"file\": \"notes.txt\", \"errors\": 1, \"warnings\": 0, \"infos\": 0, \"meets\": []}");
    EXPECT_EQ(lines[5], "{\"schemaVersion\": 3, \"file\": \"gone.tif\", \"error\": {\"code\": \"not-found\", \"message\": "
                        "\"No such file or directory\"}}");
    // Findings give the byte under both names.
    EXPECT_NE(lines[1].find("\"pos\": 18454, \"position\": 18454, "), std::string::npos) << lines[1];

    const DumpRun hex = RunDump("--check --hex unsorted.tif", "", root.path);
    EXPECT_EQ(hex.status, 1);
    EXPECT_EQ(hex.out.substr(0, hex.out.find(" (TIFF")), "unsorted.tif:0x4816: warning: entry 2 (tag 254) is out of order: it "
                                                       "follows tag 256, and tags must ascend [entries-unsorted]");
    EXPECT_NE(RunDump("--check --jsonl --hex unsorted.tif", "", root.path).out.find("\"pos\": 18454"), std::string::npos);
    for (const char* args : {"--check --per-file clean.tif", "--jsonl --per-file clean.tif", "--check --json --per-file clean.tif"}) {
        const DumpRun refused = RunDump(args, "", root.path);
        EXPECT_EQ(refused.status, 2) << args;
        EXPECT_NE(refused.err.find("--per-file is a line of counts a file in --check --jsonl"), std::string::npos) << refused.err;
    }
}

TEST(Scripting, QuietRunsAndTheFilesChosenInAMixedFolder) {
    ScratchFolder root;
    std::filesystem::create_directories(root / "photos/old");
    WriteWhole(root / "photos/a.tif", Text(build::SampleTiff(false)));
    WriteWhole(root / "photos/old/b.TIF", Text(build::SampleTiff(true)));
    WriteWhole(root / "photos/c.jpg", "\xFF\xD8\xFF\xE0 a JPEG");
    WriteWhole(root / "photos/d.jpeg", "\xFF\xD8\xFF\xE1 another");
    WriteWhole(root / "photos/notes.txt", "notes\n");
    // A page cut short: a warning, not an error.
    const std::string sample = Text(build::SampleTiff(false));
    WriteWhole(root / "cut.tif", sample.substr(0, 18440 + 2 + 3 * 12));
    const struct {
        const char* what;
        std::string args;
        int status;
        std::string outcomes;
        std::string err;
    } cases[] = {
        {"every file of the folder", "-r photos", 1,
         "photos/a.tif,photos/c.jpg not-tiff,photos/d.jpeg not-tiff,photos/notes.txt not-tiff,photos/old/b.TIF",
         "brellix-dump: photos/c.jpg: not a TIFF file: bytes 0-1 are 0xFF 0xD8, not 'II' or 'MM'\n"
         "brellix-dump: photos/d.jpeg: not a TIFF file: bytes 0-1 are 0xFF 0xD8, not 'II' or 'MM'\n"
         "brellix-dump: photos/notes.txt: not a TIFF file: bytes 0-1 are 'no', not 'II' or 'MM'\n"
         "5 files: 2 listed, 3 not TIFF\n"},
        {"only TIFF files, by their first bytes", "--tiff-only -r photos", 0, "photos/a.tif,photos/old/b.TIF",
         "5 files: 2 listed, 3 skipped (no TIFF header)\n"},
        {"only names that match", "--include '*.tif' --include '*.TIF' -r photos", 0, "photos/a.tif,photos/old/b.TIF",
         "2 files: 2 listed\n"},
        {"not names that match", "--exclude '*.jp*g' --exclude notes.txt -r photos", 0, "photos/a.tif,photos/old/b.TIF",
         "2 files: 2 listed\n"},
        {"a pattern chooses among the files found, not the files given", "--include '*.tif' -r photos/notes.txt photos/old", 1,
         "photos/notes.txt not-tiff",
         "brellix-dump: photos/notes.txt: not a TIFF file: bytes 0-1 are 'no', not 'II' or 'MM'\n1 file: 0 listed, 1 not TIFF\n"},
        {"quiet: errors alone", "-q -r photos", 1,
         "photos/a.tif,photos/c.jpg not-tiff,photos/d.jpeg not-tiff,photos/notes.txt not-tiff,photos/old/b.TIF",
         "brellix-dump: photos/c.jpg: not a TIFF file: bytes 0-1 are 0xFF 0xD8, not 'II' or 'MM'\n"
         "brellix-dump: photos/d.jpeg: not a TIFF file: bytes 0-1 are 0xFF 0xD8, not 'II' or 'MM'\n"
         "brellix-dump: photos/notes.txt: not a TIFF file: bytes 0-1 are 'no', not 'II' or 'MM'\n"},
        {"quiet: no warning of a page cut short", "--quiet cut.tif photos/a.tif", 0, "cut.tif,photos/a.tif", ""},
        {"not quiet: the warning is there", "cut.tif photos/a.tif", 0, "cut.tif,photos/a.tif",
         "brellix-dump: cut.tif: page 1: Page cut short: 3 of 19 entries in the file\n2 files: 2 listed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table form for the warning of a cut page, JSON Lines for the outcomes.
        const DumpRun r = RunDump("--jsonl " + c.args, "", root.path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(OutcomeList(r.out), c.outcomes);
        const DumpRun table = RunDump(c.args, "", root.path);
        EXPECT_EQ(table.err, c.err);
    }
    const DumpRun refused = RunDump("--include '*.tif' photos/a.tif", "", root.path);
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--include and --exclude choose among the files that -r finds in folders"), std::string::npos);
}

TEST(Scripting, TextOutputsWriteANameAsItsOwnBytes) {
    ScratchFolder root;
    // Latin-1 é (not UTF-8), an 8-bit terminal's CSI (0x9B) and an escape.
    const std::string latin = "caf\xE9.tif", csi = "x\x9B" "2J.tif", unsorted = "caf\xE9-odd.tif", text = "caf\xE9.txt";
    WriteWhole(root / latin, Text(build::SampleTiff(false)));
    WriteWhole(root / csi, Text(build::SampleTiff(false)));
    WriteWhole(root / unsorted, Unsorted());
    WriteWhole(root / text, "notes\n");
    const DumpRun tables = RunDump(ShellQuoted(latin) + " " + ShellQuoted(csi) + " " + ShellQuoted(text), "", root.path);
    EXPECT_EQ(tables.out.rfind("==> caf\xE9.tif <==\n", 0), 0u) << tables.out.substr(0, 40);
    EXPECT_NE(tables.out.find("\n==> x\\x9B2J.tif <==\n"), std::string::npos);
    EXPECT_EQ(tables.err, "brellix-dump: caf\xE9.txt: not a TIFF file: bytes 0-1 are 'no', not 'II' or 'MM'\n"
                          "3 files: 2 listed, 1 not TIFF\n");
    const DumpRun check = RunDump("--check " + ShellQuoted(unsorted), "", root.path);
    EXPECT_EQ(check.out.rfind("caf\xE9-odd.tif:18454: warning: ", 0), 0u) << check.out;
    // What a script does with the names: hands them back to the system.
    const DumpRun found = RunDump("--check " + ShellQuoted(unsorted) + " | cut -d: -f1 | xargs ls", "", root.path);
    EXPECT_EQ(found.out, unsorted + "\n");
    // JSON names them in UTF-8, with their exact bytes besides.
    EXPECT_NE(RunDump("--jsonl " + ShellQuoted(latin), "", root.path).out.find("\"file\": \"caf\xC3\xA9.tif\", \"fileBytes\": "),
              std::string::npos);
}

TEST(Scripting, ProgressStaysOffTheTerminalTheOutputIsOn) {
    ScratchFolder root;
    WriteWhole(root / "a.tif", Text(build::SampleTiff(false)));
    WriteWhole(root / "b.tif", Text(build::SampleTiff(true)));
    // A run that takes longer than a second: its list comes slowly through a pipe.
    const std::string slowList = "(echo a.tif; sleep 1.5; echo b.tif; echo a.tif)";
    const auto onTerminal = [&](const std::string& command) {
        // script gives the command a terminal for standard output and error, and copies what it shows.
        const std::string line = "cd " + ShellQuoted(root.path) + " && script -qec " + ShellQuoted(command) + " /dev/null";
        std::string shown;
        FILE* pipe = popen(line.c_str(), "r");
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) shown.append(buf, n);
        return std::pair{pclose(pipe), shown};
    };
    const std::string dump = ShellQuoted(BRELLIX_DUMP_PATH);
    const auto [probe, probed] = onTerminal("test -t 1 && test -t 2");
    if (probe != 0) GTEST_SKIP() << "no terminal to be had here: " << probed;
    // Standard output on the terminal: no progress line among the rows.
    const auto [status, shown] = onTerminal(slowList + " | " + dump + " --jsonl --files-from -");
    EXPECT_EQ(status, 0) << shown;
    EXPECT_EQ(shown.find(" files/s"), std::string::npos) << shown.substr(0, 400);
    EXPECT_NE(shown.find("3 files: 3 listed"), std::string::npos) << shown.substr(0, 400);
    // Standard output elsewhere: the progress shows on the terminal.
    const auto [elsewhere, progress] = onTerminal(slowList + " | " + dump + " --jsonl --files-from - > out.jsonl");
    EXPECT_EQ(elsewhere, 0);
    EXPECT_NE(progress.find(" files/s"), std::string::npos) << progress.substr(0, 400);
    EXPECT_EQ(Lines(ReadWhole(root / "out.jsonl")).size(), 3u);
    // A list in a file is counted first, so that the progress has its total.
    WriteWhole(root / "list", "a.tif\nb.tif\n\na.tif\n");
    const DumpRun counted = RunDump("--progress --jsonl --files-from list", "", root.path);
    EXPECT_NE(counted.err.find("1 of 3 files, "), std::string::npos) << counted.err;
}

TEST(Scripting, ATiffFileCutShortIsNamedSoEverywhere) {
    ScratchFolder root;
    // A sound header whose first IFD lies beyond the end.
    WriteWhole(root / "cut.tif", Text(build::SampleTiff(false)).substr(0, 4096));
    WriteWhole(root / "a.tif", Text(build::SampleTiff(false)));
    const std::string why = "a TIFF file cut short: first IFD at 18,440 is beyond the end (4,096 bytes)";
    for (const char* form : {"--jsonl", "--map --jsonl"}) {
        SCOPED_TRACE(form);
        const DumpRun r = RunDump(std::string(form) + " cut.tif a.tif", "", root.path);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(Lines(r.out).at(0), "{\"schemaVersion\": 3, \"file\": \"cut.tif\", \"error\": {\"code\": \"cut-short\", "
                                      "\"message\": \"" + why + "\"}}");
        EXPECT_EQ(r.err, "brellix-dump: cut.tif: " + why + "\n2 files: 1 " +
                             (std::string(form).find("map") != std::string::npos ? "mapped" : "listed") + ", 1 cut short\n");
    }
    const DumpRun table = RunDump("cut.tif", "", root.path);
    EXPECT_EQ(table.status, 1);
    EXPECT_EQ(table.err, "brellix-dump: cut.tif: " + why + "\n");
    EXPECT_NE(RunDump("--check cut.tif", "", root.path).out.find("[ifd-beyond-eof]"), std::string::npos);
}
