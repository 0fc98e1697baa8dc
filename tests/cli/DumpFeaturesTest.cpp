// What the lister adds to the listing for scripts: every value, every
// directory, the truth about pages cut short and chains that end early, and
// a bounded use of memory on huge values.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include "tests/support/DumpRunner.h"
#include "tests/support/TreeTiff.h"
#include "tools/TiffBuilder.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// The text between the first `from` after `at` and the matching end of its value.
std::string Member(const std::string& json, const std::string& key, std::size_t at = 0) {
    const std::size_t start = json.find("\"" + key + "\": ", at);
    if (start == std::string::npos) return {};
    std::size_t i = start + key.size() + 4;
    int depth = 0;
    bool inString = false;
    for (std::size_t j = i; j < json.size(); ++j) {
        const char c = json[j];
        if (inString) {
            if (c == '\\') ++j;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') ++depth;
        else if (c == ']' || c == '}') {
            if (depth == 0) return json.substr(i, j - i);
            --depth;
        } else if (c == ',' && depth == 0) {
            return json.substr(i, j - i);
        }
    }
    return json.substr(i);
}

}  // namespace

TEST(DumpValues, EveryEntryWithEveryValueInJson) {
    const std::string path = WriteScratchFile("values.tif", brellix::build::SampleTiff(true));
    const DumpRun r = RunDump("--json --values " + ShellQuoted(path));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string entries = Member(r.out, "entries");
    ASSERT_FALSE(entries.empty());
    const char* expected[] = {
        "{\"number\": 1, \"position\": 18442, \"tag\": 254, \"name\": \"NewSubfileType\", \"type\": 4, \"typeName\": \"LONG\", "
        "\"count\": 1, \"valuePosition\": 18450, \"values\": [0], \"text\": \"Full-resolution image\"}",
        "{\"number\": 7, \"position\": 18514, \"tag\": 269, \"name\": \"DocumentName\", \"type\": 2, \"typeName\": \"ASCII\", "
        "\"count\": 11, \"valuePosition\": 18674, \"values\": [\"sample.tif\"]}",
        "\"tag\": 282, \"name\": \"XResolution\", \"type\": 5, \"typeName\": \"RATIONAL\", \"count\": 1, \"valuePosition\": 18710, "
        "\"values\": [[72, 1]], \"text\": \"72/1 = 72\"}",
        "\"tag\": 297, \"name\": \"PageNumber\", \"type\": 3, \"typeName\": \"SHORT\", \"count\": 2, \"valuePosition\": 18630, "
        "\"values\": [0, 3]}",
    };
    for (const char* e : expected) EXPECT_NE(entries.find(e), std::string::npos) << e << "\n" << entries.substr(0, 300);
    // Without --values there are no entries.
    EXPECT_EQ(RunDump("--json " + ShellQuoted(path)).out.find("\"entries\""), std::string::npos);
}

TEST(DumpValues, TheTableShowsTheValuesInALastColumn) {
    brellix::build::TiffBuilder b;
    std::vector<uint32_t> twenty;
    for (uint32_t i = 1; i <= 20; ++i) twenty.push_back(i);
    b.AddPage({brellix::build::Short(258, {8, 8, 8}), brellix::build::Long(273, twenty),
               brellix::build::Rational(282, {{300, 1}}), brellix::build::Ascii(305, "two\nlines")});
    const std::string path = WriteScratchFile("column.tif", b.Build());
    const DumpRun r = RunDump("--values " + ShellQuoted(path));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Value Pos  Values\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  8, 8, 8\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, \xE2\x80\xA6 4 more\n"), std::string::npos);
    EXPECT_NE(r.out.find("  300/1\n"), std::string::npos);
    EXPECT_NE(r.out.find("  \"two\\x0Alines\"\n"), std::string::npos);
}

