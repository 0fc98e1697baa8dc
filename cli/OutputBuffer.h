#pragma once
// Output text collected in a buffer and handed to a file in large pieces, so
// that a listing of any length costs a few writes and a bounded buffer.

#include <cerrno>
#include <cstdio>
#include <string>

namespace brellix::cli {

class OutputBuffer {
public:
    static constexpr std::size_t kChunkSize = 256 * 1024;

    explicit OutputBuffer(std::FILE* file) : file_(file) { text_.reserve(kChunkSize + 64 * 1024); }

    std::string& Text() { return text_; }
    // Writes out what is held once it is large; false once a write has failed.
    bool Checkpoint() { return text_.size() < kChunkSize ? ok_ : Flush(); }
    // Writes out everything held; false once a write has failed.
    bool Flush() {
        if (ok_ && !text_.empty() && std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size()) Fail();
        text_.clear();
        if (ok_ && std::fflush(file_) != 0) Fail();
        return ok_;
    }
    // The system's reason for a failed write.
    int Error() const { return error_; }

private:
    void Fail() {
        ok_ = false;
        error_ = errno;
    }

    std::FILE* file_;
    std::string text_;
    bool ok_ = true;
    int error_ = 0;
};

}  // namespace brellix::cli
