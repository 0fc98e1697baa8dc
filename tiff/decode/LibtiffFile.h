#pragma once
// libtiff over the program's own byte source: the file is read through
// ByteSource::ReadAt, never opened again by name, and every error and warning
// libtiff gives is kept with the file, so that each can be tied to the strip
// or tile being decoded when it came.

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tiff/facts/read/ByteSource.h"

struct tiff;

namespace brellix::decode {

// One message of libtiff or of a codec under it.
struct CodecMessage {
    bool error = true;  // false for a warning
    std::string module;  // the libtiff function or codec that spoke: "LZWDecode"
    std::string text;
};

// How libtiff is to treat the file's strips.
enum class StripChopping {
    Off,  // each strip as the file has it (the check, which names the file's strips)
    On,   // one large uncompressed strip read as many small ones (the picture)
};

class LibtiffFile {
public:
    // Opens the header only; directories are entered by Enter. When libtiff
    // refuses the header, Handle() is null and the reason is in Messages().
    static std::unique_ptr<LibtiffFile> Open(ByteSource& source, StripChopping chopping);
    ~LibtiffFile();
    LibtiffFile(const LibtiffFile&) = delete;
    LibtiffFile& operator=(const LibtiffFile&) = delete;

    // Reads the directory at `offset` (a page or a SubIFD alike); false with
    // the reason in Messages() when libtiff cannot read it.
    bool Enter(uint64_t offset);

    bool IsOpen() const { return tif_ != nullptr; }
    tiff* Handle() const { return tif_; }
    const std::vector<CodecMessage>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }
    // The first error's text, or else the first warning's; empty when there is none.
    std::string FirstMessage() const;

private:
    explicit LibtiffFile(ByteSource& source) : source_(source) {}
    friend struct LibtiffCalls;  // libtiff's read, seek and message calls

    ByteSource& source_;
    uint64_t pos_ = 0;  // where libtiff's next read begins
    tiff* tif_ = nullptr;
    std::vector<CodecMessage> messages_;
};

}  // namespace brellix::decode
