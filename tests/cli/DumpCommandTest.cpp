// The command-line lister as scripts use it: output forms and exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "config/BuildConfig.h"
#include "tests/support/DumpRunner.h"
#include "tools/TiffBuilder.h"
#include "tests/support/TiffBytes.h"
#ifdef BRELLIX_HAVE_PDF
#include <filesystem>
#include <set>

#include "report/ReportContent.h"
#include "report/ReportLayout.h"
#include "tests/support/ScratchFolder.h"
#include "tiff/listing/ListingView.h"
#endif

namespace {

using brellix::testing::DumpRun;
using brellix::testing::RunDump;
using brellix::testing::ScratchPath;
using brellix::testing::ShellQuoted;
using brellix::testing::WriteScratchFile;

// The bytes a Base64 text stands for.
std::string DecodedBase64(const std::string& text) {
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    uint32_t bits = 0;
    int held = 0;
    for (char c : text) {
        if (c == '=') break;
        bits = (bits << 6) | static_cast<uint32_t>(kAlphabet.find(c));
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xFF));
        }
    }
    return bytes;
}

}  // namespace

TEST(DumpCommand, JsonHoldsTheDocumentAndEveryPage) {
    const std::string path = WriteScratchFile("sample.tif", brellix::build::SampleTiff(false));
    const DumpRun r = RunDump("--all --json " + ShellQuoted(path));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("{\"schemaVersion\": 3, \"file\": \"" + path +
                         "\", \"format\": \"TIFF\", \"byteOrder\": \"Intel / Little-endian (IBM)\", "
                         "\"pageCount\": 3, \"pageOffsets\": [18440, 18776, 19112], \"chainEnd\": \"end\", "
                         "\"pages\": [{\"page\": 1, \"offset\": 18440, \"kind\": \"Page\", \"status\": [\""),
              0u)
        << r.out.substr(0, 300);
    EXPECT_NE(r.out.find("\"Page 2 of 3\", \"Image width:    25.40 mm;  Image length:    16.93 mm\"], "
                         "\"previous\": {\"enabled\": true, \"image\": 11}, \"next\": {\"enabled\": true, \"image\": 12}"),
              std::string::npos);
    EXPECT_NE(r.out.find("[\"8\", \"18862\", \"270\", \"ImageDescript.     \", \"Brellix sample page two\", \"Ascii\", "
                         "\"24\", \"19022\"]"),
              std::string::npos);
    EXPECT_NE(r.out.find("[\"\"], [\"\", \"\", \"\", \"Brellix Ver " BRELLIX_VERSION "\""), std::string::npos);
    EXPECT_EQ(r.out.back(), '\n');
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
}

TEST(DumpCommand, JsonEscapesCellBytesAsLatin1) {
    using namespace brellix::testing;
    Bytes b = Header(false, 8);
    b.resize(26);
    PutIfd(b, 8, {{270, 2, 9, 26}}, 0);
    PutText(b, 26, std::string("a\"\\\n\x01\xE9\xFF", 7) + "z" + '\0');
    const std::string path = WriteScratchFile("escape.tif", b);
    const DumpRun r = RunDump("--json " + ShellQuoted(path));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\"a\\\"\\\\\\n\\u0001\xC3\xA9\xC3\xBFz\""), std::string::npos) << r.out;
}

