// Many files in one run: operands of every kind, their order whatever the
// number of threads, and the files that give no listing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "cli/FileJob.h"
#include "cli/InputFile.h"
#include "cli/DumpListing.h"
#include "cli/Operands.h"
#include "tests/cli/RunOutcomes.h"
#include "tests/support/DumpRunner.h"
#include "tests/support/ScratchFolder.h"
#include "tools/TiffBuilder.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

std::string SampleBytes(bool big = false) {
    const auto b = build::SampleTiff(big);
    return std::string(b.begin(), b.end());
}

// A small archive: files in a folder and a sub-folder, named so that the
// byte order of their paths ("b-x.tif" before "b/c.tif") is not the order of
// their names, a name that is not UTF-8, and files that are no TIFF files.
struct Archive {
    ScratchFolder root;
    Archive() {
        std::filesystem::permissions(root.path, std::filesystem::perms(0755));
        std::filesystem::create_directories(root / "arch/b");
        WriteWhole(root / "arch/a.tif", SampleBytes());
        WriteWhole(root / "arch/b/c.tif", SampleBytes(true));
        WriteWhole(root / "arch/b-x.tif", SampleBytes());
        WriteWhole(root / "arch/caf\xE9.tif", SampleBytes());
        WriteWhole(root / "arch/notes.txt", "these are notes\n");
        WriteWhole(root / "arch/empty.tif", "");
        ::mkfifo((root / "arch/fifo").c_str(), 0644);
        std::filesystem::create_directory_symlink(".", root / "arch/loop");
        for (const auto& e : std::filesystem::recursive_directory_iterator(root.path))
            if (!e.is_symlink()) std::filesystem::permissions(e.path(), std::filesystem::perms(e.is_directory() ? 0755 : 0644));
    }
};

// Runs as a user without privileges when the tests run as root, who could read anything.
std::string AsOrdinaryUser() { return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : ""; }

}  // namespace

