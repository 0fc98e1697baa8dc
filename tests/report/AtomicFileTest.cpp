// Writing a report file whole or not at all, with the disk's failures injected.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "report/AtomicFile.h"
#include "tests/support/FaultyFileCalls.h"

using namespace brellix::report;
using namespace brellix::testing;

namespace {

const std::string kPrevious = "the previous report";

// 100 KiB, so that a write limit makes many short writes.
std::string NewBytes() {
    std::string bytes(100 * 1024, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

// The error's message, or "" when the write succeeded.
std::string Write(const std::string& path, FileCalls& calls, const std::string& keep = "") {
    try {
        WriteFileAtomically(path, NewBytes(), keep, calls);
        return "";
    } catch (const ReportWriteError& e) {
        return e.what();
    }
}

}  // namespace

TEST(AtomicFile, FailuresLeaveThePathAsItWas) {
    const struct {
        const char* name;
        std::function<void(FaultyFileCalls&)> fault;
        std::string reason;  // "" when the write succeeds
    } cases[] = {
        {"no fault", [](FaultyFileCalls&) {}, ""},
        {"short writes", [](FaultyFileCalls& f) { f.writeLimit = 4093; }, ""},
        {"an interrupted write", [](FaultyFileCalls& f) { f.failingWrite = 0, f.writeError = EINTR; }, ""},
        {"a full disk after a short write",
         [](FaultyFileCalls& f) { f.writeLimit = 16384, f.failingWrite = 1, f.writeError = ENOSPC; },
         "No space left on device"},
        {"a write that takes nothing", [](FaultyFileCalls& f) { f.failingWrite = 0; }, "No space left on device"},
        {"a failing sync", [](FaultyFileCalls& f) { f.fsyncError = EIO; }, "Input/output error"},
        {"a close that reports a lost write", [](FaultyFileCalls& f) { f.closeError = EDQUOT; }, "Disk quota exceeded"},
        {"a failing rename", [](FaultyFileCalls& f) { f.renameError = EACCES; }, "Permission denied"},
    };
    for (const auto& c : cases) {
        for (const bool existed : {false, true}) {
            ScratchFolder folder;
            const std::string path = folder / "report.pdf";
            if (existed) WriteWhole(path, kPrevious);
            FaultyFileCalls calls;
            c.fault(calls);
            const std::string message = Write(path, calls);
            const std::string context = std::string(c.name) + (existed ? ", over a previous file" : ", a new file");
            if (c.reason.empty()) {
                EXPECT_EQ(message, "") << context;
                EXPECT_EQ(ReadWhole(path), NewBytes()) << context;
            } else {
                EXPECT_EQ(message, "The report could not be written to " + path + ": " + c.reason + ".") << context;
                if (existed) {
                    EXPECT_EQ(ReadWhole(path), kPrevious) << context;
                }
            }
            // Nothing else is left beside it: no temporary file.
            const bool present = existed || c.reason.empty();
            EXPECT_EQ(folder.Names(), present ? std::set<std::string>{"report.pdf"} : std::set<std::string>{}) << context;
        }
    }
}

TEST(AtomicFile, AReplacedFileKeepsItsPermissionsAndALinkIsWrittenThrough) {
    ScratchFolder folder;
    const std::string target = folder / "private.pdf", link = folder / "link.pdf";
    WriteWhole(target, kPrevious);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(symlink("private.pdf", link.c_str()), 0);
    EXPECT_EQ(Write(link, SystemFileCalls()), "");
    EXPECT_EQ(ReadWhole(target), NewBytes());
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));  // still the link, now to the new file
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"link.pdf", "private.pdf"}));
}

// Written in parts, a file is the parts together once committed, and what it
// held before until then; a writer dropped before its commit, or failing in a
// part, leaves the path as it was and no temporary file beside it.
TEST(AtomicFile, AFileWrittenInPartsIsPutInPlaceOnlyWhenCommitted) {
    const std::string bytes = NewBytes();
    for (const bool commit : {true, false}) {
        ScratchFolder folder;
        const std::string path = folder / "report.html";
        WriteWhole(path, kPrevious);
        {
            AtomicFileWriter writer(path, "");
            for (std::size_t at = 0; at < bytes.size(); at += 1000) writer.Append(std::string_view(bytes).substr(at, 1000));
            EXPECT_EQ(ReadWhole(path), kPrevious);  // nothing shows before the commit
            if (commit) writer.Commit();
        }
        EXPECT_EQ(ReadWhole(path), commit ? bytes : kPrevious);
        EXPECT_EQ(folder.Names(), std::set<std::string>{"report.html"});
    }
    ScratchFolder folder;
    const std::string path = folder / "report.html";
    WriteWhole(path, kPrevious);
    FaultyFileCalls calls;
    calls.failingWrite = 2;
    calls.writeError = ENOSPC;
    AtomicFileWriter writer(path, "", calls);
    writer.Append("one");
    writer.Append("two");
    EXPECT_THROW(writer.Append("three"), ReportWriteError);
    EXPECT_EQ(ReadWhole(path), kPrevious);
    EXPECT_EQ(folder.Names(), std::set<std::string>{"report.html"});
}