TEST(DumpCommand, PathsAreNamedAsTheSystemNamesThemEverywhere) {
    const std::string path = WriteScratchFile("caf\xC3\xA9.tif", brellix::build::SampleTiff(false));  // café.tif
    const DumpRun r = RunDump("--json " + ShellQuoted(path));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("{\"schemaVersion\": 3, \"file\": \"" + path + "\", \"format\""), 0u);
    // The Filename row and status panel 0 name the same file the same way.
    EXPECT_NE(r.out.find("[\"\", \"\", \"\", \"Filename\", \"" + path + "\"]"), std::string::npos) << r.out.substr(0, 400);
    EXPECT_EQ(r.out.find("\xC3\x83"), std::string::npos);  // no mojibake anywhere
    const DumpRun table = RunDump(ShellQuoted(path));
    EXPECT_NE(table.out.find("Filename             " + path + "\n"), std::string::npos) << table.out.substr(0, 600);
    EXPECT_EQ(table.out.find("\xC3\x83"), std::string::npos);

    // Bytes that are not UTF-8 stand for their Latin-1 characters, and the
    // exact bytes are given besides, so that the name can be told from café's.
    const std::string latin1 = WriteScratchFile("caf\xE9.tif", brellix::build::SampleTiff(false));
    const DumpRun l = RunDump("--json " + ShellQuoted(latin1));
    ASSERT_EQ(l.status, 0) << l.err;
    const std::string folder = latin1.substr(0, latin1.size() - std::string("caf\xE9.tif").size());
    EXPECT_NE(l.out.find("caf\xC3\xA9.tif\", \"fileBytes\": \""), std::string::npos) << l.out.substr(0, 300);
    EXPECT_EQ(r.out.find("fileBytes"), std::string::npos);  // only where they differ
    const std::string bytesKey = "\"fileBytes\": \"";
    const std::size_t at = l.out.find(bytesKey) + bytesKey.size();
    EXPECT_EQ(DecodedBase64(l.out.substr(at, l.out.find('"', at) - at)), latin1);
}

TEST(DumpCommand, TableIsAlignedUnderTheCaptions) {
    const std::string path = WriteScratchFile("table.tif", brellix::build::SampleTiff(true));
    const DumpRun r = RunDump("--hex --page 3 " + ShellQuoted(path));
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string header, rule, line;
    std::getline(lines, header);
    std::getline(lines, rule);
    EXPECT_EQ(header.rfind("Nr  Tag Pos  Tag nr  Taginfo", 0), 0u) << header;
    const std::size_t valuePosEnd = rule.size();
    bool sawRow = false;
    while (std::getline(lines, line)) {
        if (line.rfind("1 ", 0) == 0) {
            sawRow = true;
            EXPECT_EQ(line.size(), valuePosEnd) << line;  // right-aligned last column
            EXPECT_NE(line.find("NewSubfileType"), std::string::npos);
        }
    }
    EXPECT_TRUE(sawRow);
    EXPECT_NE(r.out.find("Motorola / Big-endian (Mac)"), std::string::npos);
    EXPECT_NE(r.out.find("\nPage 3 of 3\n"), std::string::npos);
}

TEST(DumpCommand, ExitCodes) {
    const std::string good = WriteScratchFile("good.tif", brellix::build::SampleTiff(false));
    const std::string bad = WriteScratchFile("bad.tif", {'n', 'o', 't', ' ', 'a', ' ', 't', 'i', 'f', 'f'});
    const std::string unreadable = WriteScratchFile("unreadable.tif", brellix::build::SampleTiff(false));
    chmod(unreadable.c_str(), 0);
    const bool runsAsRoot = geteuid() == 0;  // root reads files whatever their mode

    const struct {
        std::string args;
        int status;
        std::string stderrHas;
    } cases[] = {
        {ShellQuoted(good), 0, ""},
        {"--page 3 " + ShellQuoted(good), 0, ""},
        // Every error names the file and the reason in one form.
        {ShellQuoted(bad), 1, "brellix-dump: " + bad + ": not a TIFF file: bytes 0-1 are 'no', not 'II' or 'MM'\n"},
        {ShellQuoted(good + ".missing"), 2, "brellix-dump: " + good + ".missing: No such file or directory\n"},
        {ShellQuoted(::testing::TempDir()), 2, ": is a folder (use -r)\n"},
        {"", 2, "no FILE given"},
        {"--page 0 " + ShellQuoted(good), 2, "page number"},
        {"--page 4 " + ShellQuoted(good), 2, "page 4 does not exist"},
        {"--page 2 --all " + ShellQuoted(good), 2, "exclude"},
        {"--bogus " + ShellQuoted(good), 2, "unknown option"},
        {ShellQuoted(unreadable), runsAsRoot ? 0 : 2, runsAsRoot ? "" : "brellix-dump: " + unreadable + ": Permission denied\n"},
    };
    for (const auto& c : cases) {
        const DumpRun r = RunDump(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << c.args << "\n" << r.err;
        if (c.status != 0) {
            EXPECT_TRUE(r.out.empty()) << c.args;
        }
    }
    EXPECT_EQ(RunDump("--version").out, "brellix-dump " BRELLIX_VERSION "\n");
    // Help that cannot be written is an error too.
    const DumpRun full = RunDump("--help", "/dev/full");
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "brellix-dump: cannot write the help: No space left on device\n");
    EXPECT_NE(RunDump("--help").out.find("--page N"), std::string::npos);
}

