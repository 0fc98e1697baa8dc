// The file an edit writes: locks, permissions, and what a failing disk does to a write.
#include <gtest/gtest.h>

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/ui/EditorFixture.h"
#include "tiff/edit/AsciiEdit.h"
#include "ui/platform/ExclusiveFile.h"

using namespace brellix;
using namespace brellix::testing;

namespace {

// The system's calls, with the writes and the flush made to fail as a disk can.
struct FailingDisk {
    static inline int writesBeforeFailure = 0;  // pwrite calls that succeed first
    static inline std::size_t bytesPerWrite = 0;  // 0: a successful write takes everything
    static inline int writeError = 0;             // errno of the failing pwrite; 0: it writes nothing
    static inline int fsyncError = 0;

    static ssize_t Pwrite(int fd, const void* data, std::size_t n, off_t pos) {
        if (writesBeforeFailure-- > 0) return ::pwrite(fd, data, bytesPerWrite ? std::min(n, bytesPerWrite) : n, pos);
        if (writeError == 0) return 0;
        errno = writeError;
        return -1;
    }
    static int Fsync(int fd) {
        if (fsyncError == 0) return ::fsync(fd);
        errno = fsyncError;
        return -1;
    }
    static const ui::FileCalls& Calls() {
        static ui::FileCalls calls = [] {
            ui::FileCalls c = ui::SystemFileCalls();
            c.pwrite = Pwrite;
            c.fsync = Fsync;
            return c;
        }();
        return calls;
    }
};

class EditedFile : public ::testing::Test {
protected:
    EditedFile() {
        path = ::testing::TempDir() + "/brellix-exclusive-" + std::to_string(getpid()) + ".tif";
        WriteFile(path, EditableFile());
    }
    ~EditedFile() override {
        ::chmod(path.c_str(), 0644);
        ::unlink(path.c_str());
    }
    std::string path;
};

const ListedPlace kPlace{"", TiffLayout{}, 1, 8, {}};
const AsciiEditPlan kSoftware{22, 305, 10, 58, 9};

}  // namespace

TEST_F(EditedFile, AFailingDiskIsReportedAndSaysWhatMayHaveReachedIt) {
    const struct {
        const char* name;
        int writesBeforeFailure;
        std::size_t bytesPerWrite;
        int writeError, fsyncError;
        const char* message;
        const char* onDisk;  // the value's bytes afterwards
    } cases[] = {
        {"no space", 0, 0, ENOSPC, 0, "Writing to the file failed: No space left on device. The value may be partly written.",
         "ninechars"},
        {"a short write, then nothing", 1, 4, 0, 0,
         "Writing to the file failed: only 4 of 9 bytes were written. The value may be partly written.", "NEW chars"},
        {"a short write, then an error", 1, 5, EIO, 0,
         "Writing to the file failed: Input/output error. The value may be partly written.", "NEW  hars"},
        {"the flush fails", 1, 0, 0, EIO,
         "The written bytes could not be put on disk: Input/output error. The value may be partly written.",
         "NEW      "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, EditableFile());
        FailingDisk::writesBeforeFailure = c.writesBeforeFailure;
        FailingDisk::bytesPerWrite = c.bytesPerWrite;
        FailingDisk::writeError = c.writeError;
        FailingDisk::fsyncError = c.fsyncError;
        ui::ExclusiveFile file(path, FailingDisk::Calls());
        try {
            (void)ApplyAsciiEdit(file, kPlace, kSoftware, "ninechars", "NEW");
            ADD_FAILURE() << "the failure was not reported";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        Bytes expected = EditableFile();
        PutText(expected, 58, c.onDisk);
        EXPECT_EQ(ReadFile(path), expected);
    }
}

TEST_F(EditedFile, AWriteThatSucceedsIsOnDiskWhole) {
    FailingDisk::writesBeforeFailure = 1000;
    FailingDisk::bytesPerWrite = 2;  // the system may take a write in pieces
    FailingDisk::fsyncError = 0;
    {
        ui::ExclusiveFile file(path, FailingDisk::Calls());
        const auto written = ApplyAsciiEdit(file, kPlace, kSoftware, "ninechars", "PIECES");
        ASSERT_TRUE(written) << written.Message();
    }
    Bytes expected = EditableFile();
    PutText(expected, 58, "PIECES   ");
    EXPECT_EQ(ReadFile(path), expected);
}

TEST_F(EditedFile, OpeningRefusesWhatMustNotBeWritten) {
    auto refusal = [this] {
        try {
            ui::ExclusiveFile file(path);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(refusal(), "");
    for (mode_t mode : {0444, 0400, 0000}) {
        ::chmod(path.c_str(), mode);
        EXPECT_EQ(refusal(), "The file is read-only") << mode;  // also for root
    }
    ::chmod(path.c_str(), 0200);  // writable by its owner alone is writable
    if (::geteuid() == 0) {
        EXPECT_EQ(refusal(), "");
    }
    ::chmod(path.c_str(), 0644);
    {
        ui::ExclusiveFile holder(path);  // a second edit while one holds the file
        EXPECT_EQ(refusal(), "The file is in use by another program");
    }
    EXPECT_EQ(refusal(), "");  // closing releases both locks
    ::unlink(path.c_str());
    EXPECT_EQ(refusal(), "The file cannot be opened for writing: No such file or directory");
}
