// Every operand and list of a run accounted for, as scripts give them: one
// table of cases, each with its exit status, the file each JSON line names
// (with its error code) and the whole of standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "tests/cli/RunOutcomes.h"
#include "tests/support/DumpRunner.h"
#include "tests/support/ScratchFolder.h"
#include "tools/TiffBuilder.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;  // its shadow memory cannot live under an address-space limit
#else
constexpr bool kAddressSanitizer = false;
#endif

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A TIFF of `size` bytes whose page lies at its end: its first 64 KiB hold
// the header and nothing else, so that what follows is read apart.
std::string FileWithPageAtTheEnd(std::size_t size) {
    build::TiffBuilder b;
    b.AddBlob(std::vector<uint8_t>(size - 400, 0));
    b.AddPage({build::Short(256, {8}), build::Short(257, {8}), build::Short(258, {8}), build::Short(259, {1}),
               build::Short(262, {1}), build::Long(273, {8}), build::Short(277, {1}), build::Short(278, {8}),
               build::Long(279, {64}), build::Rational(282, {{72, 1}}), build::Rational(283, {{72, 1}})});
    std::string bytes = Text(b.Build());
    bytes.resize(size, '\0');
    return bytes;
}

// A TIFF of 1 GiB that takes no room: the sample, then a hole.
void WriteGibibyteTiff(const std::string& path) {
    WriteWhole(path, Text(build::SampleTiff(false)));
    ASSERT_EQ(::truncate(path.c_str(), 1ll << 30), 0);
}

// The lister with its address space limited to 400 MB (but under AddressSanitizer).
std::string UnderMemoryLimit(const std::string& command = "") {
    const std::string limit = kAddressSanitizer ? "" : "prlimit --as=400000000 ";
    return command.empty() ? limit : limit + command;
}

// The lister with the file `path` cut to `to` bytes before its second read: the
// header has been read, the rest has not.
std::string ShrinkingWhileRead(const std::string& path, std::size_t to) {
    std::string asan = "verify_asan_link_order=0";
    if (const char* options = std::getenv("ASAN_OPTIONS")) asan = std::string(options) + ":" + asan;
    return "env LD_PRELOAD=" + ShellQuoted(BRELLIX_SHRINK_LIBRARY) + " BRELLIX_SHRINK_PATH=" + ShellQuoted(path) +
           " BRELLIX_SHRINK_AFTER=2 BRELLIX_SHRINK_TO=" + std::to_string(to) + " ASAN_OPTIONS=" + ShellQuoted(asan);
}

}  // namespace