#ifdef BRELLIX_HAVE_PDF
namespace {

// What a command prints on its standard output.
std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

// One row of pixels of a PDF page rendered at 1200 pixels an inch (the
// report's own resolution: one pixel of the report is one pixel here), grey
// levels from 0 (black) to 255.
std::vector<uint8_t> PixelRow(const std::string& pdf, int page, int x, int y, int width) {
    const std::string pgm = Output("pdftoppm -r 1200 -gray -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                   " -x " + std::to_string(x) + " -y " + std::to_string(y) + " -W " +
                                   std::to_string(width) + " -H 1 " + ShellQuoted(pdf));
    std::istringstream in(pgm);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    in >> magic >> w >> h >> maxValue;
    in.get();
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w));
    in.read(reinterpret_cast<char*>(pixels.data()), w);
    if (magic != "P5" || w != width || h != 1 || !in) return {};
    return pixels;
}

// The report's page on A4: the printable area lies 167 pixels in from the
// paper's edges; the body text is 185 pixels high.
constexpr int kA4Offset = 167;
constexpr int kA4RowHeight = 185;

brellix::report::ReportLayout A4Layout() {
    return brellix::report::ComputeReportLayout(9583, 13699, kA4Offset, kA4Offset,
                                                brellix::report::MakeReportContent(brellix::report::ListColumns(), {}, "").columnWidths,
                                                1, kA4RowHeight);
}

}  // namespace

TEST(DumpCommand, PdfReportOfAPage) {
    const std::string path = WriteScratchFile("report.tif", brellix::build::LargePageTiff(200));
    const std::string pdf = ScratchPath("report.pdf");
    const DumpRun r = RunDump("--page 1 --pdf " + ShellQuoted(pdf) + " " + ShellQuoted(path));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.empty());

    const std::string info = Output("pdfinfo " + ShellQuoted(pdf));
    EXPECT_NE(info.find("Title:           Brellix Print"), std::string::npos) << info;
    EXPECT_NE(info.find("A4"), std::string::npos) << info;
    const std::size_t pagesAt = info.find("Pages:");
    ASSERT_NE(pagesAt, std::string::npos);
    const int pages = std::stoi(info.substr(pagesAt + 6));
    EXPECT_GE(pages, 2);  // 207 rows do not fit on one page

    const std::string text = Output("pdftotext -layout " + ShellQuoted(pdf) + " -");
    for (int p = 1; p <= pages; ++p)
        EXPECT_NE(text.find("Page: " + std::to_string(p) + " / " + std::to_string(pages)), std::string::npos) << p;
    EXPECT_NE(text.find("File: " + path), std::string::npos);
    EXPECT_NE(text.find("Tiff Header Report"), std::string::npos);
    EXPECT_NE(text.find("Report made with Brellix reader " BRELLIX_VERSION), std::string::npos);
    EXPECT_NE(text.find("entry text 198"), std::string::npos);
    // Times New Roman comes through its metric twin.
    EXPECT_NE(Output("pdffonts " + ShellQuoted(pdf)).find("LiberationSerif"), std::string::npos);

    const DumpRun refused = RunDump("--all --pdf " + ShellQuoted(pdf) + " " + ShellQuoted(path));
    EXPECT_EQ(refused.status, 2);
}