TEST(Batch, EveryKindOfOperandGivesItsListingOrItsErrorAndTheRunGoesOn) {
    Archive a;
    WriteWhole(a.root / "list", "arch/a.tif\n\narch/b/c.tif\n");
    WriteWhole(a.root / "arch/new\nline.tif", SampleBytes());
    WriteWhole(a.root / "nul-list", std::string("arch/new\nline.tif") + '\0' + "arch/a.tif" + '\0');
    const std::string all = "arch/a.tif,arch/b-x.tif,arch/b/c.tif,arch/caf\xC3\xA9.tif,arch/empty.tif not-tiff,"
                            "arch/fifo not-regular,arch/new\\u000Aline.tif,arch/notes.txt not-tiff";
    const struct {
        const char* name;
        std::string args;
        int status;
        std::string outcomes;  // comma-separated, in order
        std::string errHas;  // a part of standard error; empty: standard error is empty
    } cases[] = {
        {"a file", "arch/a.tif", 0, "arch/a.tif", ""},
        {"a folder without -r", "arch", 2, "arch folder", "brellix-dump: arch: is a folder (use -r)\n"},
        // Links to folders are not followed without -L, so the loop is not entered.
        {"a folder with -r", "-r arch", 2, all, "8 files: 5 listed, 2 not TIFF, 1 not regular\n"},
        {"a list", "--files-from list", 0, "arch/a.tif,arch/b/c.tif", "2 files: 2 listed\n"},
        {"a NUL-separated list", "-0 --files-from nul-list", 0, "arch/new\\u000Aline.tif,arch/a.tif",
         "2 files: 2 listed\n"},
        {"a list on standard input", "--files-from - < list", 0, "arch/a.tif,arch/b/c.tif", "2 files: 2 listed\n"},
        {"a TIFF on standard input", "- < arch/b/c.tif", 0, "-", ""},
        {"a FIFO is never opened", "arch/fifo arch/a.tif", 2, "arch/fifo not-regular,arch/a.tif",
         "brellix-dump: arch/fifo: is a FIFO, not a regular file\n"},
        {"an empty file", "arch/empty.tif", 1, "arch/empty.tif not-tiff", "not a TIFF file: the file is empty"},
        {"a missing file", "arch/gone.tif arch/a.tif", 2, "arch/gone.tif not-found,arch/a.tif", "No such file or directory"},
        {"a list that cannot be read", "--files-from nowhere", 2, "", "brellix-dump: nowhere: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DumpRun r = RunDump("--jsonl " + c.args, "", a.root.path);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(OutcomeList(r.out), c.outcomes) << r.out.substr(0, 400);
        if (c.errHas.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        }
    }
    // With -L the link is followed into the folder it names, and no further once it comes round again.
    const DumpRun loop = RunDump("--jsonl -r -L loop", "", a.root / "arch");
    EXPECT_NE(loop.err.find("brellix-dump: loop/loop: a symbolic link loop: this folder is already being read\n"),
              std::string::npos)
        << loop.err;
    EXPECT_EQ(Outcomes(loop.out).front(), "loop/a.tif");

    // A name that is not UTF-8 keeps its bytes.
    const DumpRun latin = RunDump("--jsonl arch/caf\xE9.tif", "", a.root.path);
    EXPECT_NE(latin.out.find("\"file\": \"arch/caf\xC3\xA9.tif\", \"fileBytes\": \"YXJjaC9jYWbpLnRpZg==\""), std::string::npos)
        << latin.out.substr(0, 200);

    // A folder that cannot be read is said and passed over. As root, that needs
    // a user who can reach the lister and the folder but not what is locked.
    if (!AsOrdinaryUser().empty() &&
        std::system((AsOrdinaryUser() + " sh -c " +
                     ShellQuoted("test -x " + ShellQuoted(BRELLIX_DUMP_PATH) + " && cd " + ShellQuoted(a.root.path)))
                        .c_str()) != 0)
        GTEST_SKIP() << "the unprivileged user cannot reach the lister or the scratch folder, so no folder is locked to it";
    std::filesystem::create_directory(a.root / "arch/locked");
    WriteWhole(a.root / "arch/locked/x.tif", SampleBytes());
    ::chmod((a.root / "arch/locked").c_str(), 0);
    const DumpRun locked = RunDump("--jsonl -r arch/locked arch/a.tif", "", a.root.path, AsOrdinaryUser());
    EXPECT_EQ(locked.status, 2);
    EXPECT_EQ(Outcomes(locked.out), (std::vector<std::string>{"arch/locked unreadable", "arch/a.tif"}));
    EXPECT_NE(locked.err.find("brellix-dump: arch/locked: Permission denied\n"), std::string::npos) << locked.err;
    ::chmod((a.root / "arch/locked").c_str(), 0755);
}

TEST(Batch, NamesAndMessagesOnStandardErrorShowTheBytesATerminalWouldActOnAsEscapes) {
    ScratchFolder root;
    const std::string name = "e\x1B[31m\nx.tif", shown = "e\\x1B[31m\\x0Ax.tif";
    const std::string sample = SampleBytes();
    WriteWhole(root / name, sample);
    // The first page's entries cut off after its third.
    const uint32_t ifd = static_cast<uint8_t>(sample[4]) | static_cast<uint8_t>(sample[5]) << 8 |
                         static_cast<uint8_t>(sample[6]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(sample[7])) << 24;
    WriteWhole(root / ("cut-" + name), sample.substr(0, ifd + 2 + 3 * 12));
    const struct {
        const char* what;
        std::string args;
        std::string errHas;
    } cases[] = {
        {"a page that does not exist", "--page 9 " + ShellQuoted(name),
         "brellix-dump: " + shown + ": page 9 does not exist: " + shown + " has "},
        {"a page cut short", ShellQuoted("cut-" + name), "brellix-dump: cut-" + shown + ": page 1: Page cut short"},
        {"a list of files that is missing", "--files-from " + ShellQuoted(name + ".list"),
         "brellix-dump: " + shown + ".list: No such file or directory\n"},
        {"an unknown option", ShellQuoted("--x\x1B"), "brellix-dump: unknown option '--x\\x1B'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DumpRun r = RunDump(c.args, "", root.path);
        EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    }
}

TEST(Batch, EachFilesObjectIsItsOwnJsonAndTablesAreHeaded) {
    Archive a;
    const DumpRun one = RunDump("--json --all --values arch/b/c.tif", "", a.root.path);
    const DumpRun two = RunDump("--json --all --values arch/a.tif arch/notes.txt arch/b/c.tif", "", a.root.path);
    const DumpRun lines = RunDump("--jsonl --all --values arch/a.tif arch/notes.txt arch/b/c.tif", "", a.root.path);
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(two.status, 1);
    const std::vector<std::string> objects = Lines(lines.out);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[2] + "\n", one.out);  // a line of --jsonl is the object --json gives for the file alone
    EXPECT_EQ(two.out, "[" + objects[0] + ",\n" + objects[1] + ",\n" + objects[2] + "]\n");
    EXPECT_EQ(objects[1],
              "{\"schemaVersion\": 3, \"file\": \"arch/notes.txt\", \"error\": {\"code\": \"not-tiff\", \"message\": "
              "\"not a TIFF file: bytes 0-1 are 'th', not 'II' or 'MM'\"}}");
    std::filesystem::create_directory(a.root / "nothing");
    EXPECT_EQ(RunDump("--json -r nothing", "", a.root.path).out, "[]\n");  // a run of no files is an empty array

    // An error's message names a UTF-8 file as the system does, not byte by byte.
    std::filesystem::copy_file(a.root / "arch/a.tif", a.root / "caf\xC3\xA9.tif");
    const DumpRun named = RunDump("--jsonl --page 9 caf\xC3\xA9.tif arch/a.tif", "", a.root.path);
    EXPECT_NE(Lines(named.out).at(0).find("\"message\": \"page 9 does not exist: caf\xC3\xA9.tif has"), std::string::npos)
        << named.out;

    const DumpRun single = RunDump("arch/a.tif", "", a.root.path);
    const DumpRun tables = RunDump("arch/a.tif arch/b-x.tif", "", a.root.path);
    EXPECT_EQ(tables.out, "==> arch/a.tif <==\n" + single.out + "\n==> arch/b-x.tif <==\n" +
                              RunDump("arch/b-x.tif", "", a.root.path).out);
    EXPECT_TRUE(single.err.empty()) << single.err;  // one file: no summary
    EXPECT_EQ(tables.err, "2 files: 2 listed\n");
}

TEST(Batch, TheOrderIsTheSameWhateverTheNumberOfThreads) {
    ScratchFolder root;
    std::vector<std::string> paths;
    // Files of very different sizes, so that threads finish out of order.
    for (int folder = 0; folder < 12; ++folder) {
        const std::string dir = root / ("f" + std::to_string(folder * 7 % 12));
        std::filesystem::create_directory(dir);
        for (int file = 0; file < 12; ++file) {
            const std::string path = dir + "/" + std::to_string((file * 5) % 12) + ".tif";
            const auto bytes = build::LargePageTiff(static_cast<uint32_t>(1 + (folder * file * 97) % 3000), file % 2);
            WriteWhole(path, std::string(bytes.begin(), bytes.end()));
            paths.push_back(path);
        }
    }
    std::sort(paths.begin(), paths.end());
    const DumpRun serial = RunDump("--jsonl --values -j 1 -r " + ShellQuoted(root.path));
    const DumpRun parallel = RunDump("--jsonl --values -j 16 -r " + ShellQuoted(root.path));
    ASSERT_EQ(serial.status, 0) << serial.err;
    EXPECT_EQ(Outcomes(serial.out), paths);
    EXPECT_TRUE(parallel.out == serial.out);
    EXPECT_EQ(parallel.err, "144 files: 144 listed\n");
    // Progress only when asked, or on a terminal; a file's note clears it and begins a line of its own.
    WriteWhole(root / "zzzz-notes.txt", "not a TIFF\n");  // last, once the progress line is drawn
    const DumpRun progress = RunDump("-j 4 --progress -r " + ShellQuoted(root.path));
    EXPECT_NE(progress.err.find(" files/s"), std::string::npos);
    EXPECT_EQ(progress.err.find("[K1 files"), std::string::npos) << progress.err.substr(0, 300);
    const std::size_t note = progress.err.find("brellix-dump: ");
    ASSERT_NE(note, std::string::npos) << progress.err.substr(0, 300);
    ASSERT_GE(note, 4u);
    EXPECT_EQ(progress.err.substr(note - 4, 4), "\r\x1b[K") << progress.err.substr(0, note + 60);
    EXPECT_EQ(RunDump("-j 4 -r " + ShellQuoted(root.path)).err.find(" files/s"), std::string::npos);
}

TEST(Batch, AFileThatVanishesOrShrinksIsSaidAndTheRunGoesOn) {
    ScratchFolder root;
    WriteWhole(root / "one.tif", SampleBytes());
    WriteWhole(root / "two.tif", SampleBytes());
    cli::DumpOptions options;
    options.recursive = true;
    options.operands = {root.path};
    cli::Operands operands(options);
    cli::WorkItem item;
    ASSERT_TRUE(operands.Next(item));
    EXPECT_EQ(item.path, root / "one.tif");
    std::filesystem::remove(root / "two.tif");  // gone after its folder was read
    ASSERT_TRUE(operands.Next(item));
    ASSERT_TRUE(item.problem);
    EXPECT_EQ(item.problem->code, "vanished");
    EXPECT_FALSE(operands.Next(item));

    // Cut short after it was opened: the listing shows what is there, whole
    // as JSON, and the source knows, for the run to say so.
    cli::WorkItem one{root / "one.tif", false, true, std::nullopt};
    options.json = true;
    struct Collect final : cli::OutputSink {
        bool Write(std::string_view bytes) override {
            text.append(bytes);
            return true;
        }
        int Error() const override { return 0; }
        std::string text;
    } sink;
    auto source = OpenRegularFile(one.path);
    ASSERT_TRUE(source);
    ASSERT_EQ(::truncate(one.path.c_str(), 18500), 0);
    std::string notes;
    cli::OutputBuffer out(sink);
    EXPECT_FALSE(cli::ListFile(one.path, *source, options, out, notes));
    out.Flush();
    EXPECT_EQ(sink.text.substr(sink.text.size() - 3), "]}\n");
    EXPECT_TRUE(dynamic_cast<PosixFileSource&>(**source).Shrunk());
}
