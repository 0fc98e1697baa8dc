#pragma once
// File calls that fail as a full or failing disk would, where the test says.

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "report/AtomicFile.h"
#include "tests/support/ScratchFolder.h"

namespace brellix::testing {

class FaultyFileCalls : public report::FileCalls {
public:
    std::size_t writeLimit = SIZE_MAX;  // the most bytes a write takes: short writes
    int failingWrite = -1;              // the write (counted from 0) that fails with writeError
    int writeError = 0;                 // 0: that write takes nothing
    int fsyncError = 0, closeError = 0, renameError = 0;

    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (writes++ == failingWrite) {
            errno = writeError;
            return writeError == 0 ? 0 : -1;
        }
        return FileCalls::Write(fd, data, std::min(size, writeLimit));
    }
    int Fsync(int fd) override { return fsyncError ? Fail(fsyncError) : FileCalls::Fsync(fd); }
    int Close(int fd) override {
        const int closed = FileCalls::Close(fd);  // closed whatever it answers, as the system does
        return closeError ? Fail(closeError) : closed;
    }
    int Rename(const char* from, const char* to) override {
        return renameError ? Fail(renameError) : FileCalls::Rename(from, to);
    }

private:
    static int Fail(int error) {
        errno = error;
        return -1;
    }
    int writes = 0;
};

}  // namespace brellix::testing