TEST(DumpCommand, PdfReportIsWrittenWholeOrNotAtAll) {
    using brellix::testing::ReadWhole;
    brellix::testing::ScratchFolder folder;
    const std::vector<uint8_t> tiff = brellix::build::SampleTiff(false);
    const std::string input = folder / "in.tif";
    brellix::testing::WriteWhole(input, std::string(tiff.begin(), tiff.end()));
    brellix::testing::WriteWhole(folder / "old.pdf", "the previous report");
    ASSERT_EQ(symlink("in.tif", (folder / "in-link.tif").c_str()), 0);
    ASSERT_EQ(link(input.c_str(), (folder / "in-hard.tif").c_str()), 0);
    ASSERT_EQ(symlink("old.pdf", (folder / "to-old.pdf").c_str()), 0);
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0755), 0);
    const std::set<std::string> before = folder.Names();

    enum Left { kNothing, kTheInput, kAPdf, kAFolder, kTheDevice };
    const struct {
        std::string target;
        std::string reason;  // "" when the report is written
        Left left;
        std::string written;  // the file the report went to, when not the target
    } cases[] = {
        {"/dev/full", "No space left on device", kTheDevice, ""},
        {input, "it is the listed file itself", kTheInput, ""},
        {folder / "in-link.tif", "it is the listed file itself", kTheInput, ""},
        {folder / "in-hard.tif", "it is the listed file itself", kTheInput, ""},
        {folder / "sub", "Is a directory", kAFolder, ""},
        {folder / "missing/report.pdf", "No such file or directory", kNothing, ""},
        {folder / "new.pdf", "", kAPdf, ""},
        {folder / "to-old.pdf", "", kAPdf, "old.pdf"},  // written through the link, which stays
    };
    for (const auto& c : cases) {
        const DumpRun r = RunDump("--pdf " + ShellQuoted(c.target) + " " + ShellQuoted(input));
        EXPECT_EQ(r.status, c.reason.empty() ? 0 : 2) << c.target;
        const std::string message =
            "brellix-dump: The report could not be written to " + c.target + ": " + c.reason + ".\n";
        EXPECT_EQ(r.err, c.reason.empty() ? "" : message);
        EXPECT_TRUE(r.out.empty()) << c.target;
        const std::string written = c.written.empty() ? c.target : folder / c.written;
        switch (c.left) {
            case kNothing: EXPECT_FALSE(std::filesystem::exists(c.target)) << c.target; break;
            case kTheInput: EXPECT_EQ(ReadWhole(c.target), std::string(tiff.begin(), tiff.end())) << c.target; break;
            case kAFolder: EXPECT_TRUE(std::filesystem::is_empty(c.target)) << c.target; break;
            case kTheDevice: EXPECT_TRUE(std::filesystem::is_character_file(c.target)) << c.target; break;
            case kAPdf:
                EXPECT_EQ(ReadWhole(written).rfind("%PDF-1.4", 0), 0u) << c.target;
                EXPECT_NE(Output("pdfinfo " + ShellQuoted(written) + " 2>&1").find("Pages:           1"), std::string::npos);
                break;
        }
    }
    // Nothing else was made: no temporary file beside any target.
    std::set<std::string> expected = before;
    expected.insert("new.pdf");
    EXPECT_EQ(folder.Names(), expected);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "to-old.pdf"));
}

TEST(DumpCommand, PdfReportOnAFullDiskLeavesThePreviousFile) {
    // A 16 KiB file system of its own, in a private mount namespace that ends with the shell.
    brellix::testing::ScratchFolder folder;
    const std::string small = folder / "small";
    ASSERT_EQ(mkdir(small.c_str(), 0755), 0);
    const std::string input = WriteScratchFile("full.tif", brellix::build::SampleTiff(false));
    const std::string script =
        "mount -t tmpfs -o size=16k tmpfs \"$1\" 2>/dev/null || exit 77; printf previous >\"$1/out.pdf\"; "
        "\"$2\" --pdf \"$1/out.pdf\" \"$3\" 2>\"$4\"; echo \"status $?\"; ls -A \"$1\"; cat \"$1/out.pdf\"";
    const std::string run = Output("unshare -rm sh -c " + ShellQuoted(script) + " sh " + ShellQuoted(small) + " " +
                                   ShellQuoted(BRELLIX_DUMP_PATH) + " " + ShellQuoted(input) + " " + ShellQuoted(folder / "err") +
                                   " 2>/dev/null");
    if (run.rfind("status ", 0) != 0) GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(run, "status 2\nout.pdf\nprevious");
    EXPECT_EQ(brellix::testing::ReadWhole(folder / "err"), "brellix-dump: The report could not be written to " +
                                                              small + "/out.pdf: No space left on device.\n");
}