TEST(DumpDirectories, SubIfdsAreListedAfterTheirPageRecursively) {
    Tree tree;
    build::Store32(tree.bytes, Tree::kExif + 2 + 12 + 8, Tree::kExif, false);  // the Interoperability pointer loops back
    const std::string path = WriteScratchFile("tree.tif", tree.bytes);
    const DumpRun r = RunDump("--json --subifds --values " + ShellQuoted(path));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string subIfds = Member(r.out, "subIfds");
    EXPECT_EQ(subIfds.find("{\"tag\": 330, \"index\": 0, \"offset\": 70, \"kind\": \"SubIFD\", \"complete\": true, \"rows\": "), 1u) << subIfds;
    EXPECT_NE(subIfds.find("{\"tag\": 330, \"index\": 1, \"offset\": 88, \"kind\": \"SubIFD\", \"complete\": true"), std::string::npos);
    EXPECT_NE(subIfds.find("[\"\", \"\", \"\", \"Current Page\", \"1, SubIFD 2 at 88\"]"), std::string::npos);
    EXPECT_NE(subIfds.find("\"values\": [\"SECOND IFD\"]"), std::string::npos);
    EXPECT_NE(subIfds.find("{\"tag\": 34665, \"index\": 0, \"offset\": 106, \"kind\": \"Exif\", \"complete\": true"), std::string::npos);
    // Inside the Exif IFD, its pointer to itself is a loop.
    EXPECT_NE(subIfds.find("\"subIfds\": [{\"tag\": 40965, \"index\": 0, \"offset\": 106, \"kind\": \"Interop\", \"error\": \"loop\"}]"),
              std::string::npos)
        << subIfds;
    EXPECT_NE(subIfds.find("{\"tag\": 34853, \"index\": 0, \"offset\": 154, \"kind\": \"GPS\", \"complete\": true"), std::string::npos);

    const DumpRun table = RunDump("--subifds " + ShellQuoted(path));
    ASSERT_EQ(table.status, 0) << table.err;
    for (const char* title : {"\nPage 1, SubIFD 1 at 70 (tag 330)\nNr ", "\nPage 1, SubIFD 2 at 88 (tag 330)\nNr ",
                              "\nPage 1, Exif IFD at 106 (tag 34665)\nNr ",
                              "\nPage 1, Exif IFD at 106, Interoperability IFD at 106 (tag 40965): loop\n",
                              "\nPage 1, GPS IFD at 154 (tag 34853)\nNr "})
        EXPECT_NE(table.out.find(title), std::string::npos) << title << table.out;
}

TEST(DumpDirectories, ADirectoryReachedTwoWaysIsListedOnceAndSaysSo) {
    // A SubIFDs array whose first member's next offset names the second (as libtiff and
    // tifffile write them), and a second page whose Exif pointer names the first page's.
    Bytes b = Header(false, 8);
    b.resize(200);
    PutIfd(b, 8, {{256, 3, 1, 8}, {330, 4, 2, 60}, {34665, 4, 1, 150}}, 110);
    build::Store32(b, 60, 70, false);
    build::Store32(b, 64, 88, false);
    PutIfd(b, 70, {{256, 3, 1, 4}}, 88);
    PutIfd(b, 88, {{256, 3, 1, 2}}, 0);
    PutIfd(b, 110, {{256, 3, 1, 8}, {34665, 4, 1, 150}}, 0);
    PutIfd(b, 150, {{36867, 2, 4, 0}}, 0);
    const std::string path = WriteScratchFile("twice.tif", b);
    const DumpRun json = RunDump("--json --all --subifds " + ShellQuoted(path));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("{\"tag\": 330, \"index\": 1, \"offset\": 88, \"kind\": \"SubIFD\", "
                            "\"alsoReached\": [{\"ifd\": 70, \"position\": 84, \"by\": \"next\"}], \"complete\": true"),
              std::string::npos)
        << json.out;
    EXPECT_EQ(json.out.find("\"chain\": 1"), std::string::npos);  // no chain of its own, no loop
    EXPECT_EQ(json.out.find("\"loop\""), std::string::npos);
    EXPECT_NE(json.out.find("{\"tag\": 34665, \"index\": 0, \"offset\": 150, \"kind\": \"Exif\", \"error\": \"shared\", "
                            "\"listedOnPage\": 1}"),
              std::string::npos)
        << json.out;

    const DumpRun table = RunDump("--all --subifds " + ShellQuoted(path));
    ASSERT_EQ(table.status, 0) << table.err;
    for (const char* title : {"\nPage 1, SubIFD 2 at 88 (tag 330), also the next of SubIFD 1 at 70\nNr ",
                              "\nPage 1, Exif IFD at 150 (tag 34665), also reached from page 2 at 110\nNr ",
                              "\nPage 2, Exif IFD at 150 (tag 34665): shared, listed under page 1\n"})
        EXPECT_NE(table.out.find(title), std::string::npos) << title << table.out;
    // Each directory has one table.
    std::size_t tables = 0;
    for (std::size_t at = table.out.find("at 88 (tag 330)"); at != std::string::npos; at = table.out.find("at 88 (tag 330)", at + 1))
        ++tables;
    EXPECT_EQ(tables, 1u);
}

