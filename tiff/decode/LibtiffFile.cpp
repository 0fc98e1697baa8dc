#include "tiff/decode/LibtiffFile.h"

#include <tiffio.h>

#include <cstdio>

namespace brellix::decode {
namespace {

// Messages kept between two clears; a fax strip can give one a line.
constexpr std::size_t kMaxMessagesKept = 16;
// What libtiff may allocate at once (its strip arrays, a strip's raw bytes).
constexpr tmsize_t kMaxLibtiffAllocation = tmsize_t{48} << 20;

}  // namespace

struct LibtiffCalls {
    static LibtiffFile& Of(thandle_t handle) { return *static_cast<LibtiffFile*>(handle); }

    // Nothing may be thrown through libtiff's C: a source that throws (one asked
    // to stop, one whose file went away) reads as a read that gets nothing.
    // Not -1: libtiff's strip reader takes the count as read and clears the
    // bytes after it, so -1 would clear the byte before its buffer.
    static tmsize_t Read(thandle_t handle, void* out, tmsize_t n) {
        LibtiffFile& file = Of(handle);
        if (n <= 0) return 0;
        try {
            const std::size_t got = file.source_.ReadAt(file.pos_, out, static_cast<std::size_t>(n));
            file.pos_ += got;
            return static_cast<tmsize_t>(got);
        } catch (...) {
            return 0;
        }
    }
    static tmsize_t Write(thandle_t, void*, tmsize_t) { return -1; }  // read only
    static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
        LibtiffFile& file = Of(handle);
        uint64_t base = 0;
        if (whence == SEEK_CUR) base = file.pos_;
        else if (whence == SEEK_END) base = file.source_.Size();
        const auto delta = static_cast<int64_t>(offset);
        if (delta < 0 && static_cast<uint64_t>(-delta) > base) return static_cast<toff_t>(-1);
        file.pos_ = base + offset;
        return file.pos_;
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle) {
        try {
            return Of(handle).source_.Size();
        } catch (...) {
            return 0;
        }
    }
    static int Map(thandle_t, void**, toff_t*) { return 0; }
    static void Unmap(thandle_t, void*, toff_t) {}

    static int Message(TIFF*, void* self, const char* module, const char* format, va_list args, bool error) {
        LibtiffFile& file = *static_cast<LibtiffFile*>(self);
        if (file.messages_.size() >= kMaxMessagesKept) return 1;  // past the bound, handled and not kept
        char text[1024];
        std::vsnprintf(text, sizeof text, format, args);
        file.messages_.push_back({error, module ? module : "", text});
        return 1;  // handled: nothing is written to standard error
    }
    static int Error(TIFF* tif, void* self, const char* module, const char* format, va_list args) {
        return Message(tif, self, module, format, args, true);
    }
    static int Warning(TIFF* tif, void* self, const char* module, const char* format, va_list args) {
        return Message(tif, self, module, format, args, false);
    }
};

std::unique_ptr<LibtiffFile> LibtiffFile::Open(ByteSource& source, StripChopping chopping) {
    std::unique_ptr<LibtiffFile> file(new LibtiffFile(source));
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, &LibtiffCalls::Error, file.get());
    TIFFOpenOptionsSetWarningHandlerExtR(options, &LibtiffCalls::Warning, file.get());
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxLibtiffAllocation);
    // r: read; h: the header alone, directories by offset; m: no mapping.
    const char* mode = chopping == StripChopping::Off ? "rhmC" : "rhmc";
    file->tif_ = TIFFClientOpenExt("", mode, file.get(), &LibtiffCalls::Read, &LibtiffCalls::Write,
                                   &LibtiffCalls::Seek, &LibtiffCalls::Close, &LibtiffCalls::Size,
                                   &LibtiffCalls::Map, &LibtiffCalls::Unmap, options);
    TIFFOpenOptionsFree(options);
    return file;
}

LibtiffFile::~LibtiffFile() {
    if (tif_ != nullptr) TIFFClose(tif_);
}

bool LibtiffFile::Enter(uint64_t offset) { return TIFFSetSubDirectory(tif_, offset) == 1; }

std::string LibtiffFile::FirstMessage() const {
    for (const CodecMessage& m : messages_)
        if (m.error) return m.text;
    return messages_.empty() ? std::string() : messages_.front().text;
}

}  // namespace brellix::decode