TEST(OperandCases, EveryOperandAndListIsAccountedFor) {
    ScratchFolder root;
    std::filesystem::create_directories(root / "arch");
    WriteWhole(root / "arch/a.tif", Text(build::SampleTiff(false)));
    WriteWhole(root / "arch/b.tif", Text(build::SampleTiff(true)));
    WriteWhole(root / "arch/notes.txt", "notes, not an image\n");
    // A folder, a second path to it, and a link to nothing.
    std::filesystem::create_directories(root / "links/real");
    WriteWhole(root / "links/real/x.tif", Text(build::SampleTiff(false)));
    std::filesystem::create_directory_symlink("real", root / "links/alias");
    std::filesystem::create_symlink("nowhere", root / "links/dangling");
    // Lists: as find -print0 writes them, and of lines.
    WriteWhole(root / "nul-list", std::string("arch/a.tif") + '\0' + "arch/b.tif" + '\0');
    WriteWhole(root / "list1", "arch/a.tif\n");
    WriteWhole(root / "list2", "arch/b.tif\narch/gone.tif\n");
    WriteGibibyteTiff(root / "big.tif");
    WriteWhole(root / "after-8-bytes", "8 bytes:" + Text(build::SampleTiff(false)));
    const std::string shrinking = root / "shrinking.tif";
    const std::string shrinkingBytes = FileWithPageAtTheEnd(1344000);
    const auto freshShrinking = [&] { WriteWhole(shrinking, shrinkingBytes); };
    const std::string dumpName = "brellix-dump: ";

    const struct {
        const char* name;
        std::string args;  // after --jsonl, in the scratch folder
        int status;
        std::string outcomes;  // the JSON lines, comma-separated
        std::string err;       // the whole of standard error
        std::string wrapper = {};  // the command that runs the lister
        std::function<void()> before = {};
        long mostKiB = 0;  // when set, the most memory the lister may take
    } cases[] = {
        {"a list that find -print0 writes, read without -0", "--files-from - < nul-list", 2, "",
         dumpName + "-: line 1 holds a NUL byte; a list whose paths end in NUL, as find -print0 writes them, is read "
                    "with -0\n0 files: 0 listed, 1 list not read to the end\n"},
        {"the same list read with -0", "-0 --files-from - < nul-list", 0, "arch/a.tif,arch/b.tif", "2 files: 2 listed\n"},
        {"a folder as the list", "--files-from arch", 2, "", dumpName + "arch: is a folder, not a list of paths\n"},
        {"a folder as the list on standard input", "--files-from - < arch", 2, "",
         dumpName + "-: is a folder, not a list of paths\n"},
        {"two lists, each in turn", "--files-from list1 --files-from list2", 2,
         "arch/a.tif,arch/b.tif,arch/gone.tif not-found",
         dumpName + "arch/gone.tif: No such file or directory\n3 files: 2 listed, 1 not found\n"},
        {"a list from a file, then one on standard input", "--files-from list2 --files-from - < list1", 2,
         "arch/b.tif,arch/gone.tif not-found,arch/a.tif",
         dumpName + "arch/gone.tif: No such file or directory\n3 files: 2 listed, 1 not found\n"},
        {"short options together: -rL", "-rL links", 2, "links/alias/x.tif,links/dangling not-found,links/real unreadable",
         dumpName + "links/dangling: a symbolic link to nothing: No such file or directory\n" + dumpName +
             "links/real: the same folder as links/alias, read already: a link leads to it\n"
             "3 files: 1 listed, 1 unreadable, 1 not found\n"},
        {"the same apart, and a link to nothing named alike", "-r -L links", 2,
         "links/alias/x.tif,links/dangling not-found,links/real unreadable",
         dumpName + "links/dangling: a symbolic link to nothing: No such file or directory\n" + dumpName +
             "links/real: the same folder as links/alias, read already: a link leads to it\n"
             "3 files: 1 listed, 1 unreadable, 1 not found\n"},
        {"without -L a link to a folder is not followed", "-r links", 2, "links/dangling not-found,links/real/x.tif",
         dumpName + "links/dangling: a symbolic link to nothing: No such file or directory\n2 files: 1 listed, 1 not found\n"},
        {"a missing path", "arch/gone.tif arch/a.tif", 2, "arch/gone.tif not-found,arch/a.tif",
         dumpName + "arch/gone.tif: No such file or directory\n2 files: 1 listed, 1 not found\n"},
        {"a folder without -r among files", "arch arch/a.tif", 2, "arch folder,arch/a.tif",
         dumpName + "arch: is a folder (use -r)\n2 files: 1 listed, 1 folder\n"},
        {"a large -j", "-j 40000 -rj40000 arch", 1, "arch/a.tif,arch/b.tif,arch/notes.txt not-tiff",
         dumpName + "arch/notes.txt: not a TIFF file: bytes 0-1 are 'no', not 'II' or 'MM'\n3 files: 2 listed, 1 not TIFF\n"},
        {"1 GiB on standard input from its file, under a memory limit", "- < big.tif", 0, "-", "", UnderMemoryLimit(), {},
         96 * 1024},
        {"1 GiB on standard input through a pipe, under a memory limit", "-", 0, "-", "",
         UnderMemoryLimit("sh -c 'cat big.tif | exec \"$0\" \"$@\"'"), {}, 96 * 1024},
        // The TIFF begins where standard input stands, after what another program read of it.
        {"standard input read in place from where it stands", "-", 0, "-", "",
         "sh -c 'dd bs=8 count=1 of=/dev/null 2>/dev/null; exec \"$0\" \"$@\"' < after-8-bytes"},
        {"a file that shrinks while it is checked gives its error, no findings", "--check shrinking.tif", 2,
         "shrinking.tif changed", dumpName + "shrinking.tif: the file shrank while it was read; its findings are left out\n",
         ShrinkingWhileRead(shrinking, 100000), freshShrinking},
        {"a file that shrinks while it is mapped gives its error, no ranges", "--map shrinking.tif", 2, "shrinking.tif changed",
         dumpName + "shrinking.tif: the file shrank while it was read; its map is left out\n",
         ShrinkingWhileRead(shrinking, 100000), freshShrinking},
        {"a file that shrinks while it is listed gives what was there", "shrinking.tif", 2, "shrinking.tif",
         dumpName + "shrinking.tif: the file shrank while it was read; what is written of it may be cut short\n",
         ShrinkingWhileRead(shrinking, 100000), freshShrinking},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before) c.before();
        const DumpRun r = RunDump("--jsonl " + c.args, "", root.path, c.wrapper);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(OutcomeList(r.out), c.outcomes) << r.out.substr(0, 300);
        EXPECT_EQ(r.err, c.err);
        if (c.mostKiB > 0) {
            EXPECT_GT(r.peakKiB, 0);  // measured
            EXPECT_LT(r.peakKiB, c.mostKiB);
        }
    }
}