TEST(DumpTruth, CutPagesChainEndsAndFormats) {
    // A 46-byte file whose IFD claims 10 entries and holds 3.
    brellix::testing::Bytes cut = Header(false, 8);
    cut.resize(46);
    build::Store16(cut, 8, 10, false);
    const std::string cutPath = WriteScratchFile("cut.tif", cut);
    const DumpRun json = RunDump("--json " + ShellQuoted(cutPath));
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"Page cut short: 3 of 10 entries in the file\"], "), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"complete\": false"), std::string::npos);
    EXPECT_NE(json.out.find("\"chainEnd\": \"unreadable\""), std::string::npos);
    const DumpRun table = RunDump(ShellQuoted(cutPath));
    EXPECT_EQ(table.status, 0);
    EXPECT_EQ(table.err, "brellix-dump: " + cutPath + ": page 1: Page cut short: 3 of 10 entries in the file\n");
    // The CSV names a cut page in the same words, for a page whose count lies beyond the end too.
    brellix::testing::Bytes countless = Header(false, 8);
    countless.resize(9);
    const std::string countlessPath = WriteScratchFile("countless.tif", countless);
    for (const auto& [path, note] : {std::pair{cutPath, std::string("Page cut short: 3 of 10 entries in the file")},
                                     std::pair{countlessPath, std::string("Page cut short: its entry count lies beyond "
                                                                          "the end of the file")}}) {
        EXPECT_EQ(RunDump(ShellQuoted(path)).err, "brellix-dump: " + path + ": page 1: " + note + "\n");
        EXPECT_EQ(RunDump("--csv " + ShellQuoted(path)).err, "brellix-dump: " + path + ": page 1: " + note + "\n");
    }

    brellix::testing::Bytes loop = Header(false, 8);
    loop.resize(8 + 18 + 18);
    PutIfd(loop, 8, {}, 14);
    PutIfd(loop, 14, {}, 14);
    const DumpRun looped = RunDump("--json " + ShellQuoted(WriteScratchFile("loop.tif", loop)));
    EXPECT_NE(looped.out.find("\"pageCount\": 2, \"pageOffsets\": [8, 14], \"chainEnd\": \"loop\""), std::string::npos)
        << looped.out.substr(0, 300);
    EXPECT_NE(RunDump("--json " + ShellQuoted(WriteScratchFile("sample.tif", build::SampleTiff(false)))).out.find(
                  "\"complete\": true"),
              std::string::npos);

    brellix::testing::Bytes big = BigHeader(true, 16);
    big.resize(16 + 8 + 20 + 8);
    PutBigIfd(big, 16, {{256, 4, 1, 640ull << 32}}, 0, true);
    const DumpRun bigTiff = RunDump("--json " + ShellQuoted(WriteScratchFile("big.tif", big)));
    ASSERT_EQ(bigTiff.status, 0) << bigTiff.err;
    EXPECT_NE(bigTiff.out.find("\"format\": \"BigTIFF\", \"byteOrder\": \"Motorola / Big-endian (Mac)\""),
              std::string::npos);
    EXPECT_NE(bigTiff.out.find("[\"1\", \"24\", \"256\", \"ImageWidth         \", \"640\", \"Long\", \"1\", \"36\"]"),
              std::string::npos)
        << bigTiff.out;
}

TEST(DumpTruth, NoTerminalControlCodeReachesTheTable) {
    brellix::build::TiffBuilder b;
    b.AddPage({brellix::build::Ascii(270, "\x1B[2J\x9B" "31m red \x07")});
    const DumpRun r = RunDump(ShellQuoted(WriteScratchFile("controls.tif", b.Build())));
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\\x1B[2J\\x9B31m red \\x07"), std::string::npos) << r.out;
    for (unsigned char c : r.out) EXPECT_TRUE(c >= 0x20 || c == '\n') << static_cast<int>(c);
    EXPECT_EQ(r.out.find("\xC2\x9B"), std::string::npos);  // not even as a UTF-8 C1 character
}

TEST(DumpTruth, AHugeValueNeitherAbortsNorTakesMemory) {
    // An ASCII entry of 500,000,001 bytes, in a sparse file that holds them all.
    const std::string path = ScratchPath("huge.tif");
    {
        brellix::testing::Bytes head = Header(false, 8);
        PutIfd(head, 8, {{270, 2, 500000001u, 64}}, 0);
        head.resize(64);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
        ASSERT_EQ(::ftruncate(fd, 64 + 500000001), 0);
        ::close(fd);
    }
    for (const char* form : {"", "--json", "--json --values"}) {
        SCOPED_TRACE(form);
        const DumpRun r = RunDump(std::string(form) + " " + ShellQuoted(path));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_GT(r.peakKiB, 0);  // measured
        EXPECT_LT(r.peakKiB, 128 * 1024);
        // The first 64 KiB of the value (NUL bytes, each shown as an escape), and a mark that it goes on.
        EXPECT_GT(r.out.size(), 4u * 65536);
        EXPECT_LT(r.out.size(), 16u * 65536);
        EXPECT_NE(r.out.find("\xE2\x80\xA6"), std::string::npos);
    }
    ::unlink(path.c_str());
}

TEST(DumpTruth, AFailedWriteIsAnErrorNamingTheReason) {
    const std::string path = WriteScratchFile("full.tif", brellix::build::LargePageTiff(2000));
    for (const char* form : {"", "--json"}) {
        const DumpRun r = RunDump(std::string(form) + " " + ShellQuoted(path), "/dev/full");
        EXPECT_EQ(r.status, 2) << form;
        EXPECT_EQ(r.err, "brellix-dump: cannot write the listing: No space left on device\n") << form;
    }
}
