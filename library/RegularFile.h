#pragma once
// Regular files read with pread through the block cache, opened so that a
// FIFO or a device is never read (reading one may block or never end), and
// noticing when another program cuts the file short while it is read. The
// library opens paths this way and the lister its operands; internal, not
// installed.

#include <sys/types.h>

#include <memory>
#include <string>

#include "tiff/facts/read/ByteSource.h"
#include "tiff/facts/read/Expected.h"
#include "tiff/facts/read/FileByteSource.h"

namespace brellix {

class PosixFileSource final : public BlockCachedSource {
public:
    // The file's bytes from `start` on (standard input may begin within its file).
    PosixFileSource(int fd, uint64_t size, uint64_t start = 0);
    ~PosixFileSource() override;

    // True once the file gave fewer bytes than it held when it was opened:
    // another program cut it short while it was read.
    bool Shrunk() const { return shrunk_; }
    PosixFileSource(const PosixFileSource&) = delete;
    PosixFileSource& operator=(const PosixFileSource&) = delete;

private:
    std::size_t ReadDirect(uint64_t pos, char* out, std::size_t n) override;
    int fd_;
    uint64_t start_;
    bool shrunk_ = false;
};

// True when `source` is a file that gave fewer bytes than it held when it was opened.
bool SourceShrank(const ByteSource& source);

// What a file of that mode is, in words: "a FIFO", "a character device", ...
std::string FileKindText(mode_t mode);

// Why a path was not opened.
enum class Refused : uint8_t {
    Missing,     // it names nothing (now)
    Unreadable,  // the system refused it (no permission, a read error)
    Folder,      // it names a folder
    NotRegular,  // it names a FIFO, a device or a socket
};

// Opens a regular file for reading; refuses anything else without blocking on it.
// The refusal's message is the system's reason, or what the path names instead;
// `why`, when given, is set on a refusal.
Expected<std::shared_ptr<ByteSource>> OpenRegularFile(const std::string& path, Refused* why = nullptr);

}  // namespace brellix