TEST(DumpCommand, PdfRulesAreOnePixelWideOnEveryPage) {
    const std::string path = WriteScratchFile("rules.tif", brellix::build::LargePageTiff(100));
    const std::string pdf = ScratchPath("rules.pdf");
    ASSERT_EQ(RunDump("--pdf " + ShellQuoted(pdf) + " " + ShellQuoted(path)).status, 0);
    const brellix::report::ReportLayout l = A4Layout();
    const int left = kA4Offset + l.Bounds.front(), width = l.Bounds.back() - l.Bounds.front();
    const int y = kA4Offset + l.TableTop + 3 * l.RowHeight;  // in the third row, on both pages
    for (int page : {1, 2}) {
        const std::vector<uint8_t> row = PixelRow(pdf, page, left, y, width);
        ASSERT_EQ(row.size(), static_cast<std::size_t>(width)) << page;
        for (std::size_t c = 1; c + 1 < l.Bounds.size(); ++c) {
            // Black in the boundary's own pixel, white in the margins on either side of it.
            const int at = l.Bounds[c] - l.Bounds.front();
            EXPECT_LT(row[at], 64) << "page " << page << ", rule " << c;
            for (int d = 1; d < l.MarginX; ++d) {
                EXPECT_GT(row[at - d], 192) << "page " << page << ", rule " << c << ", " << -d;
                EXPECT_GT(row[at + d], 192) << "page " << page << ", rule " << c << ", +" << d;
            }
        }
    }
}

TEST(DumpCommand, PdfCellTooLongForItsColumnEndsInAMark) {
    // An IFD far into a sparse file: its entry's position has nine digits, and
    // seven fit in the column.
    using namespace brellix::testing;
    const uint32_t ifd = 123456812;
    const std::string path = ScratchPath("far.tif");
    {
        Bytes b = Header(false, ifd);
        Bytes entry(18);
        PutIfd(entry, 0, {{256, 3, 1, 850}}, 0);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), 8);
        out.seekp(ifd);
        out.write(reinterpret_cast<const char*>(entry.data()), static_cast<std::streamsize>(entry.size()));
    }
    const std::string pdf = ScratchPath("far.pdf");
    ASSERT_EQ(RunDump("--pdf " + ShellQuoted(pdf) + " " + ShellQuoted(path)).status, 0);
    std::remove(path.c_str());
    const std::string text = Output("pdftotext -layout " + ShellQuoted(pdf) + " -");
    const std::size_t at = text.find("ImageWidth");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at) - 1);
    // Tag Pos 123456814 and Value Pos 123456822, each as far as it fits and then the mark.
    EXPECT_NE(line.find(" 12345\u2026 "), std::string::npos) << line;
    EXPECT_NE(line.find(" 12345\u2026", line.find(" 12345\u2026 ") + 1), std::string::npos) << line;
    EXPECT_EQ(line.find("123456"), std::string::npos) << line;
}

TEST(DumpCommand, PdfReportIsQuietAndUsesOnlyItsOwnFonts) {
    // Control bytes, Latin-1 letters and a value too long for its column.
    using namespace brellix::testing;
    Bytes b = Header(false, 8);
    b.resize(38);
    PutIfd(b, 8, {{270, 2, 10, 38}, {305, 2, 101, 48}}, 0);
    PutText(b, 38, std::string("a\tb\x01\x9B\xE9\xFF", 7) + "z" + '\0');
    PutText(b, 48, std::string(100, 'x') + '\0');
    const std::string path = WriteScratchFile("bytes.tif", b);
    const std::string pdf = ScratchPath("bytes.pdf");
    // Without a runtime folder named, as under a plain login or a service.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeFolder = runtime ? runtime : "";
    unsetenv("XDG_RUNTIME_DIR");
    const DumpRun r = RunDump("--pdf " + ShellQuoted(pdf) + " " + ShellQuoted(path));
    if (runtime) setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string text = Output("pdftotext -layout " + ShellQuoted(pdf) + " -");
    EXPECT_NE(text.find("a\\x09b\\x01\\x9B\u00e9\u00ffz"), std::string::npos) << text;
    EXPECT_NE(text.find("xxxx\u2026"), std::string::npos) << text;
    std::istringstream fonts(Output("pdffonts " + ShellQuoted(pdf)));
    std::string line;
    std::set<std::string> names;
    for (int n = 0; std::getline(fonts, line); ++n)
        if (n >= 2) names.insert(line.substr(0, line.find(' ')));
    EXPECT_EQ(names, (std::set<std::string>{"LiberationSerif", "LiberationSerif-Bold"}));
}
#endif
